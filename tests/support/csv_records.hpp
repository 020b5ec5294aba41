#pragma once
// Reads back the CSV the program writes, so a test compares rows, not bytes.
#include <string>
#include <utility>
#include <vector>

namespace veltora::test_support {

using CsvRows = std::vector<std::vector<std::string>>;

// RFC 4180 records of `text` (after its byte-order mark), fields split at `separator`.
inline CsvRows parse_csv(std::string text, char separator) {
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    CsvRows rows;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == separator) {
            row.push_back(std::exchange(field, {}));
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            row.push_back(std::exchange(field, {}));
            rows.push_back(std::exchange(row, {}));
            ++i;
        } else {
            field += c;
        }
    }
    return rows;
}

}  // namespace veltora::test_support
