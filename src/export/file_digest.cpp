/*
 * Opens a legacy file, takes its time stamp, then feeds its bytes chunk by chunk to one hash. A
 * failure at any step returns an error and no partial facts. modified_text formats the stamp
 * separately.
 */
#include "export/file_digest.hpp"

#include <cerrno>
#include <ctime>
#include <vector>

#include <fmt/format.h>

#include "export/sha256.hpp"
#include "parsers/record_file.hpp"
#include "platform/calendar.hpp"
#include "platform/sha256.hpp"

namespace veltora {
namespace {

constexpr std::uint64_t kChunkBytes = 1u << 20;  // bytes per read

LegacyError crypto_failure() {
    return LegacyError::io(std::make_error_code(std::errc::io_error), "SHA-256 failed (libcrypto)");
}

}  // namespace

LegacyResult<FileFacts> digest_legacy_file(const std::filesystem::path& path, const WorkControl& control) {
    // Record size 1: any length is whole records, and the count taken at open is the length hashed,
    // so a file that grows while it is read is hashed as it was when opened.
    auto file = open_legacy_path(path, 1);
    if (!file) return std::unexpected(file.error());
    // Fetched before the first read, so the time doesn't reflect writes made during hashing.
    auto stamp = file->stamp();
    if (!stamp) return std::unexpected(stamp.error());

    Sha256 hash;

    const std::uint64_t length = file->record_count();
    // An empty file gets an empty buffer and skips the loop, so it reports no progress and its
    // digest is that of zero bytes.
    std::vector<std::byte> buffer(static_cast<std::size_t>(std::min(length, kChunkBytes)));
    for (std::uint64_t done = 0; done < length;) {
        if (control.cancelled()) return std::unexpected(LegacyError::io_from_errno(ECANCELED));
        // The last chunk may be shorter: 2,500,000 bytes are read as 1,048,576 twice and then
        // 402,848.
        const std::uint64_t size = std::min(kChunkBytes, length - done);
        std::span<std::byte> chunk(buffer.data(), static_cast<std::size_t>(size));
        if (auto read = file->read_at(done, chunk); !read) return std::unexpected(read.error());
        if (!hash.update(chunk)) return std::unexpected(crypto_failure());
        done += size;
        control.report(done, length);
    }
    FileFacts facts{.size = length,
                    .modified_s = stamp->modified_s,
                    .modified_ns = stamp->modified_ns,
                    .sha256 = hash.hex_digest()};
    // An empty digest signals failure.
    if (facts.sha256.empty()) return std::unexpected(crypto_failure());
    return facts;
}

std::string modified_text(const FileFacts& facts) {
    const std::tm utc = platform::utc_calendar(facts.modified_s);
    // tm_year counts from 1900 and tm_mon from 0, so March 2024 is 124 and 2. Nine-digit padding
    // keeps 5,000,000 ns as .005000000.
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}.{:09} UTC", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                       utc.tm_hour, utc.tm_min, utc.tm_sec, facts.modified_ns);
}

}  // namespace veltora
