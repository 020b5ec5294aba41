#pragma once
// The error of the legacy layer and of the language resources. Errors are values:
// every fallible operation below the front ends returns std::expected<T, LegacyError>.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <system_error>
#include <variant>

namespace veltora {

// I/O failures detected by this program itself rather than reported by the operating system.
enum class LegacyIoFault {
    UnexpectedEof = 1,  // a positioned read ended before the buffer was full
    NotRegularFile,     // a FIFO, device or socket stands where a legacy file was expected
    InvalidUtf8Input,   // a line read from standard input is not valid UTF-8
    InputLineTooLong,   // a line read from standard input is longer than the console accepts
};
const std::error_category& legacy_io_category();
std::error_code make_error_code(LegacyIoFault fault);

struct IoError {
    std::error_code code;  // the operating system's error (or std::io_errc-like kind)
    std::string text;      // the system's own error text, shown after "Eroare I/O: "
};
struct FileNotFoundError {
    std::filesystem::path path;
};
struct InvalidFileSizeError {
    std::filesystem::path file;
    std::uint64_t size = 0;                  // bytes
    std::uint64_t expected_record_size = 0;  // bytes
};
struct CorruptedRecordError {
    std::filesystem::path file;
    std::uint64_t offset = 0;  // bytes from the start of the file
    std::string reason;
};
struct IndexOutOfBoundsError {
    std::uint64_t requested = 0;
    std::uint64_t total = 0;
};
struct EncodingError {
    std::string text;
};
struct LocalizationError {
    std::string text;
};

class LegacyError {
public:
    using Variant = std::variant<IoError, FileNotFoundError, InvalidFileSizeError, CorruptedRecordError,
                                 IndexOutOfBoundsError, EncodingError, LocalizationError>;

    LegacyError(Variant v) : value_(std::move(v)) {}

    static LegacyError io(std::error_code code, std::string text);
    // An Io error built from errno after a failed system call.
    static LegacyError io_from_errno(int err);
    // A short read: kind UnexpectedEof, text "failed to fill whole buffer".
    static LegacyError unexpected_eof();

    const Variant& value() const { return value_; }
    template <class T>
    const T* as() const {
        return std::get_if<T>(&value_);
    }

    // The operator message (Romanian whatever the interface language).
    std::string message() const;
    // Variant name followed by its values, e.g. IndexOutOfBounds { requested: 7, total: 5 }.
    std::string diagnostic() const;

private:
    Variant value_;
};

template <class T>
using LegacyResult = std::expected<T, LegacyError>;

}  // namespace veltora
