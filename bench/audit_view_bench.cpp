// audit_view_bench --sample DIR [--runs N] [--budget MS]
//
// The viewer's "Verificări" mode while an audit runs, offscreen (QT_QPA_PLATFORM=offscreen): the
// real start-up and the real window running the program the viewer runs, the audit on the
// window's job pool. Every message the UI thread handles is timed on its own, from the moment
// update starts on it until the next message starts or its redraw (reconciling the widgets, the
// posted layout and paint events) is done: the operator's clicks, each progress report, the
// report's arrival, and whatever else arrives meanwhile (the disk lane's ticks and answers).
//
// One run of the script: the mode shown (the first run starts the audit there; later runs press
// "Verifică din nou" with the last run's sorted table on screen), the check with the most rows
// selected, its table sorted by an amount column, the sort reversed, sorted by the key, the audit
// run again with that table on screen, another check selected and the long one again. Each step
// waits until every job it started is answered and shown.
//
// Prints one line per message over the budget, then per kind of message its count, median and
// largest time, per step how long until its last answer was shown, and for bench/run-bench:
//   audit_ui median_ms <ms>  p99_ms <ms>  max_ms <ms>  messages <n>  over_budget <n>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gui/app_state.hpp"
#include "gui/async_viewer.hpp"
#include "gui/qt/async_program.hpp"
#include "gui/qt/viewer_window.hpp"
#include "gui/shared/table_contents.hpp"
#include "gui/startup.hpp"

