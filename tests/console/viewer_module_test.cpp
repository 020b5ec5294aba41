// The executable without Qt, and what it does when its viewer module is missing, is not a
// library or is of another build: the viewer falls back to the console with the reason, a PDF
// output fails with the reason and status 1 and writes nothing, and nothing crashes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "console/console_archive.hpp"
#include "reliability/process_run.hpp"
#include "support/temp_folder.hpp"

namespace veltora::console {
namespace {

namespace fs = std::filesystem;
using namespace console_test;

// Every library the loader would map for the executable, its dependencies' dependencies included.
TEST(ViewerModuleTest, ConsoleExecutableLoadsNoQtLibrary) {
    const std::string libraries = reliability::command_output(std::string("ldd '") + VELTORA_BINARY + "'");
    ASSERT_NE(libraries.find("libc.so"), std::string::npos) << "ldd did not list the executable: " << libraries;
    EXPECT_EQ(libraries.find("libQt"), std::string::npos) << libraries;
    const std::string needed = reliability::command_output(std::string("readelf -d '") + VELTORA_BINARY + "'");
    ASSERT_NE(needed.find("(NEEDED)"), std::string::npos) << needed;
    EXPECT_EQ(needed.find("libQt"), std::string::npos) << needed;
}

#ifdef VELTORA_STALE_MODULE
struct BrokenModule {
    std::string name;
    std::string reason;  // what the notice says after the module's path
    void (*place)(const fs::path& module);
};

TEST(ViewerModuleTest, BrokenModuleLeavesTheConsoleWithTheReason) {
    const BrokenModule cases[] = {
        {"missing", " nu a putut fi încărcat: ", [](const fs::path&) {}},
        {"not a library", " nu a putut fi încărcat: ",
         [](const fs::path& module) { reliability::write_text(module, "not a shared object\n"); }},
        {"another build", " este al altei versiuni a programului",
         [](const fs::path& module) { fs::copy_file(VELTORA_STALE_MODULE, module); }},
    };
    // A copy of the executable in a folder of its own: the module is looked for beside it.
    const test_support::TempFolder bin("veltora-bin");
    const fs::path program = bin.path() / "veltora-legacy-viewer";
    fs::copy_file(VELTORA_BINARY, program);
    const fs::path module = bin.path() / "veltora-viewer.so";
    fx::FixtureArchive archive;
    write_standard_archive(archive);
    const test_support::TempFolder out("veltora-out");

    for (const BrokenModule& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(module);
        c.place(module);
        const std::string named = "modulul vizualizatorului " + module.string() + c.reason;

        const auto pdf = reliability::run_process(
            {.argv = {program.string(), "--statement", "0", "--out", (out.path() / "extras.pdf").string()},
             .cwd = archive.root()});
        EXPECT_EQ(pdf.exit_status, 1) << pdf.describe();
        EXPECT_EQ(pdf.err.rfind("Eroare: extrasul PDF nu poate fi desenat: " + named, 0), 0u) << pdf.err;
        EXPECT_FALSE(fs::exists(out.path() / "extras.pdf"));

        // No option: the viewer is asked for, and the console takes over with the same archive.
        const auto viewer =
            reliability::run_process({.argv = {program.string()}, .cwd = archive.root(), .stdin_text = "quit\n"});
        EXPECT_EQ(viewer.exit_status, 0) << viewer.describe();
        EXPECT_EQ(viewer.err.rfind("Avertisment: Eroare la inițializarea GUI nativ (" + named, 0), 0u) << viewer.err;
        EXPECT_NE(viewer.err.find("). Se comută automat pe modul CLI.\n"), std::string::npos) << viewer.err;
        EXPECT_TRUE(viewer.out.ends_with("Ieșire din utilitarul de vizualizare.\n")) << viewer.out;
    }
}
#endif

}  // namespace
}  // namespace veltora::console
