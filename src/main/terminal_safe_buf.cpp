#include "main/terminal_safe_buf.hpp"

#include <cerrno>
#include <ostream>
#include <string_view>

namespace veltora::console {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// C0 controls except the line feed, and DEL; the line feed is the reports' own row end.
bool is_unsafe_ascii(unsigned char byte) { return (byte < 0x20 && byte != '\n') || byte == 0x7F; }

// The length of the sequence a lead byte starts; 0 for a byte that cannot start one.
std::size_t sequence_length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Whether `byte` may follow the `position` bytes already taken of the sequence started by `lead`.
// The second byte's narrower ranges exclude overlong forms, surrogates and code points past
// U+10FFFF, so ill-formed subparts end where ICU's decoder ends them.
bool fits(unsigned char lead, std::size_t position, unsigned char byte) {
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (position == 1) {
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    }
    return byte >= low && byte <= high;
}

}  // namespace

TerminalSafeBuf::~TerminalSafeBuf() {
    flush_incomplete_as_replacement();
    if (forward()) destination_->pubsync();
}

void TerminalSafeBuf::flush_incomplete_as_replacement() {
    if (pending_size_ == 0) return;
    clean_ += kReplacement;
    pending_size_ = 0;
}

void TerminalSafeBuf::accept_byte(unsigned char byte) {
    if (pending_size_ > 0) {
        if (!fits(pending_[0], pending_size_, byte)) {
            // The started sequence is an ill-formed subpart: one replacement, then this byte anew.
            flush_incomplete_as_replacement();
            accept_byte(byte);
            return;
        }
        pending_[pending_size_++] = byte;
        if (pending_size_ < pending_needed_) return;
        // U+0080..U+009F are exactly the two-byte sequences C2 80..C2 9F.
        const bool c1_control = pending_[0] == 0xC2 && pending_[1] <= 0x9F;
        if (c1_control) {
            clean_ += kReplacement;
        } else {
            clean_.append(reinterpret_cast<const char*>(pending_.data()), pending_size_);
        }
        pending_size_ = 0;
        return;
    }
    if (byte < 0x80) {
        if (is_unsafe_ascii(byte)) {
            clean_ += kReplacement;
        } else {
            clean_ += static_cast<char>(byte);
        }
        return;
    }
    pending_needed_ = sequence_length(byte);
    if (pending_needed_ == 0) {
        clean_ += kReplacement;
        return;
    }
    pending_[0] = byte;
    pending_size_ = 1;
}

bool TerminalSafeBuf::filter(const char* bytes, std::size_t count) {
    if (failed_) return false;
    for (std::size_t i = 0; i < count; ++i) accept_byte(static_cast<unsigned char>(bytes[i]));
    return forward();
}

bool TerminalSafeBuf::forward() {
    if (failed_) return false;
    if (clean_.empty()) return true;
    errno = 0;
    const auto size = static_cast<std::streamsize>(clean_.size());
    const bool whole = destination_->sputn(clean_.data(), size) == size;
    clean_.clear();
    if (!whole) record_failure();
    return whole;
}

void TerminalSafeBuf::record_failure() {
    if (failed_) return;
    failed_ = true;
    failure_errno_ = errno;
}

TerminalSafeBuf::int_type TerminalSafeBuf::overflow(int_type ch) {
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    const char byte = traits_type::to_char_type(ch);
    return filter(&byte, 1) ? ch : traits_type::eof();
}

std::streamsize TerminalSafeBuf::xsputn(const char* bytes, std::streamsize count) {
    if (count <= 0) return 0;
    return filter(bytes, static_cast<std::size_t>(count)) ? count : 0;
}

int TerminalSafeBuf::sync() {
    if (!forward()) return -1;
    errno = 0;
    if (destination_->pubsync() == -1) {
        record_failure();
        return -1;
    }
    return 0;
}

LegacyError output_error(const std::ostream& out, int fallback_errno) {
    if (const auto* safe = dynamic_cast<const TerminalSafeBuf*>(out.rdbuf()); safe && safe->failure_errno() != 0) {
        return LegacyError::io_from_errno(safe->failure_errno());
    }
    return LegacyError::io_from_errno(fallback_errno != 0 ? fallback_errno : EIO);
}

}  // namespace veltora::console
