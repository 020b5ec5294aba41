/*
 * Exercises the record file from opening to reading, on real files in a temporary archive. Opening
 * checks that the path leads to a regular file and that its length divides by the record size, and
 * fixes the record count. Reads then go by index, by batch or by byte offset, and the tests try
 * the last valid position and the first invalid one. Failures come back as typed errors, so the
 * tests look at the kind of error as well as its text.
 */
#include "parsers/record_file.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "support/hostile_file.hpp"
#include "support/legacy_writers.hpp"

namespace veltora {
namespace {

namespace fs = std::filesystem;
using fixtures::Bytes;
using fixtures::FixtureArchive;

Bytes filled(std::size_t size, unsigned value) { return Bytes(size, static_cast<std::byte>(value)); }

// Records whose every byte is the record's index, so a read shows which record it got.
std::vector<Bytes> numbered_records(std::size_t count, std::size_t size) {
    std::vector<Bytes> records;
    for (std::size_t i = 0; i < count; ++i) records.push_back(filled(size, static_cast<unsigned>(i)));
    return records;
}

// Throws instead of returning null, so a wrong kind of error fails the test with its diagnostic.
// The reference points into the error passed in, which must outlive it.
const IoError& io_error(const LegacyError& error) {
    const auto* io = error.as<IoError>();
    if (io == nullptr) throw std::runtime_error("not an Io error: " + error.diagnostic());
    return *io;
}

TEST(RecordFileTest, CountsRecordsAndReadsEachByIndex) {
    FixtureArchive archive;
    archive.write("woc", "ARHCONT.WOK", numbered_records(5, 82));
    auto file = open_record_file(archive.path("woc"), "ARHCONT.WOK", 82);
    ASSERT_TRUE(file) << file.error().diagnostic();
    EXPECT_EQ(file->record_count(), 5u);
    EXPECT_EQ(file->record_size(), 82u);
    EXPECT_EQ(file->path(), archive.path("woc") / "ARHCONT.WOK");

    for (std::uint64_t i = 0; i < 5; ++i) {
        auto record = read_record(*file, i);
        ASSERT_TRUE(record) << record.error().diagnostic();
        EXPECT_EQ(*record, filled(82, static_cast<unsigned>(i)));
    }
    // With five records the last index is 4, so 5 is the first one refused.
    auto past = read_record(*file, 5);
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error().diagnostic(), "IndexOutOfBounds { requested: 5, total: 5 }");
}

TEST(RecordFileTest, ReadsConsecutiveRecordsInOneBatch) {
    FixtureArchive archive;
    archive.write("woc", "ACTE.WOK", numbered_records(4, 157));
    auto file = open_record_file(archive.path("woc"), "ACTE.WOK", 157);
    ASSERT_TRUE(file);

    std::vector<std::byte> batch;
    // Takes a first index and a count: records 1, 2 and 3, together 471 bytes, with the vector
    // resized by the call. The checks below look at the first byte of two records and the last
    // byte of the third.
    ASSERT_TRUE(file->read_records(1, 3, batch));
    ASSERT_EQ(batch.size(), 3u * 157);
    EXPECT_EQ(batch[0], std::byte{1});
    EXPECT_EQ(batch[157], std::byte{2});
    EXPECT_EQ(batch[3 * 157 - 1], std::byte{3});

    // Starts at a valid record, but 2 + 3 = 5 goes past the four there are. The whole batch is
    // refused, not shortened to the two that exist.
    auto overrun = file->read_records(2, 3, batch);
    ASSERT_FALSE(overrun);
    EXPECT_NE(overrun.error().as<IndexOutOfBoundsError>(), nullptr);
    EXPECT_FALSE(file->read_records(4, 1, batch));
}

TEST(RecordFileTest, EmptyFileHasNoRecords) {
    FixtureArchive archive;
    // A file of zero bytes opens without error, since 0 divides by any record size; only reading
    // from it fails.
    archive.write("woc", "GIRANT.WOK", {});
    auto file = open_record_file(archive.path("woc"), "GIRANT.WOK", 324);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->record_count(), 0u);
    auto record = read_record(*file, 0);
    ASSERT_FALSE(record);
    EXPECT_EQ(record.error().diagnostic(), "IndexOutOfBounds { requested: 0, total: 0 }");
}

TEST(RecordFileTest, LengthNotAMultipleOfTheRecordSize) {
    FixtureArchive archive;
    // 4097 is two records of 2048 and one byte more, the smallest excess that must be refused.
    const fs::path path = archive.write("woc/2021", "BAZA.WOK", {filled(4097, 0)});
    auto file = open_record_file(archive.path("woc/2021"), "BAZA.WOK", 2048);
    ASSERT_FALSE(file);
    const auto* size = file.error().as<InvalidFileSizeError>();
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->file, path);
    EXPECT_EQ(size->size, 4097u);
    EXPECT_EQ(size->expected_record_size, 2048u);
    EXPECT_EQ(file.error().message(),
              "Dimensiune invalidă pentru '" + path.string() + "': 4097 octeți nu este divizibil cu 2048");
}

