/*
 * Unpacks a workbook's zip in memory and returns the text of one named sheet by searching the XML
 * for tags, without building a document tree. xlsx_sheet_text drives the steps in order: unzip
 * gives the members by name, the workbook member turns the sheet name into a number,
 * shared_strings builds the string table, and cell_text resolves the cells against it row by row.
 * The views into the XML point at strings owned by the members map, which must outlive them.
 */
#include "export/xlsx_reader.hpp"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "export/xml_text.hpp"

namespace veltora {
namespace {

// A member of a workbook is far below this once inflated; more is not a workbook of ours.
constexpr std::size_t kMaxMemberBytes = 256u * 1024u * 1024u;

// Little-endian number of `width` bytes, at most 4, built from the highest byte down: 50 4B 01 02
// gives 0x02014b50. There is no bounds check here, so the caller must know that at + width fits.
std::uint32_t le(std::string_view bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// The zip's members by name: stored or deflated data, from the central directory.
std::optional<std::map<std::string, std::string>> unzip(std::string_view zip) {
    constexpr std::size_t kEndRecord = 22;  // bytes of the end-of-central-directory record, no comment
    if (zip.size() < kEndRecord) return std::nullopt;
    std::size_t end = zip.size() - kEndRecord;
    // The end record comes last but may be followed by a comment of up to 0xFFFF bytes, so its
    // signature is searched backwards from the last place it fits.
    while (le(zip, end, 4) != 0x06054b50) {
        if (end == 0 || zip.size() - end > kEndRecord + 0xFFFF) return std::nullopt;
        --end;
    }
    const std::uint32_t entries = le(zip, end + 10, 2);
    std::size_t at = le(zip, end + 16, 4);
    std::map<std::string, std::string> members;
    for (std::uint32_t i = 0; i < entries; ++i) {
        if (at + 46 > zip.size() || le(zip, at, 4) != 0x02014b50) return std::nullopt;
        const std::uint32_t method = le(zip, at + 10, 2);
        const std::uint32_t packed = le(zip, at + 20, 4);
        const std::uint32_t size = le(zip, at + 24, 4);
        const std::uint32_t name_length = le(zip, at + 28, 2);
        const std::uint32_t extra = le(zip, at + 30, 2) + le(zip, at + 32, 2);
        const std::uint32_t local = le(zip, at + 42, 4);
        if (at + 46 + name_length > zip.size()) return std::nullopt;
        std::string name(zip.substr(at + 46, name_length));
        // Moves on to the next entry here because the `continue` for an unsupported method below
        // skips the rest of the loop body.
        at += 46 + name_length + extra;
        if (local + 30 > zip.size()) return std::nullopt;
        // The local header has its own name and extra lengths, and its extra field may differ from
        // the directory's, so the data start must use the local ones.
        const std::size_t data = local + 30 + le(zip, local + 26, 2) + le(zip, local + 28, 2);
        if (data + packed > zip.size() || size > kMaxMemberBytes) return std::nullopt;
        std::string content(size, '\0');
        if (method == 0) {
            content = std::string(zip.substr(data, packed));
        } else if (method == 8) {
            z_stream stream{};
            // Negative window bits mean raw deflate: zip members carry no zlib header.
            if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return std::nullopt;
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.data() + data));
            stream.avail_in = packed;
            stream.next_out = reinterpret_cast<Bytef*>(content.data());
            stream.avail_out = size;
            // One call gets the whole input and room for exactly the declared size, so damaged
            // data, or more output than declared, ends in something other than Z_STREAM_END.
            const int result = inflate(&stream, Z_FINISH);
            inflateEnd(&stream);
            if (result != Z_STREAM_END) return std::nullopt;
        } else {
            continue;
        }
        members.emplace(std::move(name), std::move(content));
    }
    return members;
}

// Every <t>…</t> text between `from` and `to` (a shared string, an inline string).
std::string texts_in(std::string_view xml) {
    std::string out;
    for (std::size_t at = xml.find("<t"); at != std::string_view::npos; at = xml.find("<t", at + 1)) {
        // The third character tells <t> and <t xml:space="preserve"> from longer names such as
        // <tableParts>, and passes over an empty <t/>.
        if (at + 2 >= xml.size() || (xml[at + 2] != '>' && xml[at + 2] != ' ')) continue;
        const std::size_t open = xml.find('>', at);
        const std::size_t close = xml.find("</t>", open);
        if (open == std::string_view::npos || close == std::string_view::npos) break;
        out += xml_unescape(xml.substr(open + 1, close - open - 1));
    }
    return out;
}

std::vector<std::string> shared_strings(const std::map<std::string, std::string>& members) {
    std::vector<std::string> strings;
    auto found = members.find("xl/sharedStrings.xml");
    if (found == members.end()) return strings;
    std::string_view xml = found->second;
    for (std::size_t at = xml.find("<si>"); at != std::string_view::npos; at = xml.find("<si>", at + 1)) {
        const std::size_t close = xml.find("</si>", at);
        if (close == std::string_view::npos) break;
        // An item without text still pushes an empty string: cells refer to items by position, so
        // a gap would shift all later indexes.
        strings.push_back(texts_in(xml.substr(at, close - at)));
    }
    return strings;
}

// A cell marked t="s" holds an index into `shared`, and an index past its end gives an empty text.
// Other cells yield only their <t> texts, so a plain number, kept in <v>, reads as empty.
std::string cell_text(std::string_view cell, const std::vector<std::string>& shared) {
    const std::size_t head_end = cell.find('>');
    const std::string_view head = cell.substr(0, head_end);
    if (head.find("t=\"s\"") != std::string_view::npos) {
        const std::size_t v = cell.find("<v>");
        const std::size_t v_end = cell.find("</v>");
        if (v == std::string_view::npos || v_end == std::string_view::npos) return {};
        const std::size_t index = std::strtoul(std::string(cell.substr(v + 3, v_end - v - 3)).c_str(), nullptr, 10);
        return index < shared.size() ? shared[index] : std::string();
    }
    return texts_in(cell);
}

}  // namespace

