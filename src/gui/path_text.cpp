/*
 * Sanitizes the native bytes, so text made from an ill-formed path no longer names that path.
 */
#include "gui/path_text.hpp"

#include "encoding/unicode.hpp"

namespace veltora::gui {

std::string path_to_text(const std::filesystem::path& path) { return unicode::sanitize_utf8(path.native()); }

}  // namespace veltora::gui
