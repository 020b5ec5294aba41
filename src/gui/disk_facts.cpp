/*
 * Answers a DiskQuestion by looking at the file system. observe_disk fills one DiskFacts, and a
 * part that was not asked keeps its empty default. The path panel's two lines come from probe,
 * which tries several spellings of the typed path, while the explorer's listing comes from
 * list_folder, which marks the folder and its sub-folders with marker_of. The functions share no
 * state and work from their arguments alone.
 */
#include "gui/disk_facts.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <system_error>

#include "config/viewer_config.hpp"
#include "gui/path_settings.hpp"
#include "parsers/fir/receipt_text.hpp"
#include "platform/utf8_path.hpp"

namespace veltora::gui {

namespace {

namespace fs = std::filesystem;

struct Probe {
    bool directory_found = false;
    bool marker_found = false;
};

// The typed path p and p one level up ("../p"); the marker file under either, in both letter cases.
Probe probe(const std::string& typed, std::string_view upper_name, std::string_view lower_name) {
    const fs::path p = path_from_input(typed);
    // Joining ".." with an absolute path gives that path unchanged, so the second place differs
    // only for relative input: "date/WOC" is also looked for as "../date/WOC".
    const fs::path up = fs::path("..") / p;
    const std::array<fs::path, 4> markers{p / upper_name, up / upper_name, p / lower_name, up / lower_name};
    Probe result;
    result.directory_found = path_exists(p) || path_exists(up);
    result.marker_found = std::ranges::any_of(markers, [](const fs::path& marker) { return path_exists(marker); });
    return result;
}

}  // namespace

std::string woc_validation_line(const std::string& woc_input) {
    const Probe found = probe(woc_input, "BAZA.WOK", "baza.wok");
    // The marker is tested before the directory, since both flags are normally set when the file
    // exists; the other order would report the file as missing.
    if (found.marker_found) return "✓ Cale WOC validă: fișierul BAZA.WOK a fost identificat pe disc";
    if (found.directory_found) return "⚠ Directorul WOC există, dar lipsește BAZA.WOK";
    return "✗ Calea către directorul WOC nu a fost găsită";
}

std::string fir_validation_line(const std::string& fir_input) {
    const Probe found = probe(fir_input, "chitanta.xml", "CHITANTA.XML");
    if (found.marker_found) return "✓ Cale FIR validă: fișierul chitanta.xml a fost identificat pe disc";
    if (found.directory_found) return "⚠ Directorul FIR există, dar lipsește chitanta.xml";
    return "✗ Calea către directorul FIR nu a fost găsită";
}

FolderMarker marker_of(const fs::path& dir) {
    if (path_exists(dir / "BAZA.WOK") || path_exists(dir / "baza.wok")) return FolderMarker::Members;
    if (path_exists(dir / "chitanta.xml") || path_exists(dir / "CHITANTA.XML")) return FolderMarker::Template;
    return FolderMarker::None;
}

std::vector<fs::path> sub_folders(const fs::path& dir) {
    std::vector<fs::path> folders;
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) return {};
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) return {};
        // An entry whose kind cannot be read has its own error code, so it is skipped and does not
        // end the listing. Links to directories are followed and count as folders.
        std::error_code kind_ec;
        if (it->is_directory(kind_ec)) folders.push_back(it->path());
    }
    // A failed increment turns the iterator into the end iterator, so the loop stops without
    // reaching its own check; here the partial list is dropped.
    if (ec) return {};
    // std::string compares as unsigned chars: UTF-8 code units, so upper case sorts before lower case.
    std::ranges::sort(folders, {}, [](const fs::path& p) { return platform::utf8_from_path(p.filename()); });
    return folders;
}

ExplorerListing list_folder(const fs::path& dir) {
    ExplorerListing listing;
    listing.dir = dir;
    listing.marker = marker_of(dir);
    for (fs::path& folder : sub_folders(dir)) {
        // The marker is read before the next line moves the path away.
        const FolderMarker marker = marker_of(folder);
        listing.folders.push_back(ExplorerFolder{std::move(folder), marker});
    }
    return listing;
}

DiskFacts observe_disk(const DiskQuestion& question) {
    DiskFacts facts;
    facts.shown_fir_dir = resolve_fir_dir(ViewerConfig{.woc_dir = {}, .fir_dir = question.configured_fir_dir});
    if (question.typed_paths) {
        facts.woc_check = woc_validation_line(question.typed_paths->first);
        facts.fir_check = fir_validation_line(question.typed_paths->second);
    }
    // The preview reads chitanta.xml, so only while it is shown.
    if (question.preview_fir_dir)
        facts.receipt_preview = render_receipt_text(*question.preview_fir_dir, sample_receipt_inputs());
    if (question.explorer_dir) facts.explorer_listing = list_folder(*question.explorer_dir);
    return facts;
}

}  // namespace veltora::gui
