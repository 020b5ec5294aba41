// Messages (Romanian, for the operator) and diagnostic forms (variant name and values, printed
// by the console after "Error: ") of the legacy layer's errors.
#include "encoding/legacy_error.hpp"
#include "platform/error_codes.hpp"
#include "platform/utf8_path.hpp"

#include <cerrno>
#include <cstring>
#include <string_view>

#include <fmt/format.h>

namespace veltora {
namespace {

// Creates the legacy layer's errors and renders them as text. The factories at the bottom store an
// error code together with its text, so message() and diagnostic() only visit the variant and
// format what it already holds. The code's category steers I/O errors: operating-system codes are
// printed with their number, while faults found by the program itself come from the category
// defined here and show only their text or kind. Paths pass through platform::utf8_from_path
// before formatting, and the diagnostic form also quotes them.
class LegacyIoCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "legacy-io"; }
    std::string message(int value) const override {
        switch (static_cast<LegacyIoFault>(value)) {
            case LegacyIoFault::UnexpectedEof: return "failed to fill whole buffer";
            case LegacyIoFault::NotRegularFile: return "not a regular file";
            case LegacyIoFault::InvalidUtf8Input: return "stream did not contain valid UTF-8";
            case LegacyIoFault::InputLineTooLong: return "input line longer than 1 MiB";
        }
        // Reached when the value matches no enumerator, for example 0, because an error_code can
        // carry any int.
        return "unknown I/O fault";
    }
};

// Two categories count because io_from_errno uses the generic one, while library calls such as
// those of std::filesystem may report the system one. On POSIX both hold errno values, which is
// what lets io_kind_name compare them with the errno constants.
bool is_os_error(const std::error_code& code) {
    return code.category() == std::generic_category() || code.category() == std::system_category();
}

// Coarse classification of an I/O error, shown in the diagnostic form.
std::string_view io_kind_name(const std::error_code& code) {
    // A value has meaning only within its category: 2 is NotRegularFile here but ENOENT on Linux.
    // The category is therefore settled before any number is looked at.
    if (code.category() == legacy_io_category()) {
        switch (static_cast<LegacyIoFault>(code.value())) {
            case LegacyIoFault::UnexpectedEof: return "UnexpectedEof";
            case LegacyIoFault::NotRegularFile: return "InvalidInput";
            case LegacyIoFault::InvalidUtf8Input:
            case LegacyIoFault::InputLineTooLong: return "InvalidData";
        }
        return "Other";
    }
    if (!is_os_error(code)) return "Other";
    switch (code.value()) {
        case ENOENT: return "NotFound";
        case EACCES:
        case EPERM: return "PermissionDenied";
        case EEXIST: return "AlreadyExists";
        // On Linux EWOULDBLOCK has the same value, so a separate case for it would be a duplicate
        // label and not compile.
        case EAGAIN: return "WouldBlock";
        case EINVAL: return "InvalidInput";
        case EINTR: return "Interrupted";
        case EISDIR: return "IsADirectory";
        case ENOTDIR: return "NotADirectory";
        case ENOMEM: return "OutOfMemory";
        case ETIMEDOUT: return "TimedOut";
        case ELOOP: return "FilesystemLoop";
        case ENAMETOOLONG: return "InvalidFilename";
        case EBUSY: return "ResourceBusy";
        case ESPIPE: return "NotSeekable";
        case EROFS: return "ReadOnlyFilesystem";
        case ENOSPC: return "StorageFull";
        case EPIPE: return "BrokenPipe";
        case EFBIG: return "FileTooLarge";
        // Shares its name with EFBIG; the code printed by io_diagnostic still tells the two apart.
        case EOVERFLOW: return "FileTooLarge";
        case platform::kStaleFileError: return "StaleNetworkFileHandle";
        // Running out of descriptors gets a name of its own, distinct from the "Other" given to
        // unlisted codes.
        case EMFILE:
        case ENFILE: return "Uncategorized";
        default: return "Other";
    }
}

// Texts and paths in diagnostics: double quotes, with backslashes and quotes escaped.
std::string debug_quoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    for (char c : text) {
        if (c == '"' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

// The number is added only for system errors: ENOENT on Linux ends in "(os error 2)", while a
// short read stays "failed to fill whole buffer".
std::string io_message(const IoError& e) {
    if (is_os_error(e.code)) return fmt::format("{} (os error {})", e.text, e.code.value());
    return e.text;
}

// Doubled braces are how fmt prints a single one. A short read gives Custom { kind: UnexpectedEof,
// message: "failed to fill whole buffer" }; the Custom form leaves out the number, which would
// mean nothing outside this program.
std::string io_diagnostic(const IoError& e) {
    if (is_os_error(e.code)) {
        return fmt::format("Os {{ code: {}, kind: {}, message: {} }}", e.code.value(), io_kind_name(e.code),
                           debug_quoted(e.text));
    }
    return fmt::format("Custom {{ kind: {}, message: {} }}", io_kind_name(e.code), debug_quoted(e.text));
}

// The system's error text, independent of the process locale (the Qt host sets one) and safe
// from any thread; plain strerror where glibc's locale-free table is not available.
std::string os_error_text(int err) {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 32))
    // The table returns null for a number it does not know, hence the formatted text below.
    if (const char* text = strerrordesc_np(err)) return text;
    return fmt::format("Unknown error {}", err);
#else
    // The returned string is copied at once, because a later strerror call may overwrite the
    // library's buffer.
    return std::strerror(err);
#endif
}

