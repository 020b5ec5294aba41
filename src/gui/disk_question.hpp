#pragma once
// What the viewer asks of the disk to draw the path panel, the folder explorer and the receipt
// preview, and what the disk answers: plain copies, so the looking runs on any thread.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <utility>

namespace veltora::gui {

// What a folder holds that the explorer and the path checks look for. BAZA.WOK wins over
// chitanta.xml when a folder holds both.
enum class FolderMarker : std::uint8_t { None, Members, Template };

struct ExplorerFolder {
    std::filesystem::path path;
    FolderMarker marker = FolderMarker::None;
    bool operator==(const ExplorerFolder&) const = default;
};

// The explorer's folder as it was last looked at.
struct ExplorerListing {
    std::filesystem::path dir;
    FolderMarker marker = FolderMarker::None;
    std::vector<ExplorerFolder> folders;  // sorted by name in code-unit order; empty when unreadable
    bool operator==(const ExplorerListing&) const = default;
};

// The parts of the state the disk facts depend on; a part not shown is left empty, so that
// changing it asks nothing.
struct DiskQuestion {
    std::filesystem::path configured_fir_dir;  // resolved for the footer
    // The path panel's WOC and FIR fields as typed, while the panel is open.
    std::optional<std::pair<std::string, std::string>> typed_paths;
    std::optional<std::filesystem::path> preview_fir_dir;  // the loaded FIR directory, in the templates mode
    std::optional<std::filesystem::path> explorer_dir;     // while the explorer is open
    bool operator==(const DiskQuestion&) const = default;
};

// The answer, kept whole as the state's `disk`; a part not asked is empty.
struct DiskFacts {
    std::filesystem::path shown_fir_dir;  // the configured FIR directory, resolved
    std::string woc_check;                // the validation lines of the panel's fields
    std::string fir_check;
    std::string receipt_preview;       // from the loaded FIR directory
    ExplorerListing explorer_listing;  // of the explorer's folder
};

}  // namespace veltora::gui
