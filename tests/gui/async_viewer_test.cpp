// The viewer's effects run deferred (AsyncViewer) against the synchronous runner (update_now):
// the same messages, with the file effects answered in many orders, must leave the same state.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <deque>
#include <expected>
#include <filesystem>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "gui/async_viewer.hpp"
#include "gui/effect_runner.hpp"
#include "gui/element_query.hpp"
#include "gui/startup.hpp"
#include "gui/views/view.hpp"
#include "state_summary.hpp"
#include "viewer_fixture.hpp"

namespace veltora::gui {
namespace {

using namespace veltora::gui::testing;
using Messages = std::vector<ViewerMessage>;
using Dialogs = std::vector<OpenFolderDialog>;

// Effects run only when the test says so, in any order; an effect's work and the delivery it
// returns may also be separated by other steps, as with a worker done while the UI thread is busy.
class SteppedJobs : public EffectExecutor {
public:
    void submit(EffectWork work) override { waiting_.push_back(std::move(work)); }
    // Progress reports wait, like finished work, until the test delivers them.
    void post(EffectDelivery delivery) override { posted_.push_back(std::move(delivery)); }
    std::size_t posted() const { return posted_.size(); }
    Dialogs deliver_posted() {
        Dialogs dialogs;
        for (EffectDelivery& report : std::exchange(posted_, {})) append_to(dialogs, report());
        return dialogs;
    }

    std::size_t waiting() const { return waiting_.size(); }
    std::size_t ready() const { return ready_.size(); }

    // Does the work of waiting job `index` now; its finish waits for apply().
    void run(std::size_t index) {
        ready_.push_back(waiting_[index]());
        waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(index));
    }
    Dialogs apply(std::size_t index) {
        EffectDelivery finish = std::move(ready_[index]);
        ready_.erase(ready_.begin() + static_cast<std::ptrdiff_t>(index));
        return finish();
    }
    Dialogs finish(std::size_t index) {
        run(index);
        return apply(ready_.size() - 1);
    }

private:
    std::vector<EffectWork> waiting_;
    std::vector<EffectDelivery> ready_;
    std::vector<EffectDelivery> posted_;

