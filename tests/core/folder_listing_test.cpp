// A listing that stops at the end marker must still be the whole folder: every name, each with its
// kind, for folders that fit in one read and for folders that need several.
#include "platform/folder_listing.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/utf8_path.hpp"
#include "support/temp_folder.hpp"

namespace veltora {
namespace {

namespace fs = std::filesystem;
using platform::EntryKind;

std::map<std::string, EntryKind> by_name(const std::vector<platform::FolderEntry>& entries) {
    std::map<std::string, EntryKind> names;
    for (const auto& entry : entries) names.emplace(platform::utf8_from_path(entry.name), entry.kind);
    return names;
}

// What the standard library's own walk of the folder finds, in the same terms.
std::map<std::string, EntryKind> expected_entries(const fs::path& folder) {
    std::map<std::string, EntryKind> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const auto kind = entry.is_symlink()     ? EntryKind::symbolic_link
                          : entry.is_directory() ? EntryKind::directory
                                                 : EntryKind::regular;
        names.emplace(platform::utf8_from_path(entry.path().filename()), kind);
    }
    return names;
}

TEST(FolderListing, EveryEntryWithItsKindWhateverTheFolderSizeAndEitherEnd) {
    struct Case {
        const char* what;
        int files;
        std::size_t name_length;  // bytes; 200-byte names and 2,000 files need many 32 KiB reads
    };
    const Case cases[] = {{"empty", 0, 8}, {"one read", 40, 12}, {"many reads", 2000, 200}};
    for (const Case& c : cases) {
        test_support::TempFolder temp;
        const fs::path folder = temp.path();
        for (int i = 0; i < c.files; ++i) {
            std::string name = std::to_string(i) + "-";
            name.resize(c.name_length, 'x');
            std::ofstream(folder / name).put('.');
        }
        fs::create_directory(folder / "SUB");
        fs::create_symlink("SUB", folder / "LINK");

        const auto expected = expected_entries(folder);
        ASSERT_EQ(expected.size(), static_cast<std::size_t>(c.files) + 2) << c.what;
        for (const auto end :
             {platform::ListingEnd::empty_read, platform::listing_end_of(folder), platform::ListingEnd::end_marker}) {
            const auto listed = platform::list_folder(folder, end);
            ASSERT_TRUE(listed) << c.what;
            EXPECT_EQ(listed->size(), expected.size()) << c.what;  // no entry twice
            EXPECT_EQ(by_name(*listed), expected) << c.what;
        }
    }
}

}  // namespace
}  // namespace veltora