// Merges several lambdas into one object whose call operators overload each other, so std::visit
// picks one by the type of the alternative. A new alternative in LegacyError::Variant stops both
// visits below from compiling until it gets its own lambda.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// Spelled out for compilers without aggregate deduction (clang before 17, used for fuzzing).
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace

// Error categories compare by address, so there must be exactly one object, and code testing for
// this category has to obtain it here. The local static is built on first use, which is
// thread-safe.
const std::error_category& legacy_io_category() {
    static const LegacyIoCategory category;
    return category;
}

// The enumerators start at 1 because an error_code with value 0 tests as "no error".
std::error_code make_error_code(LegacyIoFault fault) { return {static_cast<int>(fault), legacy_io_category()}; }

LegacyError LegacyError::io(std::error_code code, std::string text) {
    return LegacyError(IoError{code, std::move(text)});
}

// Takes the number by value, so calls made while building the text cannot change it through errno.
// The caller must read errno right after the failed call.
LegacyError LegacyError::io_from_errno(int err) {
    return io(std::error_code(err, std::generic_category()), os_error_text(err));
}

LegacyError LegacyError::unexpected_eof() {
    const auto code = make_error_code(LegacyIoFault::UnexpectedEof);
    return io(code, code.message());
}

// One lambda per alternative; I/O errors go through io_message.
std::string LegacyError::message() const {
    return std::visit(Overloaded{
                          [](const IoError& e) { return fmt::format("Eroare I/O: {}", io_message(e)); },
                          [](const FileNotFoundError& e) {
                              return fmt::format("Fișierul moștenit nu a fost găsit: {}",
                                                 platform::utf8_from_path(e.path));
                          },
                          [](const InvalidFileSizeError& e) {
                              return fmt::format("Dimensiune invalidă pentru '{}': {} octeți nu este divizibil cu {}",
                                                 platform::utf8_from_path(e.file), e.size, e.expected_record_size);
                          },
                          [](const CorruptedRecordError& e) {
                              return fmt::format("Înregistrare coruptă în '{}' la offset-ul {}: {}",
                                                 platform::utf8_from_path(e.file), e.offset, e.reason);
                          },
                          [](const IndexOutOfBoundsError& e) {
                              return fmt::format("Index înregistrare în afara limitelor: {} (total disponibile: {})",
                                                 e.requested, e.total);
                          },
                          [](const EncodingError& e) {
                              return fmt::format("Eroare la conversia caracterelor moștenite: {}", e.text);
                          },
                          [](const LocalizationError& e) { return fmt::format("Eroare de localizare: {}", e.text); },
                      },
                      value_);
}

// Texts and paths are quoted and numbers are left bare, so a path that contains commas or braces
// cannot be mistaken for the next field.
std::string LegacyError::diagnostic() const {
    return std::visit(
        Overloaded{
            [](const IoError& e) { return fmt::format("Io({})", io_diagnostic(e)); },
            [](const FileNotFoundError& e) {
                return fmt::format("FileNotFound({})", debug_quoted(platform::utf8_from_path(e.path)));
            },
            [](const InvalidFileSizeError& e) {
                return fmt::format("InvalidFileSize {{ file: {}, size: {}, expected_record_size: {} }}",
                                   debug_quoted(platform::utf8_from_path(e.file)), e.size, e.expected_record_size);
            },
            [](const CorruptedRecordError& e) {
                return fmt::format("CorruptedRecord {{ file: {}, offset: {}, reason: {} }}",
                                   debug_quoted(platform::utf8_from_path(e.file)), e.offset, debug_quoted(e.reason));
            },
            [](const IndexOutOfBoundsError& e) {
                return fmt::format("IndexOutOfBounds {{ requested: {}, total: {} }}", e.requested, e.total);
            },
            [](const EncodingError& e) { return fmt::format("Encoding({})", debug_quoted(e.text)); },
            [](const LocalizationError& e) { return fmt::format("Localization({})", debug_quoted(e.text)); },
        },
        value_);
}

}  // namespace veltora
