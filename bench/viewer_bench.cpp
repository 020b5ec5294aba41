// viewer_bench --sample DIR [--runs N]
//
// The desktop viewer on the large sample, in one process, offscreen (QT_QPA_PLATFORM=offscreen):
// the real start-up, the real window running the program the viewer runs (its file work on the
// window's job pool, the allocator set as run_viewer sets it), and the operator's usual actions
// sent as the messages its widgets send.
//
// A message keeps the UI thread busy twice: at once (update's immediate part, view, reconciling
// into widgets, then the posted layout and paint events), and again for each finished job whose
// result is applied (the same redraw after it). A step's figure is the longest of these busy
// periods; after each step the script waits until no job is left, so every result is applied
// and timed. The script runs N times and ends where it started; each figure is a median over the
// runs.
//
// Prints, for bench/run-bench:
//   median busiest_message_ms <ms>  the slowest step of the interactive script
//   median long_tables_ms <ms>      the slowest of the 3,000-row tab (opened, sorted), 1,000-line
//                                   sheet and whole-sheet steps
//   median card_settled_ms <ms>     the slowest step from asking for a card to its figures shown
//   median peak_rss_mb <MB>         this process's peak resident memory (getrusage)
//   median peak_rss_before_whole_sheet_mb <MB>  the same, before the first search of every line
// and before them one line per step: its figure, the message's own busy time with its update and
// view parts (the rest is the Qt host), the longest applied result, and how long until the last
// result was shown.
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "bench_sample.hpp"
#include "encoding/unicode.hpp"
#include "gui/app_state.hpp"
#include "gui/async_viewer.hpp"
#include "gui/qt/async_program.hpp"
#include "gui/qt/viewer_window.hpp"
#include "gui/startup.hpp"
#include "parsers/ledger_line.hpp"
#include "parsers/record_walk.hpp"