ExportResult<std::string> xlsx_sheet_text(std::string_view workbook_bytes, std::string_view sheet_name) {
    auto members = unzip(workbook_bytes);
    if (!members) return std::unexpected(ExportError{"nu este un fișier XLSX lizibil"});
    auto workbook = members->find("xl/workbook.xml");
    if (workbook == members->end()) return std::unexpected(ExportError{"nu este un fișier XLSX lizibil"});
    // Sheets are numbered in workbook order: sheet1.xml, sheet2.xml, ...
    std::string_view xml = workbook->second;
    int number = 0;
    int wanted = 0;
    for (std::size_t at = xml.find("<sheet "); at != std::string_view::npos; at = xml.find("<sheet ", at + 1)) {
        ++number;
        const std::size_t end = xml.find('>', at);
        if (xml.substr(at, end - at).find(fmt::format("name=\"{}\"", sheet_name)) != std::string_view::npos) {
            wanted = number;
        }
    }
    // When no sheet matched, this looks up sheet0.xml; the wanted == 0 test below decides that
    // case, whatever the lookup finds.
    auto sheet = members->find(fmt::format("xl/worksheets/sheet{}.xml", wanted));
    if (wanted == 0 || sheet == members->end()) {
        return std::unexpected(ExportError{fmt::format("nu are foaia „{}”", sheet_name)});
    }
    const auto shared = shared_strings(*members);
    std::string text;
    std::string_view rows = sheet->second;
    for (std::size_t row = rows.find("<row"); row != std::string_view::npos; row = rows.find("<row", row + 1)) {
        const std::size_t row_end = rows.find("</row>", row);
        if (row_end == std::string_view::npos) break;
        const std::string_view cells = rows.substr(row, row_end - row);
        std::string line;
        for (std::size_t c = cells.find("<c "); c != std::string_view::npos; c = cells.find("<c ", c + 1)) {
            std::size_t c_end = cells.find("</c>", c);
            if (c_end == std::string_view::npos) c_end = cells.size();
            // Empty cells before the first text add no space, later ones do: "", "a", "", "b"
            // becomes "a", two spaces, "b".
            if (!line.empty()) line += ' ';
            line += cell_text(cells.substr(c, c_end - c), shared);
        }
        text += line + '\n';
    }
    return text;
}

}  // namespace veltora
