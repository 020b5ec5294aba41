#pragma once
// The viewer's own texts that follow the interface language: the [viewer] table of the language
// file. An external language file without a key gives the built-in file's text for it.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "gui/app_state.hpp"

namespace veltora::gui {

using TextArgs = std::initializer_list<std::pair<std::string_view, std::string>>;

// The text of `key` with each "{name}" of `args` replaced by its value.
std::string viewer_text(const ViewerApp& app, std::string_view key, TextArgs args = {});
// The form of `key` for the count `n` in the interface language: `key`_one, _few or _other.
std::string viewer_plural(const ViewerApp& app, std::string_view key, std::uint64_t n, TextArgs args);

}  // namespace veltora::gui
