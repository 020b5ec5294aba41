#pragma once
// Sequential walk over every record of a legacy file, many records per positioned read.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "parsers/record_file.hpp"

namespace veltora {

enum class WalkStep { Continue, Stop };

// About this many bytes per positioned read; whole records only.
inline constexpr std::uint64_t kWalkBatchBytes = 512 * 1024;

// Hands every record of `file` to visit(index, bytes) in ascending order. A batch that cannot
// be read is read again one record at a time, so failed(index, error) sees exactly the records
// that a one-by-one walk would fail on, in the same order, and no record after a Stop is read.
// Either callback may return WalkStep::Stop to end the walk.
// The same over the records [begin, end) alone (end at most record_count()): the records a walk of
// the whole file would hand over for those indexes, with the same failures.
// for_each_batch_in is that walk handed over a batch at a time: visit_batch(first, bytes) gets the
// records first, first + 1, ... back to back in `bytes` (whole records; a batch that had to be read
// record by record comes one record per call), so a visitor can look ahead within the batch.
template <class VisitBatch, class Failed>
void for_each_batch_in(const RecordFile& file, std::uint64_t begin, std::uint64_t end, VisitBatch&& visit_batch,
                       Failed&& failed) {
    const std::uint64_t size = file.record_size();
    const std::uint64_t total = std::min(end, file.record_count());
    if (size == 0 || begin >= total) return;
    const std::uint64_t batch = std::max<std::uint64_t>(1, kWalkBatchBytes / size);
    // Left uninitialised: every byte is read before it is looked at, and zeroing half a
    // megabyte per file would cost more than reading a small one.
    const auto batch_buffer = std::make_unique_for_overwrite<std::byte[]>(std::min(batch, total - begin) * size);
    std::vector<std::byte> buffer;  // one record, when a batch has to be read record by record
    for (std::uint64_t first = begin; first < total;) {
        const std::uint64_t count = std::min(batch, total - first);
        // The walk stays inside the record count taken at open, so the batch is whole records.
        if (file.read_at(first * size, std::span<std::byte>(batch_buffer.get(), count * size))) {
            if (visit_batch(first, std::span<const std::byte>(batch_buffer.get(), count * size)) == WalkStep::Stop)
                return;
        } else {
            for (std::uint64_t i = 0; i < count; ++i) {
                auto one = file.read_records(first + i, 1, buffer);
                WalkStep step = one ? visit_batch(first + i, std::span<const std::byte>(buffer.data(), size))
                                    : failed(first + i, one.error());
                if (step == WalkStep::Stop) return;
            }
        }
        first += count;
    }
}

template <class Visit, class Failed>
void for_each_record_in(const RecordFile& file, std::uint64_t begin, std::uint64_t end, Visit&& visit,
                        Failed&& failed) {
    const std::uint64_t size = file.record_size();
    for_each_batch_in(
        file, begin, end,
        [&](std::uint64_t first, std::span<const std::byte> records) {
            for (std::uint64_t i = 0; i * size < records.size(); ++i) {
                if (visit(first + i, records.subspan(i * size, size)) == WalkStep::Stop) return WalkStep::Stop;
            }
            return WalkStep::Continue;
        },
        std::forward<Failed>(failed));
}

template <class Visit, class Failed>
void for_each_record(const RecordFile& file, Visit&& visit, Failed&& failed) {
    for_each_record_in(file, 0, file.record_count(), std::forward<Visit>(visit), std::forward<Failed>(failed));
}

// The usual policy of loaders and the member card: unreadable records are skipped.
template <class Visit>
void for_each_readable_record(const RecordFile& file, Visit&& visit) {
    for_each_record(file, std::forward<Visit>(visit),
                    [](std::uint64_t, const LegacyError&) { return WalkStep::Continue; });
}

}  // namespace veltora