TEST(RecordFileTest, NothingAtThePathIsFileNotFound) {
    FixtureArchive archive;
    const fs::path dir = archive.path("woc");
    // The link itself exists but its target does not. Since links are followed, this has to be
    // reported like a missing file.
    fs::create_symlink(dir / "missing-target", dir / "DANGLING.WOK");
    struct Case {
        fs::path directory;
        const char* name;
    };
    const Case cases[] = {
        {dir, "BAZA.WOK"},
        {dir, "baza.wok"},  // names are used exactly as given, no case folding
        {dir, "DANGLING.WOK"},
        {dir / "no-such-folder", "BAZA.WOK"},
    };
    // Leaves a file with a similar name in the folder, so the lookup cannot succeed by matching
    // only the start of the name.
    archive.write("woc", "BAZA.WOK.bak", {filled(2048, 0)});
    for (const auto& c : cases) {
        auto file = open_record_file(c.directory, c.name, 2048);
        ASSERT_FALSE(file) << c.name;
        const auto* missing = file.error().as<FileNotFoundError>();
        ASSERT_NE(missing, nullptr) << file.error().diagnostic();
        EXPECT_EQ(missing->path, c.directory / c.name);
    }
}

TEST(RecordFileTest, FollowsASymbolicLinkToARegularFile) {
    FixtureArchive archive;
    const fs::path target = archive.write("data", "real.wok", numbered_records(2, 92));
    fs::create_symlink(target, archive.path("woc") / "CONTURI.WOK");
    auto file = open_record_file(archive.path("woc"), "CONTURI.WOK", 92);
    ASSERT_TRUE(file) << file.error().diagnostic();
    EXPECT_EQ(file->record_count(), 2u);
}

// A FIFO, a device or a folder standing where a legacy file belongs is refused at open,
// before any read: none of them may block the program or feed it endless bytes.
TEST(RecordFileTest, RefusesAnythingThatIsNotARegularFile) {
    FixtureArchive archive;
    const fs::path dir = archive.path("woc");
    test_support::put_in_place(dir / "ARHCONT.WOK", test_support::Stand::Fifo);
    test_support::put_in_place(dir / "ACTE.WOK", test_support::Stand::Directory);
    test_support::put_in_place(dir / "BAZA.WOK", test_support::Stand::DeviceLink);

    struct Case {
        const char* name;
        const char* diagnostic;
    };
    // The folder is reported as the system error with code 21, while the FIFO and the device get a
    // message that names what was found.
    const Case cases[] = {
        {"ARHCONT.WOK", R"x(Io(Custom { kind: InvalidInput, message: "not a regular file (FIFO)" }))x"},
        {"ACTE.WOK", R"x(Io(Os { code: 21, kind: IsADirectory, message: "Is a directory" }))x"},
        {"BAZA.WOK", R"x(Io(Custom { kind: InvalidInput, message: "not a regular file (character device)" }))x"},
    };
    for (const auto& c : cases) {
        auto file = open_record_file(dir, c.name, 82);
        ASSERT_FALSE(file) << c.name;
        EXPECT_EQ(file.error().diagnostic(), c.diagnostic);
    }
}

TEST(RecordFileTest, FileShortenedAfterOpenGivesUnexpectedEndOfFile) {
    FixtureArchive archive;
    const fs::path path = archive.write("woc", "ARHCONT.WOK", numbered_records(3, 82));
    auto file = open_record_file(archive.path("woc"), "ARHCONT.WOK", 82);
    ASSERT_TRUE(file);
    // Leaves 92 bytes: record 0 is whole, record 1 has 10 of its 82 bytes, and record 2 would
    // begin at 164, past the new end.
    fs::resize_file(path, 82 + 10);  // another program truncates it; the count stays the one taken at open

    EXPECT_TRUE(read_record(*file, 0));
    auto cut = read_record(*file, 1);
    ASSERT_FALSE(cut);
    EXPECT_EQ(io_error(cut.error()).code, make_error_code(LegacyIoFault::UnexpectedEof));
    EXPECT_EQ(cut.error().message(), "Eroare I/O: failed to fill whole buffer");
    // Index 2 is still below the count taken at open, so the bounds check lets it through and the
    // failure comes from the read itself.
    auto gone = read_record(*file, 2);
    ASSERT_FALSE(gone);
    EXPECT_NE(gone.error().as<IoError>(), nullptr);

    // Asks for the length as it is now, 92 bytes, unlike the record count.
    auto length = file->current_length();
    ASSERT_TRUE(length);
    EXPECT_EQ(*length, 92u);
}

TEST(RecordFileTest, ReadsBytesAtAnyOffset) {
    FixtureArchive archive;
    archive.write("woc", "IMPRUMUT.WOK", numbered_records(2, 3072));
    auto file = open_record_file(archive.path("woc"), "IMPRUMUT.WOK", 3072);
    ASSERT_TRUE(file);
    std::vector<std::byte> slot(128);
    // Starts 64 bytes before the end of record 0, so the 128 bytes fall half in each record:
    // slot[63] is the last byte of the first and slot[64] the first byte of the second.
    ASSERT_TRUE(file->read_at(3072 - 64, slot));
    EXPECT_EQ(slot[63], std::byte{0});
    EXPECT_EQ(slot[64], std::byte{1});
    // The file has 6144 bytes and 6017 + 128 = 6145, one byte too many.
    EXPECT_FALSE(file->read_at(2 * 3072 - 127, slot));
}

TEST(RecordFileTest, MovingKeepsTheFileOpen) {
    FixtureArchive archive;
    archive.write("woc", "CONTURI.WOK", numbered_records(2, 92));
    auto opened = open_record_file(archive.path("woc"), "CONTURI.WOK", 92);
    ASSERT_TRUE(opened);
    // The open file passes to the new object, so later reads go through moved and not through
    // opened.
    RecordFile moved = std::move(*opened);
    auto record = read_record(moved, 1);
    ASSERT_TRUE(record);
    EXPECT_EQ((*record)[0], std::byte{1});
}

}  // namespace
}  // namespace veltora
