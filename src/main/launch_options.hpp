#pragma once
// What the command line asked for, and the console's state for the whole run.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "config/viewer_config.hpp"
#include "localization/language.hpp"

namespace veltora::console {

struct LaunchOptions {
    bool gui = false;
    bool cli = false;
    bool interactive = false;
    std::optional<std::filesystem::path> config_path;
    std::optional<std::filesystem::path> woc_dir;
    std::optional<std::filesystem::path> fir_dir;
    std::optional<std::string> search;
    std::optional<std::uint64_t> member;
    bool accounts = false;
    std::optional<std::string> vouchers;
    std::optional<std::string> ledger;
    Language language = Language::Romanian;
    bool help = false;                       // "-h"/"--help" met: print the help text and stop
    std::optional<std::string> statement;    // a member index as --member takes it, or "all"
    std::optional<std::string> period_from;  // dd.mm.yyyy
    std::optional<std::string> period_to;
    std::optional<std::filesystem::path> out;  // the file, or the folder for "all"
    bool force = false;                        // an existing target may be replaced
    std::optional<std::string> format;         // pdf, xlsx or csv, for "all" (default pdf)
    char csv_separator = ';';
    std::optional<std::filesystem::path> verify;
    bool audit = false;                              // --audit: the archive's consistency checks
    std::optional<std::filesystem::path> export_db;  // --export-db: the whole archive as one SQLite file
    std::optional<std::string> cnp;                  // --cnp full|masked, as given (checked where it is used)

    bool one_shot() const {
        return search || member || accounts || vouchers || ledger || statement || verify || audit || export_db;
    }
};

}  // namespace veltora::console

namespace veltora {
struct Statement;
}  // namespace veltora

namespace veltora::console {

// Draws a member statement as PDF bytes, or says why it cannot (Romanian). Passed in like the
// viewer: only the executable with the Qt side links a drawing.
using StatementPdfRenderer = std::function<std::expected<std::string, std::string>(const Statement&)>;

// Keeps what PDF drawing needs (the toolkit's application object, made on the calling thread)
// while it is held, so a batch draws its PDFs on several threads at once.
using PdfDrawingHold = std::function<std::shared_ptr<void>()>;

// Runs the desktop viewer until its window closes, or says why it could not start. Passed in
// rather than called directly so the console builds and tests without a viewer linked in.
using ViewerRunner = std::function<std::expected<void, std::string>(const ViewerSession&)>;

struct ConsoleState {
    ViewerConfig config;
    std::filesystem::path config_path;
    std::filesystem::path woc_dir;  // resolved once at start; "dir" replaces it
    Language language = Language::Romanian;
    LanguageResources strings;
    ViewerRunner run_viewer;          // the "gui" command; set by the entry
    StatementPdfRenderer render_pdf;  // empty: this binary cannot write PDF statements
    PdfDrawingHold hold_pdf_drawing;  // empty: PDFs are drawn one at a time, on this thread
};

}  // namespace veltora::console
