#pragma once
// The C.A.R.'s own identity for the statements' page headers (name, address, fiscal code), kept in
// a small file of its own beside config.ini, so config.ini keeps its one written form. The operator
// edits it in the viewer; every statement written after that carries it.
#include <cstddef>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "config/viewer_config.hpp"

namespace veltora {

struct Institution {
    std::string name;
    std::string address;
    std::string fiscal_code;
    bool operator==(const Institution&) const = default;
};

inline constexpr std::string_view kInstitutionFileName = "institutie.ini";
// Characters (code points) a field keeps; a page header has room for about this many.
inline constexpr std::size_t kInstitutionFieldLimit = 120;

// The file beside `config_path`, in the program's own configuration folder.
std::filesystem::path institution_path(const std::filesystem::path& config_path);

// One line of plain text per field, whatever the file held: bidirectional controls dropped, control
// characters and malformed UTF-8 as U+FFFD, white space trimmed, at most kInstitutionFieldLimit
// characters.
Institution clean_institution(const Institution& institution);

// The identity the file holds, cleaned; nothing when there is no file, or it cannot be read or is
// far too large for one (the statement then uses its default).
std::optional<Institution> load_institution(const std::filesystem::path& path);

// The written form: a comment and three keys (denumire, adresa, cod_fiscal).
std::string institution_text(const Institution& institution);

// Writes the cleaned identity, atomically and whole, unless the target is a legacy file, a special
// file, a file with more than one hard link, a file that is not ours, or lies in a legacy folder.
std::expected<void, SaveError> save_institution(const Institution& institution, const std::filesystem::path& path,
                                                const ViewerConfig& config);

// The identity written on a statement: the file's, else `default_name` with no address or code.
Institution institution_or_default(const std::optional<Institution>& stored, std::string_view default_name);

}  // namespace veltora
