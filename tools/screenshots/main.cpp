// veltora-screenshots --sample DIR --out DIR [--size WIDTHxHEIGHT]
// Opens the viewer offscreen on a sample archive (working directory DIR, as the README's run
// does), and writes one PNG per mode, per member detail tab and for the path panel, the folder
// explorer, the help page and the audit's summary sorted by debit, for the documentation. The window has its usual
// 1024x768 unless --size asks for another (to see what a wider screen shows).
#include <fmt/format.h>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>
#include <utility>

#include "gui/app_state.hpp"
#include "gui/effect_runner.hpp"
#include "gui/qt/qt_text.hpp"
#include "gui/qt/viewer_window.hpp"
#include "gui/startup.hpp"
#include "gui/views/view.hpp"

namespace {

namespace fs = std::filesystem;
using namespace veltora::gui;

constexpr const char* kUsage = "usage: veltora-screenshots --sample DIR --out DIR [--size WIDTHxHEIGHT]\n";

constexpr std::pair<ViewMode, const char*> kModes[] = {
    {ViewMode::Members, "members"},
    {ViewMode::Receipts, "receipts"},
    {ViewMode::AccountSheets, "account-sheets"},
    {ViewMode::AccountsGuarantors, "accounts-guarantors"},
    {ViewMode::Templates, "templates"},
    {ViewMode::Audit, "audit"},
};

constexpr std::pair<DetailTab, const char*> kTabs[] = {
    {DetailTab::Summary, "summary"},
    {DetailTab::FundDeposits, "fund-deposits"},
    {DetailTab::AidsReceived, "aids-received"},
    {DetailTab::CashFlows, "cash-flows"},
    {DetailTab::MemberReceipts, "member-receipts"},
    {DetailTab::LoansGuarantors, "loans-guarantors"},
    {DetailTab::LedgerJournal, "ledger-journal"},
};

// The audit's eighth check, the summary by key, and its "Debit / Depuneri" column.
constexpr std::size_t kSummaryCheck = 7;
constexpr std::size_t kSummaryDebitColumn = 3;

// Keeps a reference to the window, not a copy, so the window must outlive it.
class Photographer {
public:
    Photographer(qt::ViewerWindow& window, fs::path out) : window_(window), out_(std::move(out)) {}

    // Drains the Qt event queue after the dispatch, so that updates the message has queued are
    // handled before a picture is taken.
    void go(const ViewerMessage& message) {
        window_.dispatch(message);
        QApplication::processEvents();
    }

    // Applies the message first, then grabs the window as it stands. A failed save is reported and
    // returned as false rather than ending the run.
    bool shoot(const ViewerMessage& message, const std::string& name) {
        go(message);
        const fs::path file = out_ / (name + ".png");
        if (!window_.grab().save(qt::to_qstring(file.string()), "PNG")) {
            fmt::print(stderr, "veltora-screenshots: cannot write {}\n", file.string());
            return false;
        }
        fmt::print("{}\n", file.string());
        return true;
    }

private:
    qt::ViewerWindow& window_;
    fs::path out_;
};

// Returns 2 for main to pass on, which keeps a bad command line apart from the 1 that means a
// picture could not be written.
int usage_error(std::string_view problem) {
    fmt::print(stderr, "veltora-screenshots: {}\n{}", problem, kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path sample;
    fs::path out;
    int width = qt::window_width;  // logical pixels
    int height = qt::window_height;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            fmt::print("{}", kUsage);
            return 0;
        }
        if (i + 1 >= argc) return usage_error(fmt::format("{} needs a value", arg));
        const std::string_view value = argv[++i];
        if (arg == "--sample") {
            sample = value;
        } else if (arg == "--out") {
            out = value;
        } else if (arg == "--size") {
            char separator = 0;
            char rest = 0;
            if (std::sscanf(std::string(value).c_str(), "%d%c%d%c", &width, &separator, &height, &rest) != 3 ||
                separator != 'x' || width <= 0 || height <= 0) {
                return usage_error(fmt::format("--size wants WIDTHxHEIGHT, not '{}'", value));
            }
        } else {
            return usage_error(fmt::format("unknown option '{}'", arg));
        }
    }
    if (sample.empty() || out.empty()) return usage_error("--sample and --out are required");

    std::error_code error;
    out = fs::absolute(out, error);
    if (!error) fs::create_directories(out, error);
    if (error) return usage_error(fmt::format("cannot create {}: {}", out.string(), error.message()));
    fs::current_path(sample, error);
    if (error) return usage_error(fmt::format("cannot enter {}: {}", sample.string(), error.message()));

    // Always offscreen: the pictures must not depend on a desktop being there.
    static char program[] = "veltora-screenshots";
    static char platform_flag[] = "-platform";
    static char platform[] = "offscreen";
    static char* arguments[] = {program, platform_flag, platform, nullptr};
    int argument_count = 3;
    QApplication application(argument_count, arguments);

    auto app = std::make_shared<ViewerApp>(start_viewer_app());
    qt::ViewerWindow window(qt::ViewerProgram{
        .update =
            [app](const ViewerMessage& message) {
                std::vector<OpenFolderDialog> dialogs;
                if (auto dialog = update_now(*app, message)) dialogs.push_back(std::move(*dialog));
                return dialogs;
            },
        .view = [app] { return view(*app); },
        .menus = [app] { return menu_bar_view(*app); },
    });
    window.resize(width, height);
    window.show();
    QApplication::processEvents();

    Photographer photographer(window, out);
    bool written = true;
    for (const auto& [mode, name] : kModes) {
        written = photographer.shoot(msg::ModeSelected{mode}, fmt::format("mode-{}", name)) && written;
    }
    photographer.go(msg::ModeSelected{ViewMode::Members});
    for (const auto& [tab, name] : kTabs) {
        written = photographer.shoot(msg::DetailTabSelected{tab}, fmt::format("member-tab-{}", name)) && written;
    }
    photographer.go(msg::DetailTabSelected{DetailTab::Summary});
    written = photographer.shoot(msg::OpenPathPanel{}, "path-panel") && written;
    photographer.go(msg::OpenExplorer{PathTarget::Woc});
    // The sample's year folders, rather than the month folder the WOC path names, which has none.
    written = photographer.shoot(msg::ExplorerNavigate{"woc"}, "folder-explorer") && written;
    photographer.go(msg::CloseExplorer{});
    photographer.go(msg::ClosePathPanel{});
    written = photographer.shoot(msg::HelpToggled{}, "help") && written;
    photographer.go(msg::HelpToggled{});
    // The summary by key, biggest debit first: the check with the most rows, sorted as an auditor
    // looks at it first.
    photographer.go(msg::ModeSelected{ViewMode::Audit});
    photographer.go(msg::AuditCheckSelected{kSummaryCheck});
    photographer.go(msg::TableSortClicked{TableId::AuditSummary, kSummaryDebitColumn});
    written = photographer.shoot(msg::TableSortClicked{TableId::AuditSummary, kSummaryDebitColumn},
                                 "mode-audit-summary-sorted") &&
              written;
    return written ? 0 : 1;
}
