/*
 * Turns the error code of a failed write into one Romanian sentence with the target's path and a
 * reason. Known errno values get a fixed phrase, other codes the message of their own category.
 * The sentence ends by saying that nothing was changed, so it suits only writes that leave the
 * target as it was when they fail.
 */
#include "export/write_failure.hpp"

#include <cerrno>

#include <fmt/format.h>

#include "encoding/unicode.hpp"
#include "platform/utf8_path.hpp"

namespace veltora {
namespace {

std::string reason(std::error_code code) {
    // The numbers are errno values only in these two categories. Without this test a library's own
    // error 2 would be reported as ENOENT, a missing directory.
    if (code.category() == std::system_category() || code.category() == std::generic_category()) {
        switch (code.value()) {
            case ENOSPC:
#ifdef EDQUOT  // not in every C library (MinGW's has none)
            case EDQUOT:
#endif
                return "spațiu insuficient pe disc";
            case EACCES:
            case EPERM: return "permisiune refuzată";
            case ENOENT:
            case ENOTDIR: return "directorul nu există";
            case EROFS: return "sistemul de fișiere este doar pentru citire";
            case EISDIR: return "este un director";
            case EIO: return "eroare de intrare/ieșire";
            case EFBIG: return "fișier prea mare";
            case ECANCELED: return "anulat de operator";
            case EWOULDBLOCK: return "alt proces scrie chiar acum același fișier";
            case ENAMETOOLONG: return "numele fișierului este prea lung";
            default: break;
        }
    }
    if (code.category() != std::system_category() && code.category() != std::generic_category()) {
        return code.message();  // a library's own reason, already in words
    }
    return "eroare de sistem: " + code.message();
}

}  // namespace

ExportError write_failure(const std::filesystem::path& target, std::error_code code) {
    return ExportError{fmt::format("Nu s-a putut scrie {}: {}. Nimic nu a fost modificat.",
                                   unicode::sanitize_utf8(platform::utf8_from_path(target)), reason(code))};
}

}  // namespace veltora
