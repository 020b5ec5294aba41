/*
 * Converts a path to UTF-8, then replaces whatever in it is not valid UTF-8.
 */
#include "gui/path_text.hpp"

#include "encoding/unicode.hpp"
#include "platform/utf8_path.hpp"

namespace veltora::gui {

std::string path_to_text(const std::filesystem::path& path) {
    return unicode::sanitize_utf8(platform::utf8_from_path(path));
}

}  // namespace veltora::gui