namespace veltora::bench {
namespace {

using gui::ViewerApp;
using gui::ViewerMessage;
namespace msg = gui::msg;
using Clock = std::chrono::steady_clock;

double g_budget_ms = 16.0;  // one frame at 60 Hz; --budget MS lists the messages over another

double ms_since(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// What the message left for the event loop: layout requests, the paints they cause, and the
// widgets the host gave up (deleteLater, which nothing deletes here unless asked to).
void finish_redraw() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// One message handled on the UI thread, milliseconds.
struct Handled {
    std::string label;
    double ms = 0;  // update, view, the host's reconciling, layout and paint
    double update_ms = 0;
    double view_ms = 0;
    double menus_ms = 0;   // the menu bar's tree, built with every redraw
    double redraw_ms = 0;  // the posted layout, paint and deferred deletes
};

// The UI thread's time cut into messages: a message's time runs from its start to the start of the
// next one, or to the end of the redraw that follows it. Idle waiting is never inside.
class Timeline {
public:
    Handled& open(std::string label) {
        close();
        current_ = Handled{std::move(label)};
        since_ = Clock::now();
        return *current_;
    }
    void close() {
        if (!current_) return;
        current_->ms = ms_since(since_);
        handled_.push_back(std::move(*current_));
        current_.reset();
    }
    Handled* current() { return current_ ? &*current_ : nullptr; }
    const std::vector<Handled>& handled() const { return handled_; }

private:
    std::optional<Handled> current_;
    Clock::time_point since_;
    std::vector<Handled> handled_;
};

// What an answer changed in the audit's state: its kind, for the report.
struct AuditMarks {
    const void* report = nullptr;
    const void* order = nullptr;
    std::size_t done = 0;
    std::size_t total = 0;
    explicit AuditMarks(const ViewerApp& app)
        : report(app.audit.report.get()), order(app.audit.order.get()), done(app.audit.done), total(app.audit.total) {}
};

std::string answer_label(const AuditMarks& before, const ViewerApp& app) {
    if (app.audit.report.get() != before.report) return "audit report arrived";
    if (app.audit.done != before.done || app.audit.total != before.total) return "audit progress";
    if (app.audit.order.get() != before.order) return "long table's order arrived";
    return "other answer";
}

// Stands between the viewer and the window's effect pool: counts the file effects, so the script
// knows when every answer is applied, and opens a message on the timeline for each answer and
// progress report as the UI thread starts applying it.
class TimedJobs final : public gui::EffectExecutor {
public:
    TimedJobs(Timeline& timeline, const ViewerApp& app) : timeline_(timeline), app_(app) {}
    void attach(gui::EffectExecutor& pool) { pool_ = &pool; }

    void submit(gui::EffectWork work) override {
        ++submitted_;
        pool_->submit([this, work = std::move(work)]() -> gui::EffectDelivery {
            gui::EffectDelivery finish = work();  // on a worker thread
            return [this, finish = std::move(finish)] {
                ++applied_;
                return timed(finish);
            };
        });
    }
    void post(gui::EffectDelivery delivery) override {
        pool_->post([this, delivery = std::move(delivery)] { return timed(delivery); });
    }

    bool idle() const { return applied_ == submitted_; }

private:
    std::vector<gui::OpenFolderDialog> timed(const gui::EffectDelivery& delivery) {
        const AuditMarks before(app_);
        Handled& handled = timeline_.open("answer");
        const auto t0 = Clock::now();
        auto dialogs = delivery();
        handled.update_ms += ms_since(t0);
        handled.label = answer_label(before, app_);
        return dialogs;
    }

    Timeline& timeline_;
    const ViewerApp& app_;
    gui::EffectExecutor* pool_ = nullptr;
    std::uint64_t submitted_ = 0;  // both only on the UI thread
    std::uint64_t applied_ = 0;
};

struct Step {
    std::string label;
    ViewerMessage message;
};

// The check with the most rows: the one whose table is the longest to draw and to sort.
std::size_t longest_check(const ViewerApp& app) {
    std::size_t best = 0;
    const auto& checks = app.audit.report->checks;
    for (std::size_t i = 1; i < checks.size(); ++i) {
        if (checks[i].findings.size() > checks[best].findings.size()) best = i;
    }
    return best;
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

int run(int runs) {
    // A settings file of our own, so nothing is written into the sample; the viewer finds
    // woc/2021/07 and FIR from the working folder, as on a first start there.
    const auto config_dir =
        std::filesystem::temp_directory_path() / ("veltora-audit-view-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(config_dir);
    struct RemoveDir {
        std::filesystem::path dir;
        ~RemoveDir() { std::filesystem::remove_all(dir); }
    } remove_config{config_dir};

    gui::qt::keep_large_blocks_for_reuse();
    auto app = std::make_shared<ViewerApp>(gui::start_viewer_app(config_dir / "config.ini"));
    Timeline timeline;
    TimedJobs jobs(timeline, *app);
    std::string next_label;  // the script's name for the message it sends next
    gui::qt::ViewerProgram program = gui::qt::async_viewer_program(app);
    program.attach = [attach = program.attach, &jobs](gui::EffectExecutor& pool) {
        jobs.attach(pool);
        attach(jobs);
    };
    program.update = [update = program.update, &timeline, &next_label](const ViewerMessage& message) {
        Handled& handled =
            timeline.open(next_label.empty() ? "window message (disk tick)" : std::exchange(next_label, {}));
        const auto t0 = Clock::now();
        auto dialogs = update(message);
        handled.update_ms += ms_since(t0);
        return dialogs;
    };
    program.menus = [menus = program.menus, &timeline] {
        const auto t0 = Clock::now();
        auto bar = menus();
        if (Handled* handled = timeline.current()) handled->menus_ms += ms_since(t0);
        return bar;
    };
    program.view = [view = program.view, &timeline] {
        const auto t0 = Clock::now();
        auto tree = view();
        if (Handled* handled = timeline.current()) handled->view_ms += ms_since(t0);
        return tree;
    };
    gui::qt::ViewerWindow window(std::move(program));
    window.show();
    finish_redraw();
    if (app->dataset.members.empty() || app->dataset.archives.folders.empty()) {
        std::fprintf(stderr, "audit_view_bench: nothing loaded from %s\n", app->dataset.loaded_woc_dir.c_str());
        return 1;
    }
    std::printf("loaded %zu members, %zu archive folders\n", app->dataset.members.size(),
                app->dataset.archives.folders.size());
    const std::size_t start_up_messages = timeline.handled().size();

    const auto timed_redraw = [&timeline] {
        const auto t0 = Clock::now();
        finish_redraw();
        if (Handled* handled = timeline.current()) handled->redraw_ms += ms_since(t0);
    };
    // Per step of the script: from its message until its last answer was shown (the worker's time
    // included), milliseconds.
    std::map<std::string, std::vector<double>> settled;
    const auto send = [&](const Step& step) {
        const auto t0 = Clock::now();
        next_label = step.label;
        window.dispatch(step.message);
        timed_redraw();
        timeline.close();
        while (!jobs.idle()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            timed_redraw();
            timeline.close();
        }
        settled[step.label].push_back(ms_since(t0));
    };
    for (int r = 0; r < runs; ++r) {
        if (r == 0) {
            send({"Verificări shown (the audit starts)", msg::ModeSelected{gui::ViewMode::Audit}});
        } else {
            send({"Verifică din nou", msg::RunAudit{}});
        }
        if (!app->audit.report || app->audit.report->checks.empty()) {
            std::fprintf(stderr, "audit_view_bench: the audit gave no report\n");
            return 1;
        }
        const std::size_t longest = longest_check(*app);
        const std::size_t rows = app->audit.report->checks[longest].findings.size();
        send({"check selected (" + std::to_string(rows) + " rows)", msg::AuditCheckSelected{longest}});
        const gui::TableId table = gui::audit_table_id(*app);
        send({"sorted by amount", msg::TableSortClicked{table, 3}});
        send({"sort by amount reversed", msg::TableSortClicked{table, 3}});
        send({"sorted by key", msg::TableSortClicked{table, 1}});
        send({"Verifică din nou (sorted table shown)", msg::RunAudit{}});
        send({"another check selected", msg::AuditCheckSelected{longest == 0 ? 1u : 0u}});
        send({"check selected again (" + std::to_string(rows) + " rows, sorted)", msg::AuditCheckSelected{longest}});
        struct rusage usage {};
        ::getrusage(RUSAGE_SELF, &usage);
        std::printf("run %d: %zu messages so far, peak %.1f MB\n", r + 1, timeline.handled().size() - start_up_messages,
                    static_cast<double>(usage.ru_maxrss) / 1024.0);
    }

    const std::vector<Handled> handled(timeline.handled().begin() + static_cast<std::ptrdiff_t>(start_up_messages),
                                       timeline.handled().end());
    if (handled.empty()) return 1;
    std::vector<double> all;
    std::map<std::string, std::vector<double>> by_label;
    std::size_t over = 0;
    for (const Handled& h : handled) {
        all.push_back(h.ms);
        by_label[h.label].push_back(h.ms);
        if (h.ms > g_budget_ms) {
            ++over;
            std::printf(
                "over %.0f ms: %-46s %7.1f ms (update %6.1f, view %5.1f, menus %4.1f, widgets %5.1f, "
                "layout and paint %5.1f)\n",
                g_budget_ms, h.label.c_str(), h.ms, h.update_ms, h.view_ms, h.menus_ms,
                h.ms - h.update_ms - h.view_ms - h.menus_ms - h.redraw_ms, h.redraw_ms);
        }
    }
    for (const auto& [label, times] : by_label) {
        std::printf("message %-46s count %5zu  median %7.2f ms  max %7.2f ms\n", label.c_str(), times.size(),
                    percentile(times, 0.5), percentile(times, 1.0));
    }
    for (const auto& [label, times] : settled) {
        std::printf("step %-49s settled: median %7.1f ms  max %7.1f ms\n", label.c_str(), percentile(times, 0.5),
                    percentile(times, 1.0));
    }
    std::printf("audit_ui median_ms %.2f p99_ms %.2f max_ms %.2f messages %zu over_budget %zu\n", percentile(all, 0.5),
                percentile(all, 0.99), percentile(all, 1.0), all.size(), over);
    return 0;
}

}  // namespace
}  // namespace veltora::bench

int main(int argc, char** argv) {
    int runs = 3;
    std::filesystem::path sample;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view arg = argv[i];
        if (arg == "--sample")
            sample = argv[i + 1];
        else if (arg == "--runs")
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (arg == "--budget")
            veltora::bench::g_budget_ms = std::atof(argv[i + 1]);
    }
    if (sample.empty()) {
        std::fputs("usage: audit_view_bench --sample DIR [--runs N] [--budget MS]\n", stderr);
        return 2;
    }
    // The viewer reads its settings and finds woc/2021/07 and FIR relative to the working folder.
    std::filesystem::current_path(std::filesystem::absolute(sample));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    return veltora::bench::run(runs);
}