    static void append_to(Dialogs& to, Dialogs more) { to.insert(to.end(), more.begin(), more.end()); }
};

void append(Dialogs& to, Dialogs more) { to.insert(to.end(), more.begin(), more.end()); }

// ---- the same messages, synchronous and deferred ----------------------------------------------

enum class Schedule {
    OldestFirst,          // every job after the last message, in the order asked
    NewestFirst,          // every job after the last message, the newest first
    WorkAtOnceApplyLate,  // work done as soon as asked, results applied newest first at the end
    Shuffled1,            // random jobs finished between messages, the rest in random order
    Shuffled2,
    Shuffled3,
};

struct Sequence {
    const char* name;
    Messages messages;
};

// Built one alternative at a time: a braced list of a 31-way variant takes the compiler gigabytes.
template <class... Message>
Messages messages(Message... each_message) {
    Messages out;
    (out.emplace_back(std::in_place_type<Message>, std::move(each_message)), ...);
    return out;
}

const std::vector<Sequence>& sequences() {
    using namespace msg;
    static const std::vector<Sequence> all = {
        {"TypingASurname", messages(MemberSearchChanged{"p"}, MemberSearchChanged{"po"}, MemberSearchChanged{"pop"})},
        {"SelectingThenANewPeriod",
         messages(MemberSelected{2}, RangePresetSelected{"01.01.1990", "31.12.2050"}, MemberSelected{0},
                  RangeStartChanged{"01.01.2021"}, ApplyRange{}, MemberSelected{1})},
        {"PeriodBeforeTheSelectionFinishes",
         messages(MemberSelected{1}, RangePresetSelected{"01.01.1990", "31.12.2050"}, ApplyRange{})},
        {"SearchClearsTheSelectionWhileACardLoads",
         messages(MemberSelected{1}, MemberSearchChanged{"zzz"}, ApplyRange{}, MemberSelected{0},
                  MemberSearchChanged{""}, MemberSelected{2}, MemberSelected{9})},
        {"TypingAnAccountAndAPartner",
         messages(ModeSelected{ViewMode::AccountSheets}, LedgerAccountChanged{"5"}, LedgerAccountChanged{"53"},
                  LedgerAccountChanged{"5311"}, LedgerPartnerChanged{" pop"}, ArchiveYearSelected{"2020"},
                  ArchiveYearSelected{"Toate"}, SearchAllArchives{}, LedgerAccountChanged{"113.01.01"})},
        {"EveryKindAtOnce", messages(MemberSearchChanged{"ion"}, LedgerAccountChanged{"5311"}, MemberSelected{1},
                                     RangePresetSelected{"01.01.2020", "31.12.2020"}, ReceiptSearchChanged{"r"},
                                     RegistryFilterChanged{"113"}, LedgerPartnerChanged{"ionescu"})},
        {"MessagesDuringAReload",
         messages(MemberSearchChanged{"ion"}, LedgerAccountChanged{"5311"}, OpenPathPanel{},
                  WocPathEdited{"other/2022/01"}, SavePaths{}, MemberSearchChanged{"stan"}, MemberSelected{0},
                  RangePresetSelected{"01.01.1990", "31.12.2050"}, LedgerPartnerChanged{"stan"},
                  ModeSelected{ViewMode::Members}, BrowseWoc{}, ReceiptSearchChanged{"x"})},
        {"TwoReloadsInARow", messages(WocPathEdited{"other/2022/01"}, SavePaths{}, WocPathEdited{"woc/2021/07"},
                                      SavePaths{}, MemberSearchChanged{"pop"}, MemberSelected{0}, BrowseFir{})},
        {"ReloadOfAFolderWithoutMembers",
         messages(MemberSelected{1}, WocPathEdited{"empty-woc"}, SavePaths{}, MemberSearchChanged{"x"}, ApplyRange{})},
        {"SaveThatDoesNotReload", messages(MemberSelected{2}, WocPathEdited{"missing"}, SavePaths{}, ApplyRange{})},
    };
    return all;
}

struct Outcome {
    std::string state;
    Dialogs dialogs;
};

Outcome run_synchronously(ViewerApp& app, const Messages& messages) {
    Dialogs dialogs;
    for (const auto& message : messages) {
        if (auto dialog = update_now(app, message)) dialogs.push_back(*dialog);
    }
    return {summary(app), dialogs};
}

Outcome run_deferred(ViewerApp& app, const Messages& messages, Schedule schedule) {
    SteppedJobs jobs;
    AsyncViewer viewer(app, jobs);
    std::mt19937 random(static_cast<std::uint32_t>(schedule));
    auto any = [&random](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    };
    const bool shuffled = schedule >= Schedule::Shuffled1;

    Dialogs dialogs;
    for (const auto& message : messages) {
        append(dialogs, viewer.update(message));
        if (schedule == Schedule::WorkAtOnceApplyLate) {
            while (jobs.waiting() > 0) jobs.run(0);
        }
        for (int n = shuffled ? static_cast<int>(random() % 3) : 0; n > 0 && jobs.waiting() > 0; --n) {
            append(dialogs, jobs.finish(any(jobs.waiting())));
        }
    }
    while (jobs.waiting() > 0 || jobs.ready() > 0) {
        if (jobs.ready() > 0) {
            append(dialogs, jobs.apply(jobs.ready() - 1));
            if (schedule == Schedule::WorkAtOnceApplyLate) {
                while (jobs.waiting() > 0) jobs.run(0);
            }
            continue;
        }
        switch (schedule) {
            case Schedule::OldestFirst: append(dialogs, jobs.finish(0)); break;
            case Schedule::NewestFirst: append(dialogs, jobs.finish(jobs.waiting() - 1)); break;
            default: append(dialogs, jobs.finish(any(jobs.waiting()))); break;
        }
    }
    EXPECT_TRUE(viewer.settled());
    EXPECT_FALSE(viewer.holding());
    EXPECT_FALSE(member_detail_loading(app));
    return {summary(app), dialogs};
}

class DeferredWorkTest : public ::testing::TestWithParam<std::tuple<std::size_t, Schedule>> {
protected:
    DeferredWorkTest() : cwd_(archive_.root()) { write_sample_archive(archive_); }

