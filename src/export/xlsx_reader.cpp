/*
 * Opens a workbook held in memory and gives back a sheet as text or as single cells. Opening
 * indexes the zip from its central directory, then inflates the workbook part for the sheet names
 * and, if present, the shared strings; a sheet is inflated anew at each request and not kept. The
 * XML is searched for known tags rather than parsed: rows are cut out first, then cells, then
 * values. These pieces are views, so the text they point into must stay alive while they are used.
 */
#include "export/xlsx_reader.hpp"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "export/xml_text.hpp"

namespace veltora {
namespace {

// A member of a workbook of ours is far below this once inflated (a sheet of the spreadsheet's
// 1,048,576 rows is a few hundred MiB of XML); more is not a workbook of ours.
constexpr std::size_t kMaxMemberBytes = std::size_t{1} << 30;

// Reads a little-endian number of up to four bytes, last byte first: 50 4B 05 06 gives 0x06054b50.
// The caller makes sure that at + width lies within the bytes.
std::uint32_t le(std::string_view bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

}  // namespace

struct XlsxWorkbook::Member {
    std::uint32_t method = 0;  // 0 stored, 8 deflated
    std::size_t data = 0;      // offset of the packed bytes
    // Sizes in bytes as the central directory states them: packed in the file, size once inflated.
    std::uint32_t packed = 0;
    std::uint32_t size = 0;
};

namespace {

// The zip's members by name, from the central directory; nothing inflated yet.
std::optional<std::map<std::string, XlsxWorkbook::Member, std::less<>>> zip_index(std::string_view zip) {
    constexpr std::size_t kEndRecord = 22;  // bytes of the end-of-central-directory record, no comment
    if (zip.size() < kEndRecord) return std::nullopt;
    // The end record sits last but may be followed by a comment, whose length is a 16-bit field.
    // The search therefore walks back from the latest possible place and gives up after 0xFFFF
    // bytes of comment.
    std::size_t end = zip.size() - kEndRecord;
    while (le(zip, end, 4) != 0x06054b50) {
        if (end == 0 || zip.size() - end > kEndRecord + 0xFFFF) return std::nullopt;
        --end;
    }
    const std::uint32_t entries = le(zip, end + 10, 2);
    std::size_t at = le(zip, end + 16, 4);
    std::map<std::string, XlsxWorkbook::Member, std::less<>> members;
    for (std::uint32_t i = 0; i < entries; ++i) {
        // Each directory entry has 46 fixed bytes, then its name, extra field and comment; the
        // last two are only stepped over.
        if (at + 46 > zip.size() || le(zip, at, 4) != 0x02014b50) return std::nullopt;
        XlsxWorkbook::Member member{
            .method = le(zip, at + 10, 2), .packed = le(zip, at + 20, 4), .size = le(zip, at + 24, 4)};
        const std::uint32_t name_length = le(zip, at + 28, 2);
        const std::uint32_t extra = le(zip, at + 30, 2) + le(zip, at + 32, 2);
        const std::uint32_t local = le(zip, at + 42, 4);
        if (at + 46 + name_length > zip.size()) return std::nullopt;
        std::string name(zip.substr(at + 46, name_length));
        at += 46 + name_length + extra;
        if (std::size_t{local} + 30 > zip.size()) return std::nullopt;
        // The local header has name and extra lengths of its own, and its extra field can differ
        // from the directory's, so the data offset must come from these.
        member.data = local + 30 + le(zip, local + 26, 2) + le(zip, local + 28, 2);
        // The stated size is limited here because inflate_member allocates that much before it
        // inflates anything.
        if (member.data + member.packed > zip.size() || member.size > kMaxMemberBytes) return std::nullopt;
        // A member packed by another method is left out and later looks absent. For a repeated
        // name, emplace keeps the first entry.
        if (member.method == 0 || member.method == 8) members.emplace(std::move(name), member);
    }
    return members;
}

std::optional<std::string> inflate_member(std::string_view zip, const XlsxWorkbook::Member& member) {
    if (member.method == 0) return std::string(zip.substr(member.data, member.packed));
    std::string content(member.size, '\0');
    z_stream stream{};
    // Negative window bits select raw deflate, since zip members carry no zlib header.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.data() + member.data));
    stream.avail_in = member.packed;
    stream.next_out = reinterpret_cast<Bytef*>(content.data());
    stream.avail_out = member.size;
    // The output buffer has exactly the stated size and inflate gets one call to finish. A stream
    // that is cut short or holds more than stated does not reach Z_STREAM_END and is refused.
    const int result = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    if (result != Z_STREAM_END) return std::nullopt;
    return content;
}

// Every <t>…</t> text between `from` and `to` (a shared string, an inline string).
std::string texts_in(std::string_view xml) {
    std::string out;
    for (std::size_t at = xml.find("<t"); at != std::string_view::npos; at = xml.find("<t", at + 1)) {
        // Takes <t> and <t xml:space="preserve"> but not longer tag names that begin with t. The
        // runs of a formatted string are joined: <t>ab</t> and <t>c</t> give "abc".
        if (at + 2 >= xml.size() || (xml[at + 2] != '>' && xml[at + 2] != ' ')) continue;
        const std::size_t open = xml.find('>', at);
        const std::size_t close = xml.find("</t>", open);
        if (open == std::string_view::npos || close == std::string_view::npos) break;
        out += xml_unescape(xml.substr(open + 1, close - open - 1));
    }
    return out;
}

// Cells refer to these strings by position, so an empty <si></si> must still add its empty string
// or later indexes would shift.
std::vector<std::string> shared_strings(std::string_view xml) {
    std::vector<std::string> strings;
    for (std::size_t at = xml.find("<si>"); at != std::string_view::npos; at = xml.find("<si>", at + 1)) {
        const std::size_t close = xml.find("</si>", at);
        if (close == std::string_view::npos) break;
        strings.push_back(texts_in(xml.substr(at, close - at)));
    }
    return strings;
}

// The text of a cell element, or nothing for a cell without a value.
std::optional<std::string> cell_value(std::string_view cell, const std::vector<std::string>& shared, bool& number) {
    // The type is looked for in the opening tag only, so a cell's own text cannot be taken for an
    // attribute.
    const std::size_t head_end = cell.find('>');
    const std::string_view head = cell.substr(0, head_end);
    const auto v_text = [&]() -> std::optional<std::string> {
        const std::size_t v = cell.find("<v>");
        const std::size_t v_end = cell.find("</v>");
        if (v == std::string_view::npos || v_end == std::string_view::npos || v_end < v) return std::nullopt;
        return xml_unescape(cell.substr(v + 3, v_end - v - 3));
    };
    number = false;
    if (head.find("t=\"s\"") != std::string_view::npos) {
        const auto index_text = v_text();
        if (!index_text) return std::nullopt;
        const std::size_t index = std::strtoul(index_text->c_str(), nullptr, 10);
        // An index past the table gives an empty text, not a missing value, so sheet_cells still
        // visits the cell.
        return index < shared.size() ? shared[index] : std::string();
    }
    if (head.find("t=\"inlineStr\"") != std::string_view::npos) return texts_in(cell);
    if (head.find("t=\"str\"") != std::string_view::npos) return v_text();
    if (head.find("t=\"") != std::string_view::npos) return v_text();  // booleans, errors: as written
    // Only a cell without a t attribute counts as a number.
    number = true;
    return v_text();
}

// "BC12" → column 54, row 11 (0-based); false for anything else.
bool parse_reference(std::string_view head, std::uint32_t& row, std::uint32_t& column) {
    const std::size_t at = head.find(" r=\"");
    if (at == std::string_view::npos) return false;
    std::string_view ref = head.substr(at + 4);
    ref = ref.substr(0, ref.find('"'));
    std::uint32_t col = 0;
    std::size_t i = 0;
    // Letters count as digits from A = 1 to Z = 26: "BC" is 2 * 26 + 3 = 55, so column 54 from
    // zero. A fourth letter stays unread and makes the number parse below fail.
    for (; i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z' && i < 3; ++i)
        col = col * 26 + static_cast<std::uint32_t>(ref[i] - 'A' + 1);
    std::uint32_t r = 0;
    auto [end, ec] = std::from_chars(ref.data() + i, ref.data() + ref.size(), r);
    // The outputs are set only once the whole reference has proved valid; sheet_cells relies on
    // this to keep its counted position otherwise.
    if (i == 0 || ec != std::errc{} || end != ref.data() + ref.size() || r == 0) return false;
    row = r - 1;
    column = col - 1;
    return true;
}

// Each row's cells: (row index, cells' XML).
template <class Visit>
void for_each_row(std::string_view rows, Visit&& visit) {
    // Counts the rows met and ignores their r attribute, so rows the sheet leaves out are not
    // counted.
    std::uint32_t position = 0;
    for (std::size_t row = rows.find("<row"); row != std::string_view::npos; row = rows.find("<row", row + 1)) {
        const std::size_t row_end = rows.find("</row>", row);
        if (row_end == std::string_view::npos) break;
        visit(position++, rows.substr(row, row_end - row));
    }
}

template <class Visit>
void for_each_cell(std::string_view cells, Visit&& visit) {
    // The space after <c keeps <col> and <cols> from matching.
    for (std::size_t c = cells.find("<c "); c != std::string_view::npos; c = cells.find("<c ", c + 1)) {
        std::size_t c_end = cells.find("</c>", c);
        const std::size_t self_closed = cells.find("/>", c);
        const std::size_t head_end = cells.find('>', c);
        // When the first > belongs to a />, the cell ends with its own tag. Otherwise the search
        // for </c> would run on into the next cell and take its value.
        if (self_closed != std::string_view::npos && head_end == self_closed + 1) c_end = head_end;  // <c .../>
        if (c_end == std::string_view::npos) c_end = cells.size();
        visit(cells.substr(c, c_end - c));
    }
}

const ExportError kUnreadable{"nu este un fișier XLSX lizibil"};

}  // namespace

XlsxWorkbook::XlsxWorkbook(std::string_view bytes) : bytes_(bytes) {}
// Defaulted here and not in the header, because the member map needs Member to be a complete type.
XlsxWorkbook::XlsxWorkbook(XlsxWorkbook&&) noexcept = default;
XlsxWorkbook::~XlsxWorkbook() = default;

ExportResult<XlsxWorkbook> XlsxWorkbook::open(std::string_view bytes) {
    XlsxWorkbook book(bytes);
    auto index = zip_index(bytes);
    if (!index) return std::unexpected(kUnreadable);
    book.members_ = std::move(*index);
    const auto workbook = book.members_.find("xl/workbook.xml");
    if (workbook == book.members_.end()) return std::unexpected(kUnreadable);
    auto xml = inflate_member(bytes, workbook->second);
    if (!xml) return std::unexpected(kUnreadable);
    // Sheets are numbered in workbook order: sheet1.xml, sheet2.xml, ...
    std::string_view view = *xml;
    for (std::size_t at = view.find("<sheet "); at != std::string_view::npos; at = view.find("<sheet ", at + 1)) {
        const std::string_view head = view.substr(at, view.find('>', at) - at);
        const std::size_t name_at = head.find("name=\"");
        if (name_at == std::string_view::npos) {
            // A sheet without a name keeps its place, since sheet_xml derives the file number from
            // the position in this list.
            book.sheet_names_.emplace_back();
            continue;
        }
        const std::string_view rest = head.substr(name_at + 6);
        book.sheet_names_.push_back(xml_unescape(rest.substr(0, rest.find('"'))));
    }
    // A workbook with only inline strings may have no such member, which is fine; one that is
    // present but does not inflate makes the whole workbook unreadable.
    if (const auto shared = book.members_.find("xl/sharedStrings.xml"); shared != book.members_.end()) {
        auto strings = inflate_member(bytes, shared->second);
        if (!strings) return std::unexpected(kUnreadable);
        book.shared_ = shared_strings(*strings);
    }
    return book;
}

bool XlsxWorkbook::has_sheet(std::string_view name) const {
    return std::ranges::find(sheet_names_, name) != sheet_names_.end();
}

// The second sheet name leads to xl/worksheets/sheet2.xml. An unknown name and a missing member
// give the same error, and among equal names the first wins.
ExportResult<std::string> XlsxWorkbook::sheet_xml(std::string_view name) const {
    const auto at = std::ranges::find(sheet_names_, name);
    const auto member = at == sheet_names_.end()
                            ? members_.end()
                            : members_.find(fmt::format("xl/worksheets/sheet{}.xml", at - sheet_names_.begin() + 1));
    if (member == members_.end()) return std::unexpected(ExportError{fmt::format("nu are foaia „{}”", name)});
    auto xml = inflate_member(bytes_, member->second);
    if (!xml) return std::unexpected(kUnreadable);
    return std::move(*xml);
}

ExportResult<std::string> XlsxWorkbook::sheet_text(std::string_view name) const {
    auto rows = sheet_xml(name);
    if (!rows) return std::unexpected(rows.error());
    std::string text;
    for_each_row(*rows, [&](std::uint32_t, std::string_view cells) {
        std::string line;
        for_each_cell(cells, [&](std::string_view cell) {
            bool number = false;
            // Empty cells before the first text add nothing, but later ones still add their space:
            // "", "a", "", "b" becomes "a", two spaces, "b".
            if (!line.empty()) line += ' ';
            line += cell_value(cell, shared_, number).value_or("");
        });
        text += line + '\n';
    });
    return text;
}

ExportResult<void> XlsxWorkbook::sheet_cells(std::string_view name,
                                             const std::function<void(const XlsxCell&)>& visit) const {
    auto rows = sheet_xml(name);
    if (!rows) return std::unexpected(rows.error());
    for_each_row(*rows, [&](std::uint32_t row_position, std::string_view cells) {
        std::uint32_t column_position = 0;
        for_each_cell(cells, [&](std::string_view cell) {
            XlsxCell out{.row = row_position, .column = column_position++};
            // The counted position is the fallback and a valid reference replaces it: with cells
            // A1 and D1, the second starts as column 1 and becomes 3. The result can be ignored
            // because a failed parse changes neither number.
            parse_reference(cell.substr(0, cell.find('>')), out.row, out.column);
            auto value = cell_value(cell, shared_, out.number);
            // A cell without a value is not visited, though it has already used up a counted
            // column.
            if (!value) return;
            out.value = std::move(*value);
            visit(out);
        });
    });
    return {};
}

// Opens the workbook afresh on each call, shared strings included; to read several sheets, keep
// one XlsxWorkbook instead. The returned text is a string of its own and does not depend on
// workbook_bytes.
ExportResult<std::string> xlsx_sheet_text(std::string_view workbook_bytes, std::string_view sheet_name) {
    auto book = XlsxWorkbook::open(workbook_bytes);
    if (!book) return std::unexpected(book.error());
    return book->sheet_text(sheet_name);
}

}  // namespace veltora
