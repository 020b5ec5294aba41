// The settings file is the only file the program writes of its own accord; a settings path
// that leads anywhere else (a hard link to a legacy file, a device, a file that is not ours, a
// legacy folder, a full disk) must never lose a byte. Each case runs the real binary.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/expected_config.hpp"
#include "reliability/hostile_archive.hpp"

namespace veltora::reliability {
namespace {

constexpr std::size_t kMiB = 1024 * 1024;
const std::string kSaveError = "Eroare la scriere config.ini: ";

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string shell_output(const std::string& command) {
    std::string text;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
        ::pclose(pipe);
    }
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// A config.ini hard-linked to the member registry: reading it finds no settings, so it is left
// alone; saving refuses a file with more than one link. The registry keeps every byte.
TEST(HostileSettings, HardLinkToTheRegistryIsNeverWritten) {
    const HostileArchive archive;
    fs::create_hard_link(archive.woc() / "BAZA.WOK", archive.root() / "config.ini");
    const TreeSnapshot before = archive.snapshot();

    const RunResult search = archive.run({"--search", "pop"});
    expect_clean_end(search, 0, before, archive);
    EXPECT_NE(search.out.find("POPESCU ION"), std::string::npos) << search.out;

    const RunResult dir = archive.run({"--cli"}, "dir woc/2020/12\nquit\n");
    expect_clean_end(dir, 0, before, archive);
    EXPECT_NE(dir.out.find(kSaveError + "fișier cu mai multe legături fizice, nu se suprascrie: config.ini"),
              std::string::npos)
        << dir.out;
    EXPECT_EQ(fs::hard_link_count(archive.root() / "config.ini"), 2u);
}

// --config naming a file that is not a settings file, in the FIR folder, beside a registry, or
// too large to be one: loading leaves it alone (and says so), saving refuses it.
TEST(HostileSettings, ForeignSettingsPathsAreLeftAlone) {
    struct Case {
        std::string name;
        std::string config;  // relative to the archive root
        std::string commands;
        std::string shown;  // on standard output
    };
    const std::vector<Case> cases = {
        {"an XML file in FIR", "FIR/ordin.xml", "fir-dir FIR\nquit\n",
         kSaveError + "nu este un fișier de setări, nu se suprascrie: FIR/ordin.xml"},
        {"a copy of the registry", "woc/2021/07/BAZA.WOK.bak", "dir woc/2020/12\nquit\n",
         kSaveError + "nu este un fișier de setări, nu se suprascrie: woc/2021/07/BAZA.WOK.bak"},
        {"a 70 MB text file", "notes.txt", "dir woc/2020/12\nquit\n",
         kSaveError + "nu este un fișier de setări, nu se suprascrie: notes.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HostileArchive archive;
        write_text(archive.fir() / "ordin.xml", "<ordin nr=\"1\">plată</ordin>\n");
        fs::copy_file(archive.woc() / "BAZA.WOK", archive.woc() / "BAZA.WOK.bak");
        write_text(archive.root() / "notes.txt", std::string(70 * kMiB, 'x'));
        const fs::path config = archive.root() / c.config;
        const std::string config_before = read_text(config);
        const TreeSnapshot before = archive.snapshot();

        const RunResult result = archive.run({"--config", c.config, "--cli"}, c.commands, std::chrono::seconds(60));

        expect_clean_end(result, 0, before, archive);
        EXPECT_NE(result.out.find(c.shown), std::string::npos) << result.out;
        EXPECT_TRUE(read_text(config) == config_before);
    }
}

// Started inside the WOC folder, the default config.ini would land among the legacy files: it is
// not created there, the run goes on and says why.
TEST(HostileSettings, NoSettingsFileIsCreatedInsideTheWocFolder) {
    const HostileArchive archive;
    const TreeSnapshot before = archive.snapshot();

    const RunResult result =
        run_process({.argv = {VELTORA_BINARY, "--dir", ".", "--search", "pop"}, .cwd = archive.woc()});

    expect_clean_end(result, 0, before, archive);
    EXPECT_NE(result.out.find("POPESCU ION"), std::string::npos) << result.out;
    EXPECT_EQ(result.first_err_line(),
              "Atenție: fișierul de setări config.ini nu a fost scris (director de arhivă moștenită, nu se scrie "
              "acolo: config.ini). Se continuă cu căile detectate.");
    EXPECT_FALSE(fs::exists(archive.woc() / "config.ini"));
}

// A block device as the settings path (a loop device over a scratch file stands in for a disk)
// is never opened for writing: the device's bytes stay as they were.
TEST(HostileSettings, BlockDeviceIsNeverWritten) {
    const HostileArchive archive;
    const TempDir scratch("veltora-loop");
    const fs::path backing = scratch.path() / "disk.img";
    std::string pattern(kMiB, '\0');
    for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<char>(i * 7 % 251);
    write_text(backing, pattern);
    const std::string device = shell_output("losetup -f --show " + backing.string() + " 2>/dev/null");
    if (device.rfind("/dev/loop", 0) != 0) GTEST_SKIP() << "no loop device here (losetup refused)";
    struct Detach {
        std::string device;
        ~Detach() { (void)std::system(("losetup -d " + device + " 2>/dev/null").c_str()); }
    } detach{device};
    const TreeSnapshot before = archive.snapshot();

    const RunResult result = archive.run({"--config", device, "--cli"}, "dir woc/2020/12\nquit\n");

    expect_clean_end(result, 0, before, archive);
    EXPECT_NE(result.out.find(kSaveError +
                              "nu este un fișier obișnuit (dispozitiv de tip bloc), nu se suprascrie: " + device),
              std::string::npos)
        << result.out;
    EXPECT_TRUE(read_text(backing) == pattern);
}

// On a full disk the save fails with the system's message; the previous config.ini keeps its
// bytes and no temporary file is left. A small tmpfs stands in for the full disk.
TEST(HostileSettings, FullDiskKeepsThePreviousSettingsFile) {
    const HostileArchive archive;
    const TempDir scratch("veltora-full");
    const fs::path small = scratch.path() / "small";
    fs::create_directory(small);
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
    }
    struct Unmount {
        fs::path at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{small};
    const fs::path config = small / "config.ini";
    const std::string previous = scratch::expected_config_text("woc/2021/07", "FIR");
    write_text(config, previous);
    {
        std::ofstream filler(small / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {}
    }
    const TreeSnapshot before = archive.snapshot();

    const RunResult result = archive.run({"--config", config.string(), "--cli"}, "dir woc/2020/12\nquit\n");

    expect_clean_end(result, 0, before, archive);
    EXPECT_NE(result.out.find(kSaveError + "No space left on device"), std::string::npos) << result.out;
    EXPECT_EQ(read_text(config), previous);
    EXPECT_EQ(names_in(small), (std::vector<std::string>{"config.ini", "filler"}));
}

}  // namespace
}  // namespace veltora::reliability