    fx::FixtureArchive archive_;
    WorkingDirectory cwd_;
};

TEST_P(DeferredWorkTest, EndsInTheStateOfTheSynchronousUpdate) {
    const auto& [index, schedule] = GetParam();
    const Messages& messages = sequences()[index].messages;
    // Both start before either runs: saving paths rewrites config.ini.
    ViewerApp synchronous = start_viewer_app();
    ViewerApp asynchronous = start_viewer_app();
    const Outcome expected = run_synchronously(synchronous, messages);
    const Outcome deferred = run_deferred(asynchronous, messages, schedule);
    EXPECT_EQ(deferred.state, expected.state);
    EXPECT_EQ(deferred.dialogs, expected.dialogs);
}

std::string schedule_name(Schedule schedule);
void PrintTo(Schedule schedule, std::ostream* out) { *out << schedule_name(schedule); }

std::string schedule_name(Schedule schedule) {
    switch (schedule) {
        case Schedule::OldestFirst: return "OldestFirst";
        case Schedule::NewestFirst: return "NewestFirst";
        case Schedule::WorkAtOnceApplyLate: return "WorkAtOnceApplyLate";
        case Schedule::Shuffled1: return "Shuffled1";
        case Schedule::Shuffled2: return "Shuffled2";
        case Schedule::Shuffled3: return "Shuffled3";
    }
    return "?";
}

INSTANTIATE_TEST_SUITE_P(MessageSequences, DeferredWorkTest,
                         ::testing::Combine(::testing::Range<std::size_t>(0, sequences().size()),
                                            ::testing::Values(Schedule::OldestFirst, Schedule::NewestFirst,
                                                              Schedule::WorkAtOnceApplyLate, Schedule::Shuffled1,
                                                              Schedule::Shuffled2, Schedule::Shuffled3)),
                         [](const auto& case_info) {
                             return std::string(sequences()[std::get<0>(case_info.param)].name) + "_" +
                                    schedule_name(std::get<1>(case_info.param));
                         });

// ---- superseding, holding and failures ----------------------------------------------------------

class AsyncViewerTest : public ::testing::Test {
protected:
    AsyncViewerTest() : cwd_(archive_.root()) {
        write_sample_archive(archive_);
        app_ = start_viewer_app();
    }

