#pragma once
// The XML character references the export files use, read back: the provenance block kept in a
// PDF's metadata and the cells of an XLSX sheet.
#include <string>
#include <string_view>

namespace veltora {

// Replaces &amp; &lt; &gt; &quot; &apos; and &#10; by their characters; anything else stays as it is.
std::string xml_unescape(std::string_view text);

}  // namespace veltora