namespace veltora::bench {
namespace {

using gui::ViewerApp;
using gui::ViewerMessage;
namespace msg = gui::msg;

SampleLayout g_sample;

// Rows of the long-table steps.
constexpr std::size_t kDetailRows = 3000;

enum class Group { Interactive, LongTables };

struct Step {
    Group group;
    std::string label;
    // Changes the state the way a finished long operation would have; runs untimed, before the
    // message. Only the long-table steps need one (no sample member has 3,000 journal lines).
    std::function<void(ViewerApp&)> prepare;
    ViewerMessage message;
};

double elapsed_ms(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// Everything the message left for the event loop: layout requests, the paints they cause, and
// the widgets the host gave up (deleteLater, which no running event loop deletes here unless
// asked to, since the script drives the window from outside exec()).
void finish_redraw() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Stands between the viewer and the window's effect pool: counts the file effects, so the script
// knows when every answer is applied, and notes when the UI thread starts applying one.
class CountedJobs final : public gui::EffectExecutor {
public:
    void attach(gui::EffectExecutor& pool) { pool_ = &pool; }

    void submit(gui::EffectWork work) override {
        ++submitted_;
        pool_->submit([this, work = std::move(work)]() -> gui::EffectDelivery {
            gui::EffectDelivery finish = work();         // on a worker thread
            return [this, finish = std::move(finish)] {  // on the UI thread
                ++applied_;
                applying_since_ = std::chrono::steady_clock::now();
                return finish();
            };
        });
    }

    // A progress report of a running job: its redraw is timed like a result's.
    void post(gui::EffectDelivery delivery) override {
        pool_->post([this, delivery = std::move(delivery)] {
            applying_since_ = std::chrono::steady_clock::now();
            return delivery();
        });
    }

    bool idle() const { return applied_ == submitted_; }
    // When the result applied since the last call started; nothing if none was.
    std::optional<std::chrono::steady_clock::time_point> take_applying() { return std::exchange(applying_since_, {}); }

private:
    gui::EffectExecutor* pool_ = nullptr;
    std::uint64_t submitted_ = 0;  // both only on the UI thread
    std::uint64_t applied_ = 0;
    std::optional<std::chrono::steady_clock::time_point> applying_since_;
};

// Time spent in the program's update (its immediate part) and view since the last reset.
struct Phases {
    double update_ms = 0;
    double view_ms = 0;
};

// The busy periods of one step, in milliseconds.
struct StepTimes {
    double message_ms = 0;         // the message and its redraw
    Phases message_phases;         // of message_ms; the rest is the Qt host (widgets, layout, paint)
    double longest_result_ms = 0;  // the slowest applied job result and its redraw
    double settled_ms = 0;         // from the message until the last result was shown
    double busiest() const { return std::max(message_ms, longest_result_ms); }
};

StepTimes run_step(gui::qt::ViewerWindow& window, CountedJobs& jobs, Phases& phases, const ViewerMessage& message) {
    StepTimes times;
    jobs.take_applying();  // a result applied within an earlier redraw was timed there
    phases = {};
    const auto t0 = std::chrono::steady_clock::now();
    window.dispatch(message);
    finish_redraw();
    times.message_ms = elapsed_ms(t0);
    times.message_phases = phases;
    while (!jobs.idle()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (const auto since = jobs.take_applying()) {
            finish_redraw();
            times.longest_result_ms = std::max(times.longest_result_ms, elapsed_ms(*since));
        }
    }
    times.settled_ms = elapsed_ms(t0);
    return times;
}

using MessageOf = std::function<ViewerMessage(std::string)>;

void keystroke(std::vector<Step>& steps, std::string_view what, std::string shown, const MessageOf& message) {
    steps.push_back({Group::Interactive, std::string(what) + " '" + shown + "'", {}, message(shown)});
}

// A typist's keystrokes: one message per character typed, each with the text so far.
void type_text(std::vector<Step>& steps, std::string_view what, std::string_view text, const MessageOf& message) {
    const std::size_t length = unicode::char_count(text);
    for (std::size_t n = 1; n <= length; ++n) keystroke(steps, what, unicode::first_chars(text, n), message);
}

// Backspace until the input is empty.
void erase_text(std::vector<Step>& steps, std::string_view what, std::string_view text, const MessageOf& message) {
    for (std::size_t n = unicode::char_count(text); n-- > 0;) {
        keystroke(steps, what, unicode::first_chars(text, n), message);
    }
}

// The first kDetailRows journal lines of the newest archive folder that has that many.
std::vector<LedgerLine> long_journal(const ViewerApp& app) {
    std::vector<LedgerLine> lines;
    for (const auto& folder : app.dataset.archives.folders) {
        if (!folder.has_journal) continue;
        auto archive = open_archive(archive_file_path(folder.path, kJournalFile), folder.year_label);
        if (!archive || archive->file.record_count() < kDetailRows) continue;
        for_each_readable_record(archive->file, [&](std::uint64_t index, std::span<const std::byte> record) {
            lines.push_back(decode_ledger_line(record, index, archive->year_label));
            return lines.size() < kDetailRows ? WalkStep::Continue : WalkStep::Stop;
        });
        break;
    }
    return lines;
}

std::vector<Step> script(const ViewerApp& start) {
    std::vector<Step> steps;
    const Group I = Group::Interactive;
    const std::size_t members = start.member.filtered.size();

    // Typing in the member search: the start of a surname from the middle of the registry.
    const std::string surname = unicode::first_chars(start.dataset.members[members / 2].name, 7);
    const MessageOf search = [](std::string t) -> ViewerMessage { return msg::MemberSearchChanged{std::move(t)}; };
    type_text(steps, "member search", surname, search);
    erase_text(steps, "member search", surname, search);

    // Selecting members across the list, then the first again.
    for (std::size_t p :
         {std::size_t{1}, std::size_t{5}, std::size_t{17}, std::size_t{42}, std::size_t{99}, std::size_t{0}}) {
        if (p < members) steps.push_back({I, "select member " + std::to_string(p), {}, msg::MemberSelected{p}});
    }

    // The period: every preset, a start date typed and applied, and the default period again.
    const std::pair<const char*, const char*> presets[] = {{"01.01.1990", "31.12.2050"},
                                                           {"01.01.2021", "31.12.2021"},
                                                           {"01.01.2020", "31.12.2020"},
                                                           {"01.01.2019", "31.12.2019"},
                                                           {"01.01.2016", "31.12.2021"}};
    for (const auto& [from, to] : presets) {
        steps.push_back({I, std::string("period preset ") + from + " - " + to, {}, msg::RangePresetSelected{from, to}});
    }
    type_text(steps, "period start", "01.01.2018",
              [](std::string t) -> ViewerMessage { return msg::RangeStartChanged{std::move(t)}; });
    steps.push_back({I, "apply period 01.01.2018 - 31.12.2021", {}, msg::ApplyRange{}});
    steps.push_back({I,
                     "period preset 01.01.2016 - 31.12.2021",
                     {},
                     msg::RangePresetSelected{start.member.range_start_text, start.member.range_end_text}});

    // Typing an account in the account sheets: another account over the selected default one,
    // erased, and the default typed again.
    const MessageOf account = [](std::string t) -> ViewerMessage { return msg::LedgerAccountChanged{std::move(t)}; };
    steps.push_back({I, "account sheets mode", {}, msg::ModeSelected{gui::ViewMode::AccountSheets}});
    type_text(steps, "account", "5311.01", account);
    erase_text(steps, "account", "5311.01", account);
    type_text(steps, "account", start.sheet.account, account);
    steps.push_back({I, "members mode", {}, msg::ModeSelected{gui::ViewMode::Members}});

    // Long tables: a 1,000-line account sheet shown, and a card with 3,000 journal lines and
    // 3,000 documents, its tabs opened one after the other.
    const Group L = Group::LongTables;
    steps.push_back({L, "1,000-line account sheet shown", {}, msg::ModeSelected{gui::ViewMode::AccountSheets}});
    steps.push_back({L, "1,000-line account sheet searched again", {}, msg::SearchAllArchives{}});
    steps.push_back({I, "members mode (from the sheet)", {}, msg::ModeSelected{gui::ViewMode::Members}});
    auto inject_long_card = [](ViewerApp& app) {
        app.member.card.ledger_lines = long_journal(app);
        app.member.card.receipts.assign(app.dataset.vouchers.begin(),
                                        app.dataset.vouchers.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                                           app.dataset.vouchers.size(), kDetailRows)));
    };
    steps.push_back(
        {L, "3,000-row journal tab opened", inject_long_card, msg::DetailTabSelected{gui::DetailTab::LedgerJournal}});
    steps.push_back({L, "3,000-row documents tab opened", {}, msg::DetailTabSelected{gui::DetailTab::MemberReceipts}});
    steps.push_back({L, "3,000-row journal tab again", {}, msg::DetailTabSelected{gui::DetailTab::LedgerJournal}});
    // Sorting the 3,000-row journal by its amounts (a header click), then the other way.
    steps.push_back(
        {L, "3,000-row journal sorted by amount", {}, msg::TableSortClicked{gui::TableId::MemberLedger, 3}});
    steps.push_back({L, "3,000-row journal sort reversed", {}, msg::TableSortClicked{gui::TableId::MemberLedger, 3}});
    steps.push_back({I, "summary tab (from 3,000 rows)", {}, msg::DetailTabSelected{gui::DetailTab::Summary}});
    // The whole answer of the default account over every archive ("Toate liniile"): the search
    // runs on a worker; the figure is the longest UI-thread period while it runs and is shown.
    steps.push_back({L, "whole account sheet shown", {}, msg::ModeSelected{gui::ViewMode::AccountSheets}});
    steps.push_back({L, "whole account sheet (every line)", {}, msg::SearchWholeAccountSheet{}});
    // Its lines sorted by amount (a header click; the order is computed on a worker), then the
    // other way. The sort stays: later runs sort each new answer as it comes.
    steps.push_back(
        {L, "whole account sheet sorted by amount", {}, msg::TableSortClicked{gui::TableId::AccountSheet, 5}});
    steps.push_back({L, "whole account sheet sort reversed", {}, msg::TableSortClicked{gui::TableId::AccountSheet, 5}});
    steps.push_back({L, "account sheet limited again", {}, msg::SearchAllArchives{}});
    steps.push_back({I, "members mode (from the whole sheet)", {}, msg::ModeSelected{gui::ViewMode::Members}});
    // Back to the start: the first member's own card.
    steps.push_back({I, "select member 0", {}, msg::MemberSelected{0}});
    return steps;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int run(int runs) {
    // A settings file of our own: the sample folder is a cache and gets no config.ini.
    const auto config_dir =
        std::filesystem::temp_directory_path() / ("veltora-viewer-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(config_dir);
    struct RemoveDir {
        std::filesystem::path dir;
        ~RemoveDir() { std::filesystem::remove_all(dir); }
    } remove_config{config_dir};

    const auto started = std::chrono::steady_clock::now();
    gui::qt::keep_large_blocks_for_reuse();
    auto app = std::make_shared<ViewerApp>(gui::start_viewer_app(config_dir / "config.ini"));
    CountedJobs jobs;
    Phases phases;
    gui::qt::ViewerProgram program = gui::qt::async_viewer_program(app);
    program.attach = [attach = program.attach, &jobs](gui::EffectExecutor& pool) {
        jobs.attach(pool);
        attach(jobs);
    };
    program.update = [update = program.update, &phases](const ViewerMessage& message) {
        const auto t0 = std::chrono::steady_clock::now();
        auto dialogs = update(message);
        phases.update_ms += elapsed_ms(t0);
        return dialogs;
    };
    program.view = [view = program.view, &phases] {
        const auto t0 = std::chrono::steady_clock::now();
        auto tree = view();
        phases.view_ms += elapsed_ms(t0);
        return tree;
    };
    gui::qt::ViewerWindow window(std::move(program));
    window.show();
    finish_redraw();
    const double startup_ms = elapsed_ms(started);
    if (app->dataset.members.empty()) {
        std::fprintf(stderr, "viewer_bench: no members loaded from %s\n", app->dataset.loaded_woc_dir.c_str());
        return 1;
    }
    std::printf("start-up to first redraw: %.1f ms (%zu members, %zu archive folders, %zu sheet lines)\n", startup_ms,
                app->dataset.members.size(), app->dataset.archives.folders.size(), app->sheet.lines.size());

    const std::vector<Step> steps = script(*app);
    std::vector<std::vector<StepTimes>> times(steps.size());
    // Peak memory before the first search of every line: that answer holds every matching line of
    // every archive (millions on thirty years), so it sets the peak of the whole script.
    double peak_before_whole_mb = 0;
    for (int r = 0; r < runs; ++r) {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (r == 0 && std::holds_alternative<msg::SearchWholeAccountSheet>(steps[i].message)) {
                struct rusage before {};
                ::getrusage(RUSAGE_SELF, &before);
                peak_before_whole_mb = static_cast<double>(before.ru_maxrss) / 1024.0;
            }
            if (steps[i].prepare) steps[i].prepare(*app);
            times[i].push_back(run_step(window, jobs, phases, steps[i].message));
            if (std::holds_alternative<msg::SearchWholeAccountSheet>(steps[i].message) && r == 0) {
                std::printf("whole account sheet %s: %zu lines\n", app->sheet.account.c_str(), app->sheet.lines.size());
            }
        }
        struct rusage usage {};
        ::getrusage(RUSAGE_SELF, &usage);
        std::printf("run %d: peak %.1f MB, %lld widgets\n", r + 1, static_cast<double>(usage.ru_maxrss) / 1024.0,
                    static_cast<long long>(window.findChildren<QWidget*>().size()));
    }

    std::map<Group, std::pair<double, std::string>> slowest;
    double card_settled = 0;
    auto median_of = [](const std::vector<StepTimes>& of_runs, auto figure) {
        std::vector<double> values;
        for (const StepTimes& t : of_runs) values.push_back(figure(t));
        return median(std::move(values));
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const double ms = median_of(times[i], [](const StepTimes& t) { return t.busiest(); });
        std::printf("step %-46s %8.1f ms  (message %6.1f: update %5.1f, view %4.1f; result %6.1f; settled %7.1f)\n",
                    steps[i].label.c_str(), ms, median_of(times[i], [](const StepTimes& t) { return t.message_ms; }),
                    median_of(times[i], [](const StepTimes& t) { return t.message_phases.update_ms; }),
                    median_of(times[i], [](const StepTimes& t) { return t.message_phases.view_ms; }),
                    median_of(times[i], [](const StepTimes& t) { return t.longest_result_ms; }),
                    median_of(times[i], [](const StepTimes& t) { return t.settled_ms; }));
        auto& worst = slowest[steps[i].group];
        if (ms > worst.first) worst = {ms, steps[i].label};
        // Click to figures shown: the steps that ask for a new card (a member, a period).
        if (steps[i].label.starts_with("select member") || steps[i].label.starts_with("period preset") ||
            steps[i].label.starts_with("apply period")) {
            card_settled = std::max(card_settled, median_of(times[i], [](const StepTimes& t) { return t.settled_ms; }));
        }
    }
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("slowest interactive step: %s\n", slowest[Group::Interactive].second.c_str());
    std::printf("slowest long-table step: %s\n", slowest[Group::LongTables].second.c_str());
    std::printf("median busiest_message_ms %.3f\n", slowest[Group::Interactive].first);
    std::printf("median long_tables_ms %.3f\n", slowest[Group::LongTables].first);
    std::printf("median card_settled_ms %.3f\n", card_settled);
    std::printf("median peak_rss_mb %.1f\n", static_cast<double>(usage.ru_maxrss) / 1024.0);  // ru_maxrss: KiB
    std::printf("median peak_rss_before_whole_sheet_mb %.1f\n", peak_before_whole_mb);
    return 0;
}

}  // namespace

const SampleLayout& sample() { return g_sample; }

}  // namespace veltora::bench

int main(int argc, char** argv) {
    int runs = 5;
    std::filesystem::path sample;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view arg = argv[i];
        if (arg == "--sample")
            sample = argv[i + 1];
        else if (arg == "--runs")
            runs = std::max(1, std::atoi(argv[i + 1]));
    }
    if (sample.empty()) {
        std::fputs("usage: viewer_bench --sample DIR [--runs N]\n", stderr);
        return 2;
    }
    veltora::bench::g_sample.root = std::filesystem::absolute(sample);
    // The viewer reads its settings and finds woc/2021/07 and FIR relative to the working folder.
    std::filesystem::current_path(veltora::bench::g_sample.root);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    return veltora::bench::run(runs);
}