    fx::FixtureArchive archive_;
    WorkingDirectory cwd_;
    ViewerApp app_;
    SteppedJobs jobs_;
};

TEST_F(AsyncViewerTest, TypingShowsTheFirstMatchAtOnceAndOnlyTheNewestCardIsBuilt) {
    std::atomic<int> cards_built = 0;
    FileWork files;
    files.member_detail = [&cards_built](const MemberDetailRequest& request, const WorkControl& control) {
        ++cards_built;
        return load_member_detail(request, control);
    };
    AsyncViewer viewer(app_, jobs_, files);

    for (const char* typed : {"i", "io", "ion", "ione"}) viewer.update(msg::MemberSearchChanged{typed});
    // The list, the selection and the guarantors follow each keystroke; the card waits.
    EXPECT_EQ(app_.member.search, "ione");
    ASSERT_EQ(app_.member.filtered.size(), 1u);
    EXPECT_EQ(filtered_member(app_, 0).name, "IONESCU MARIA");
    EXPECT_EQ(app_.member.selected, 0u);
    EXPECT_EQ(each(app_.member.guarantors, [](const auto& g) { return g.name; }),
              std::vector<std::string>{"MARIN ANA"});
    EXPECT_EQ(app_.member.card.member_name, "POPESCU ION");
    EXPECT_TRUE(member_detail_loading(app_));  // so the view shows none of that card
    EXPECT_FALSE(viewer.settled());

    // The newest job finishes last of all; the older ones, superseded before they started, read nothing.
    ASSERT_EQ(jobs_.waiting(), 4u);
    jobs_.finish(3);
    EXPECT_EQ(app_.member.card.member_name, "IONESCU MARIA");
    EXPECT_FALSE(member_detail_loading(app_));
    EXPECT_TRUE(viewer.settled());
    while (jobs_.waiting() > 0) jobs_.finish(0);
    EXPECT_EQ(cards_built.load(), 1);
    EXPECT_EQ(app_.member.card.member_name, "IONESCU MARIA");
    EXPECT_EQ(each(app_.member.loans, [](const auto& l) { return l.contract_number; }),
              std::vector<std::string>{"6001"});
}

TEST_F(AsyncViewerTest, MessagesWaitForAReloadAndFollowItInOrder) {
    AsyncViewer viewer(app_, jobs_);
    viewer.update(msg::WocPathEdited{"other/2022/01"});
    ASSERT_EQ(jobs_.waiting(), 1u);  // the FIR folder beside it looked for, the save held meanwhile
    jobs_.finish(0);
    viewer.update(msg::SavePaths{});
    EXPECT_TRUE(viewer.holding());
    ASSERT_EQ(jobs_.waiting(), 1u);  // config.ini written and the new folders found first
    jobs_.finish(0);
    EXPECT_TRUE(viewer.holding());
    EXPECT_EQ(app_.dataset.loaded_woc_dir, std::filesystem::path("other/2022/01"));

    viewer.update(msg::MemberSearchChanged{"stan"});
    viewer.update(msg::ModeSelected{ViewMode::Receipts});
    // Held: nothing they change shows before the records they read are there.
    EXPECT_EQ(app_.member.search, "");
    EXPECT_EQ(app_.mode, ViewMode::Members);
    EXPECT_EQ(app_.dataset.members.size(), 3u);

    ASSERT_EQ(jobs_.waiting(), 2u);  // the records, and the account sheet of the new archives
    jobs_.finish(0);
    EXPECT_FALSE(viewer.holding());
    EXPECT_EQ(app_.member.search, "stan");
    EXPECT_EQ(app_.mode, ViewMode::Receipts);
    ASSERT_EQ(app_.member.filtered.size(), 1u);
    EXPECT_EQ(filtered_member(app_, 0).name, "STAN ELENA");
    while (jobs_.waiting() > 0) jobs_.finish(0);
    EXPECT_TRUE(viewer.settled());
    EXPECT_EQ(app_.member.card.member_name, "STAN ELENA");
}

// A failed account-sheet search keeps the previous sheet: with searches superseded before they
// were applied, that is the newest of them that succeeds, as one search after another would give.
TEST_F(AsyncViewerTest, FailedNewestSearchKeepsTheNewestSupersededSheetThatSucceeds) {
    std::atomic<int> searches = 0;
    FileWork files;
    files.account_sheet = [&searches](const LedgerQuery& query, const WorkControl&) -> LegacyResult<AccountSheet> {
        ++searches;
        if (query.account == "FAIL") return std::unexpected(LegacyError(IndexOutOfBoundsError{7, 5}));
        return run_ledger_query(query);
    };
    ViewerApp expected = start_viewer_app();
    const auto sheet_of = [](const ViewerApp& app) {
        return each(*app.sheet.lines, [](const auto& l) { return l.document_number; });
    };

    {  // Superseded, then the newest fails: the superseded search's sheet.
        AsyncViewer viewer(app_, jobs_, files);
        viewer.update(msg::ArchiveYearSelected{"2020"});
        viewer.update(msg::LedgerAccountChanged{"FAIL"});
        jobs_.finish(1);
        jobs_.finish(0);
        update_now(expected, msg::ArchiveYearSelected{"2020"});
        EXPECT_EQ(sheet_of(app_), sheet_of(expected));
        EXPECT_EQ(sheet_of(app_), std::vector<std::string>{"D3"});
        EXPECT_EQ(app_.sheet.account, "FAIL");
    }
    {  // Applied before the failing one was asked: it stays, and is not searched again.
        AsyncViewer viewer(app_, jobs_, files);
        viewer.update(msg::LedgerAccountChanged{"113.01.01"});
        viewer.update(msg::ArchiveYearSelected{"2021"});
        while (jobs_.waiting() > 0) jobs_.finish(0);
        EXPECT_EQ(sheet_of(app_), (std::vector<std::string>{"D1", "D2"}));
        searches = 0;
        viewer.update(msg::LedgerAccountChanged{"FAIL"});
        jobs_.finish(0);
        EXPECT_EQ(searches.load(), 1);
        EXPECT_EQ(sheet_of(app_), (std::vector<std::string>{"D1", "D2"}));
        EXPECT_TRUE(viewer.settled());
    }
}

TEST_F(AsyncViewerTest, ClearedSelectionIsNotFilledByACardStillLoading) {
    AsyncViewer viewer(app_, jobs_);
    viewer.update(msg::MemberSelected{1});
    jobs_.run(0);  // the card is built, but not yet applied
    EXPECT_TRUE(member_detail_loading(app_));
    viewer.update(msg::MemberSearchChanged{"zzz"});
    EXPECT_TRUE(viewer.settled());  // the stale card is nothing the state still waits for
    EXPECT_FALSE(member_detail_loading(app_));
    jobs_.apply(0);
    EXPECT_FALSE(app_.member.selected.has_value());
    EXPECT_EQ(app_.member.card.member_name, "");
    EXPECT_TRUE(app_.member.loans.empty());
    EXPECT_TRUE(viewer.settled());
}

// ---- the whole account sheet ("Toate liniile") ------------------------------------------------

// Stands in for the search of every line: reports its progress, remembers whether it was told
// to stop, and answers the real sheet (every line) unless cancelled.
struct WholeSearchProbe {
    std::atomic<int> searches = 0;
    std::atomic<bool> saw_cancel = false;
    FileWork files() {
        FileWork work;
        work.whole_account_sheet = [this](const LedgerQuery& query, const WorkControl& control) {
            ++searches;
            control.report(0, 3);
            control.report(1, 3);  // within kProgressInterval of the first: not sent
            saw_cancel = control.cancelled();
            return run_whole_ledger_query(query, control);
        };
        return work;
    }
};

TEST_F(AsyncViewerTest, WholeSheetReportsProgressThenShowsEveryLineLabelledWhole) {
    WholeSearchProbe probe;
    AsyncViewer viewer(app_, jobs_, probe.files());
    viewer.update(msg::SearchWholeAccountSheet{});
    EXPECT_TRUE(ledger_whole_searching(app_));
    EXPECT_FALSE(app_.sheet.whole);

    ASSERT_EQ(jobs_.waiting(), 1u);
    jobs_.run(0);
    ASSERT_EQ(jobs_.posted(), 1u);  // rate-limited: the first report only
    jobs_.deliver_posted();
    EXPECT_EQ(app_.sheet.progress_done, 0u);
    EXPECT_EQ(app_.sheet.progress_total, 3u);
    EXPECT_TRUE(ledger_whole_searching(app_));

    jobs_.apply(0);
    EXPECT_TRUE(viewer.settled());
    EXPECT_TRUE(app_.sheet.whole);
    EXPECT_FALSE(ledger_whole_searching(app_));
    EXPECT_EQ(app_.sheet.progress_total, 0u);
    // Every matching line: on this small archive the same as the limited search finds.
    const auto limited = run_ledger_query(ledger_query(app_));
    ASSERT_TRUE(limited.has_value());
    EXPECT_EQ(each(*app_.sheet.lines, [](const auto& l) { return l.document_number; }),
              each(*SharedLedgerLines(limited->packed), [](const auto& l) { return l.document_number; }));
    EXPECT_GE(app_.sheet.lines.size(), 3u);
    // A later ordinary search is again limited, and says so.
    viewer.update(msg::ArchiveYearSelected{"2021"});
    jobs_.finish(0);
    EXPECT_FALSE(app_.sheet.whole);
}

TEST_F(AsyncViewerTest, CancellingTheWholeSheetStopsItsWorkAndLeavesThePreviousSheet) {
    WholeSearchProbe probe;
    AsyncViewer viewer(app_, jobs_, probe.files());
    viewer.update(msg::ArchiveYearSelected{"2020"});
    jobs_.finish(0);
    const auto before = each(*app_.sheet.lines, [](const auto& l) { return l.document_number; });
    ASSERT_EQ(before, std::vector<std::string>{"D3"});

    viewer.update(msg::SearchWholeAccountSheet{});
    viewer.update(msg::CancelWholeAccountSheet{});
    EXPECT_FALSE(ledger_whole_searching(app_));
    EXPECT_TRUE(viewer.settled());
    // The work already queued starts cancelled: it is skipped, or sees the flag and its answer is dropped.
    jobs_.run(0);
    jobs_.deliver_posted();
    jobs_.apply(0);
    EXPECT_EQ(probe.searches.load(), 0);
    EXPECT_EQ(each(*app_.sheet.lines, [](const auto& l) { return l.document_number; }), before);
    EXPECT_FALSE(app_.sheet.whole);
    EXPECT_EQ(app_.sheet.progress_total, 0u);
}

TEST_F(AsyncViewerTest, CancelReachesAWholeSheetAlreadyReading) {
    WholeSearchProbe probe;
    FileWork files = probe.files();
    AsyncViewer* viewer_seen = nullptr;
    const auto inner = files.whole_account_sheet;
    files.whole_account_sheet = [&](const LedgerQuery& query, const WorkControl& control) {
        viewer_seen->update(msg::CancelWholeAccountSheet{});  // the operator cancels mid-way
        return inner(query, control);
    };
    AsyncViewer viewer(app_, jobs_, files);
    viewer_seen = &viewer;
    viewer.update(msg::SearchWholeAccountSheet{});
    jobs_.finish(0);
    EXPECT_EQ(probe.searches.load(), 1);
    EXPECT_TRUE(probe.saw_cancel.load());
    EXPECT_FALSE(app_.sheet.whole);
    EXPECT_TRUE(viewer.settled());
}

// A member card read for long shows how far it got; cancelling it goes back to the search, member,
// card and loans shown before it was asked for, and its reading is told to stop.
TEST_F(AsyncViewerTest, CancellingAMemberCardGoesBackToWhatWasShownAndStopsItsReading) {
    std::atomic<bool> saw_cancel = false;
    AsyncViewer* viewer_seen = nullptr;
    FileWork files;
    files.member_detail = [&](const MemberDetailRequest& request, const WorkControl& control) {
        viewer_seen->update(msg::CancelMemberDetail{});  // the operator cancels mid-way
        saw_cancel = control.cancelled();
        return load_member_detail(request, control);
    };
    AsyncViewer viewer(app_, jobs_, files);
    viewer_seen = &viewer;
    const std::string before = summary(app_);
    ASSERT_EQ(app_.member.card.member_name, "POPESCU ION");

    viewer.update(msg::MemberSearchChanged{"ionescu"});
    viewer.update(msg::RangePresetSelected{"01.01.2020", "31.12.2020"});
    EXPECT_TRUE(member_detail_cancellable(app_));
    viewer.update(msg::MemberDetailProgress{app_.pending.member.issued, 2, 5});
    viewer.update(msg::MemberDetailProgress{app_.pending.member.issued - 1, 4, 5});  // superseded: dropped
    EXPECT_EQ(std::pair(app_.member.progress_done, app_.member.progress_total),
              std::pair(std::uint64_t{2}, std::uint64_t{5}));
    const std::vector<std::string> texts = all_texts(view(app_));
    EXPECT_NE(std::ranges::find(texts, "Se citesc arhivele membrului: 2 din 5 arhive"), texts.end());
    EXPECT_NE(std::ranges::find(texts, "Anulează"), texts.end());

    ASSERT_EQ(jobs_.waiting(), 2u);
    jobs_.finish(1);  // the newest card: cancelled while it reads, its answer dropped
    jobs_.finish(0);  // superseded before it started
    EXPECT_TRUE(saw_cancel.load());
    EXPECT_TRUE(viewer.settled());
    EXPECT_FALSE(member_detail_loading(app_));
    EXPECT_EQ(app_.member.progress_total, 0u);
    EXPECT_EQ(summary(app_), before);
}

// A card asked by a dataset load has nothing earlier to go back to: it offers no cancel.
TEST_F(AsyncViewerTest, TheFirstCardOfALoadedDatasetCannotBeCancelled) {
    AsyncViewer viewer(app_, jobs_);
    viewer.update(msg::LoadConfiguredData{});
    while (jobs_.waiting() > 0 && app_.pending.dataset.busy()) jobs_.finish(0);
    ASSERT_TRUE(member_detail_loading(app_));
    EXPECT_FALSE(member_detail_cancellable(app_));
    viewer.update(msg::CancelMemberDetail{});
    EXPECT_TRUE(member_detail_loading(app_));
    while (jobs_.waiting() > 0) jobs_.finish(0);
    EXPECT_TRUE(viewer.settled());
    EXPECT_EQ(app_.member.card.member_name, filtered_member(app_, 0).name);
}

// The path panel's looks at the disk hold the operator's messages as a settings file does: each
// walk and the choice see the explorer where the answers before them left it.
TEST_F(AsyncViewerTest, ExplorerMessagesWaitForTheFoldersToBeLookedAt) {
    AsyncViewer viewer(app_, jobs_);
    viewer.update(msg::OpenPathPanel{});
    viewer.update(msg::FirPathEdited{"no/such"});
    viewer.update(msg::OpenExplorer{PathTarget::Fir});
    EXPECT_TRUE(viewer.holding());
    viewer.update(msg::ExplorerNavigate{"woc/2021"});
    viewer.update(msg::ExplorerNavigate{"woc/2021/07/BAZA.WOK"});
    viewer.update(msg::ExplorerChooseCurrent{});
    EXPECT_FALSE(app_.paths.explorer_target.has_value());  // not open before its folder is found
    EXPECT_EQ(app_.paths.fir_input, "no/such");
    while (jobs_.waiting() > 0) jobs_.finish(0);
    EXPECT_FALSE(viewer.holding());
    EXPECT_TRUE(viewer.settled());
    EXPECT_EQ(app_.paths.fir_input, "woc/2021");
    EXPECT_FALSE(app_.paths.explorer_target.has_value());
}

// A reload that runs long shows how far it got in place of the body and can be cancelled while it
// holds every other message back: the records, the directory and the archives shown before stay,
// the account sheet asked with it is dropped, its reading is told to stop, and the held messages
// follow.
TEST_F(AsyncViewerTest, CancellingASlowReloadKeepsTheRecordsAndTheDirectoryShown) {
    std::atomic<bool> saw_cancel = false;
    AsyncViewer* viewer_seen = nullptr;
    FileWork files;
    files.dataset = [&](const DatasetRequest& request, const WorkControl& control) {
        viewer_seen->update(msg::CancelDatasetLoad{});  // the operator cancels mid-way
        saw_cancel = control.cancelled();
        return load_dataset_for(request, control);
    };
    AsyncViewer viewer(app_, jobs_, files);
    viewer_seen = &viewer;
    const std::filesystem::path woc_before = app_.dataset.loaded_woc_dir;
    const std::size_t folders_before = app_.dataset.archives.folders.size();
    const std::string before = summary(app_);

    viewer.update(msg::WocPathEdited{"other/2022/01"});
    ASSERT_EQ(jobs_.waiting(), 1u);  // the FIR folder beside it looked for, the save held meanwhile
    jobs_.finish(0);
    viewer.update(msg::SavePaths{});
    ASSERT_TRUE(viewer.holding());
    viewer.update(msg::MemberSearchChanged{"ion"});  // held
    ASSERT_EQ(jobs_.waiting(), 1u);                  // config.ini written and the new folders found first
    jobs_.finish(0);
    viewer.update(msg::DatasetLoadProgress{app_.pending.dataset.issued, 2, 5});
    viewer.update(msg::DatasetLoadProgress{app_.pending.dataset.issued - 1, 4, 5});  // an older load's: dropped
    EXPECT_EQ(std::pair(app_.dataset.progress_done, app_.dataset.progress_total),
              std::pair(std::uint64_t{2}, std::uint64_t{5}));
    const std::vector<std::string> texts = all_texts(view(app_));
    EXPECT_NE(std::ranges::find(texts, "Se încarcă registrele din other/2022/01: 2 din 5 registre"), texts.end());
    EXPECT_NE(std::ranges::find(texts, "Anulează"), texts.end());

    ASSERT_EQ(jobs_.waiting(), 2u);  // the records, and the account sheet of the new archives
    jobs_.finish(0);                 // cancelled while it reads: its answer dropped
    EXPECT_TRUE(saw_cancel.load());
    EXPECT_FALSE(viewer.holding());
    EXPECT_EQ(app_.dataset.progress_total, 0u);
    EXPECT_EQ(app_.dataset.loaded_woc_dir, woc_before);
    EXPECT_EQ(app_.dataset.archives.folders.size(), folders_before);
    EXPECT_EQ(app_.member.search, "ion");  // the held message followed
    while (jobs_.waiting() > 0) jobs_.finish(0);
    EXPECT_TRUE(viewer.settled());
    viewer.update(msg::MemberSearchChanged{""});
    while (jobs_.waiting() > 0) jobs_.finish(0);
    // Everything as before but the saved paths, which stay saved (the next reload reads them).
    std::string expected = before;
    const auto replace = [&](std::string_view from, std::string_view to) {
        const std::size_t at = expected.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        expected.replace(at, from.size(), to);
    };
    replace("panel / status: false / -", "panel / status: false / Configurație salvată și validată cu succes!");
    replace("path inputs: 'woc/2021/07'", "path inputs: 'other/2022/01'");
    EXPECT_EQ(summary(app_), expected);
    ASSERT_TRUE(app_.output.notice.has_value());
    EXPECT_NE(app_.output.notice->find("anulată"), std::string::npos);
    EXPECT_EQ(app_.config.woc_dir, std::filesystem::path("other/2022/01"));
}

TEST_F(AsyncViewerTest, ANewerSearchSupersedesTheWholeSheet) {
    WholeSearchProbe probe;
    AsyncViewer viewer(app_, jobs_, probe.files());
    viewer.update(msg::SearchWholeAccountSheet{});
    viewer.update(msg::ArchiveYearSelected{"2020"});
    EXPECT_FALSE(ledger_whole_searching(app_));  // the newest search is an ordinary one
    ASSERT_EQ(jobs_.waiting(), 2u);
    jobs_.finish(1);
    jobs_.finish(0);  // superseded before it started: no reading, no answer
    EXPECT_EQ(probe.searches.load(), 0);
    EXPECT_EQ(jobs_.posted(), 0u);
    EXPECT_FALSE(app_.sheet.whole);
    EXPECT_EQ(each(*app_.sheet.lines, [](const auto& l) { return l.document_number; }), std::vector<std::string>{"D3"});
}

// Each lane voided while its work runs tells that work to stop, and the viewer settles with it: the
// runner's one loop over the lanes, seen from every lane that can be cancelled.
TEST_F(AsyncViewerTest, EveryLaneCancelledWhileItsWorkRunsTellsThatWorkToStop) {
    using namespace msg;
    AsyncViewer* viewer_seen = nullptr;
    ViewerMessage cancel;
    int calls = 0;
    bool saw_cancel = false;
    const auto cancelled_mid_way = [&](const WorkControl& control) {
        ++calls;
        viewer_seen->update(cancel);
        saw_cancel = control.cancelled();
    };
    FileWork files;
    files.dataset = [&](const DatasetRequest& request, const WorkControl& control) {
        cancelled_mid_way(control);
        return load_dataset_for(request, control);
    };
    files.member_detail = [&](const MemberDetailRequest& request, const WorkControl& control) {
        cancelled_mid_way(control);
        return load_member_detail(request, control);
    };
    files.whole_account_sheet = [&](const LedgerQuery& query, const WorkControl& control) {
        cancelled_mid_way(control);
        return run_whole_ledger_query(query, control);
    };
    files.table_export = [&](const TableExportRequest&, const WorkControl& control) -> OutputOutcome {
        cancelled_mid_way(control);
        return std::unexpected(std::string("nothing written"));
    };
    files.audit = [&](const AuditRequest& request, const WorkControl& control) {
        cancelled_mid_way(control);
        return run_audit_checks(request, control);
    };
    files.receipts = [&](const ReceiptTraceRequest& request, const WorkControl& control) {
        cancelled_mid_way(control);
        return run_receipt_trace(request, control);
    };
    struct Case {
        const char* lane;
        Messages start;
        ViewerMessage cancel;
    };
    const std::vector<Case> cases = {
        {"dataset", messages(LoadConfiguredData{}), CancelDatasetLoad{}},
        {"member card", messages(MemberSearchChanged{"ionescu"}), CancelMemberDetail{}},
        {"whole sheet", messages(SearchWholeAccountSheet{}), CancelWholeAccountSheet{}},
        {"output",
         messages(ExportTableAsked{TableId::Accounts},
                  SaveTargetPicked{SavePurpose::TableExport, std::filesystem::path("accounts.csv"), ';'}),
         CancelOutput{}},
        {"audit", messages(RunAudit{}), CancelAudit{}},
        {"receipts trace", messages(ReceiptSearchChanged{"r"}), CancelReceiptTrace{}},
    };
    for (const Case& c : cases) {
        ViewerApp app = start_viewer_app();
        SteppedJobs jobs;
        AsyncViewer viewer(app, jobs, files);
        viewer_seen = &viewer;
        cancel = c.cancel;
        calls = 0;
        saw_cancel = false;
        for (const ViewerMessage& message : c.start) viewer.update(message);
        EXPECT_FALSE(viewer.settled()) << c.lane;
        while (jobs.waiting() > 0) jobs.finish(0);
        EXPECT_EQ(calls, 1) << c.lane;
        EXPECT_TRUE(saw_cancel) << c.lane;
        EXPECT_TRUE(viewer.settled()) << c.lane;
    }
}

}  // namespace
}  // namespace veltora::gui
