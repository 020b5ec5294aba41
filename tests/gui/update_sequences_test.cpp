// Random operator sessions: thousands of seeded message sequences, a third of them drawn from what
// the window offers at that moment (the buttons and inputs of view()) and the rest made up (positions past
// the list, odd texts, folders that do not exist, answers to generations already superseded), fed to
// update() over a small archive. The answers of the file effects come back as messages at random
// moments and in random order, so an older generation often arrives after a newer one. After every
// message the state must still hang together, and once every answer is in it must be the state the
// synchronous runner reaches with the same operator messages; the first broken rule fails the test
// with the seed and the messages that led there. VELTORA_UPDATE_SEED=<n> replays sequence n alone.
#include <gtest/gtest.h>

#include <cctype>

#include <fmt/format.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "analysis/searches.hpp"
#include "gui/app_operations.hpp"
#include "gui/effect_runner.hpp"
#include "gui/element_query.hpp"
#include "gui/lanes.hpp"
#include "gui/startup.hpp"
#include "gui/update.hpp"
#include "gui/views/view.hpp"
#include "state_summary.hpp"
#include "viewer_fixture.hpp"

namespace veltora::gui {
namespace {

using namespace veltora::gui::testing;
using veltora::gui::testing::summary;

// A full run uses kFirstSeed + i, seeds 20,260,000 to 20,261,999, so two runs with the same
// standard library draw the same sessions and a failing seed can be replayed.
constexpr std::uint64_t kFirstSeed = 20'260'000;
constexpr int kSequences = 2'000;
// Counts only the messages the session itself chooses: a length is 1 + a draw modulo 16, so 1 to
// 16. Answers and repeats delivered in between come on top.
constexpr int kLongestSequence = 16;  // messages

// ---- invariants ---------------------------------------------------------------------------------

// `part` holds copies of records of `whole`, each at most once, in the order of `whole`. Records
// are recognised by their position in their file and one text field, so a list left over from
// another folder's file (same positions, other people) does not pass.
template <class Record, class Key>
bool is_in_order_subset(const std::vector<Record>& part, const std::vector<Record>& whole, Key key) {
    // The cursor into `whole` moves only forward, which makes one pass check membership, order and
    // uniqueness together. With whole A B C, part A C passes (the cursor goes to 1, skips B, ends
    // at 3), while C A and A A run to the end looking for the second record and fail.
    std::size_t next = 0;
    for (const Record& record : part) {
        while (next < whole.size() && key(whole[next]) != key(record)) ++next;
        // Must come before the increment: a cursor pushed past the size would no longer equal it,
        // and the records that follow would pass unfound.
        if (next == whole.size()) return false;
        ++next;
    }
    // An empty `part` passes against any `whole`, so this check alone does not notice missing
    // records; broken_rules() has separate rules that compare whole lists or sizes.
    return true;
}

// The sums are tested besides the counts, so a card whose lists were cleared but whose totals were
// kept does not pass as empty.
bool is_empty_card(const MemberCard& card) {
    // Counts, not just the kept rows: rows left out past the card's cap count as much.
    return card.member_name.empty() && card.card_number == 0 && fund_deposit_count(card) == 0 && aid_count(card) == 0 &&
           cash_flow_count(card) == 0 && receipt_count(card) == 0 && ledger_line_count(card) == 0 &&
           card.total_fund_deposits.is_zero() && card.total_aids.is_zero() && card.total_paid_in.is_zero() &&
           card.total_paid_out.is_zero();
}

// Any one of three ties is enough: the same CNP, or a reference equal to the card number or to the
// member code. The CNP counts only when it is filled in, since two records that both lack it would
// otherwise match each other.
bool guarantees(const GuarantorRecord& g, const MemberRecord& m) {
    return (!g.cnp.empty() && g.cnp == m.cnp) || g.member_ref == m.card_number || g.member_ref == m.member_code;
}

// The count the window shows after `prefix` ("Filtrați: 3" gives 3); none when not shown.
std::optional<std::size_t> shown_count(const std::vector<std::string>& texts, std::string_view prefix) {
    // The first text with the prefix followed by a digit decides. The size test guards the index
    // after the prefix, and the cast is needed because isdigit() is undefined for a negative char,
    // which a byte of a Romanian letter can be. stoul() stops at the first character that is not a
    // digit.
    for (const std::string& text : texts) {
        // A figure being computed ("se calculează…") shows no count to check.
        if (text.starts_with(prefix) && text.size() > prefix.size() &&
            std::isdigit(static_cast<unsigned char>(text[prefix.size()])))
            return std::stoul(text.substr(prefix.size()));
    }
    // Callers take this as nothing to check, not as zero: a label may simply be absent from the
    // window in the current mode.
    return std::nullopt;
}

// Gathers every broken rule instead of stopping at the first, so a failure shows the whole damage;
// an empty result means the state is consistent. Rules that compare data from two file effects are
// skipped while one of those effects is unanswered, because the two sides may then come from
// different folders.
std::vector<std::string> broken_rules(const ViewerApp& app) {
    std::vector<std::string> broken;
    // The text in `what` is built even when the rule holds, so its arguments must be valid in both
    // cases. This is why anything that dereferences the selection sits in a branch that has
    // already tested it.
    auto rule = [&broken](bool holds, std::string what) {
        if (!holds) broken.push_back(std::move(what));
    };
    auto member_key = [](const MemberRecord& m) { return std::pair(m.record_index, m.name); };
    auto voucher_key = [](const VoucherRecord& v) { return std::pair(v.record_index, v.receipt_number); };
    auto account_key = [](const AccountRecord& a) { return std::pair(a.record_index, a.code); };
    auto guarantor_key = [](const GuarantorRecord& g) { return std::pair(g.record_index, g.name); };

    // adjacent_find with greater_equal looks for a neighbour that does not grow, so finding none
    // means strictly ascending, without duplicates: 0 2 2 is caught at the second 2. In an
    // ascending list the last position is the largest, so testing it alone bounds them all; the
    // empty test protects back().
    rule(std::ranges::adjacent_find(app.member.filtered, std::greater_equal<>{}) == app.member.filtered.end() &&
             (app.member.filtered.empty() || app.member.filtered.back() < app.dataset.members.size()),
         "member.filtered not ascending positions in members");
    // Whatever the path (narrowed keystroke by keystroke, reloaded, cleared), the list is the
    // filter of the whole register by the search box's text.
    rule(std::ranges::equal(
             filtered_member_records(app),
             filter_members(app.dataset.members, app.dataset.member_contracts, filter_query(app.member.search)), {},
             member_key, member_key),
         "members shown not those the search box names");
    // The trace of the WOC directory's own folder, once answered, shows documents of its ACTE.WOK, the
    // register the dataset read; over the whole archive it also shows older folders' documents.
    std::vector<VoucherRecord> traced;
    // The vouchers are copied out of the trace results because is_in_order_subset() compares two
    // lists of the same record type.
    for (const TracedReceipt& r : app.receipts.results) traced.push_back(r.voucher);
    if (!app.receipts.whole_archive && !app.pending.receipts.busy() && !app.pending.dataset.busy()) {
        rule(is_in_order_subset(traced, app.dataset.vouchers, voucher_key),
             "receipts.results not a subset of vouchers");
    }
    // Fewer rows than the total is allowed, so the rules about completeness below use the total
    // and not the length of the list.
    rule(app.receipts.results.size() <= app.receipts.total, "more receipts shown than found");
    // This and the guarantor rule below hold for both registry lists whichever is shown. The
    // comparison with the filter text that follows covers only the visible one, as the hidden list
    // may still be that of an earlier text.
    rule(is_in_order_subset(app.registry.filtered_accounts, app.dataset.accounts, account_key),
         "filtered_accounts not a subset of accounts");
    rule(is_in_order_subset(app.registry.filtered_guarantors, app.dataset.guarantors, guarantor_key),
         "filtered_guarantors not a subset of guarantors");
    // The registry's input and the list shown say the same: the list is the input's filter.
    const std::string registry_query = filter_query(app.registry.filter);
    if (app.registry.show_guarantors) {
        rule(std::ranges::equal(app.registry.filtered_guarantors,
                                filter_guarantors(app.dataset.guarantors, registry_query), {}, guarantor_key,
                                guarantor_key),
             "guarantors shown not those the filter input names");
    } else {
        rule(std::ranges::equal(app.registry.filtered_accounts, filter_accounts(app.dataset.accounts, registry_query),
                                {}, account_key, account_key),
             "accounts shown not those the filter input names");
    }
    // Checked even while a card is loading: the previous member's guarantors may still be there,
    // but they have to come from the current dataset. Whether they belong to the selected member
    // is tested further down, once the card has arrived.
    rule(is_in_order_subset(app.member.guarantors, app.dataset.guarantors, guarantor_key),
         "member.guarantors not a subset of guarantors");

    // A blank search keeps every record (after a search and after a reload alike).
    if (filter_query(app.member.search).empty()) {
        // Comparing sizes is enough here, because the first rule has the positions strictly
        // ascending and below the register's size: n such positions below n can only be 0 to n -
        // 1.
        rule(app.member.filtered.size() == app.dataset.members.size(), "blank member search but members missing");
    }
    // The trace of the WOC directory finds its every document; over the whole archive, those and more.
    if (filter_query(app.receipts.search).empty() && !app.receipts.cash_desk_filter && !app.receipts.desk &&
        !app.receipts.year && !app.pending.receipts.busy() && !app.pending.dataset.busy() &&
        app.dataset.refused_files.empty()) {
        // The exact count is demanded only of the folder's own trace; over all archives the
        // folder's vouchers are just the minimum. The condition above leaves out any narrowing by
        // desk or year, any effect under way and any dataset with refused files.
        rule(app.receipts.whole_archive ? app.receipts.total >= app.dataset.vouchers.size()
                                        : app.receipts.total == app.dataset.vouchers.size(),
             "blank receipt search, no desk, but receipts missing");
    }

    // The order of these branches matters: the selection is dereferenced only once it is known to
    // exist, and filtered_member() is called only after its position has been found valid. With 3
    // members listed, a selection of 3 ends in the second branch and is reported without being
    // used as an index.
    if (!app.member.selected) {
        rule(is_empty_card(app.member.card), "a card without a selected member");
        rule(app.member.loans.empty(), "loans without a selected member");
        rule(app.member.guarantors.empty(), "guarantors without a selected member");
    } else if (!valid_filtered_member(app, *app.member.selected)) {
        // The branch condition has already found the fault, so the rule is reported as broken
        // outright, with both numbers for the log.
        rule(false, fmt::format("member.selected {} outside the {} filtered members", *app.member.selected,
                                app.member.filtered.size()));
    } else if (!member_detail_loading(app)) {  // while it loads, the card is the previous one, not shown
        const MemberRecord& member = filtered_member(app, *app.member.selected);
        // Number and name are both compared, so a card left over from a member who shares just one
        // of them is still noticed.
        rule(app.member.card.card_number == member.card_number && app.member.card.member_name == member.name,
             fmt::format("card of '{}' #{} shown for '{}' #{}", app.member.card.member_name,
                         app.member.card.card_number, member.name, member.card_number));
        // The earlier subset rule only shows that these records exist in the dataset; this one
        // ties each of them to the member on the card.
        for (const GuarantorRecord& g : app.member.guarantors) {
            rule(guarantees(g, member), fmt::format("guarantor '{}' not tied to '{}'", g.name, member.name));
        }
    }
    // A member filter with matches always ends with one of them selected.
    rule(app.member.filtered.empty() || app.member.selected.has_value(), "members listed but none selected");
    // Reads as an implication: when no card is being loaded, progress and origin must both be
    // clear. A late progress message such as 2 of 3 for a settled generation would break it if
    // update() stored its total.
    rule(app.pending.member.busy() || (app.member.progress_total == 0 && !app.pending.member_origin),
         "card progress or origin kept without a card under way");
    // The same implication for the dataset lane; the made-up DatasetLoadProgress messages, with a
    // total of 5, try to break it.
    rule(app.pending.dataset.busy() || (app.dataset.progress_total == 0 && !app.pending.dataset_origin),
         "load progress or origin kept without a load under way");

    // The limit applies only to a sheet that was not asked for whole; a whole one may be of any
    // length.
    rule(app.sheet.whole || app.sheet.lines.size() <= kLedgerLineLimit, "account sheet past its line limit");
    rule(app.sheet.lines.size() <= app.sheet.line_count, "account sheet holds more lines than it counted");
    // Works in one direction only: no lines require zero totals, but zero totals with lines are
    // legitimate, for example when a side has no amounts.
    if (app.sheet.lines.empty()) {
        rule(app.sheet.total_debit.is_zero() && app.sheet.total_credit.is_zero(), "totals without sheet lines");
    }
    return broken;
}

// Counts the window shows are those of the lists it shows.
std::vector<std::string> wrong_counts(const ViewerApp& app, const Element& window) {
    // The window and the state are separate arguments, so the caller decides which drawing is
    // compared with which state. They must belong to the same moment, or a correct window is
    // reported as wrong.
    std::vector<std::string> wrong;
    const std::vector<std::string> texts = all_texts(window);
    // A label that is absent, or that shows no number yet, is passed over. Each prefix has to end
    // just before the number, blank included, since shown_count() looks at the very next character
    // for a digit.
    auto count_rule = [&](std::string_view prefix, std::size_t expected) {
        const auto shown = shown_count(texts, prefix);
        if (shown && *shown != expected) {
            wrong.push_back(fmt::format("'{}' shows {}, the list holds {}", prefix, *shown, expected));
        }
    };
    count_rule("Filtrați: ", app.member.filtered.size());
    count_rule("Total: ", app.dataset.members.size());
    // Compared with the counted lines and not with the kept ones: a sheet cut at its limit holds
    // fewer lines than it counted.
    count_rule("Total Linii: ", app.sheet.line_count);
    return wrong;
}

// ---- messages -----------------------------------------------------------------------------------

template <class T>
const T& pick(std::mt19937_64& random, const std::vector<T>& from) {
    // `from` must not be empty, as size() - 1 would wrap around to the largest value. The result
    // refers into `from`, so a caller that passes a temporary, such as folders(root), has to copy
    // it within the same expression.
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
}

// Search texts: pieces of the archive's names, numbers and codes, blanks, case and diacritics.
std::string search_text(std::mt19937_64& random) {
    // Several entries differ only in case, surrounding blanks or being blank altogether, such as
    // an empty text, a space and a tab, so that filter_query() is exercised along with the
    // filters.
    static const std::vector<std::string> texts = {
        "",          " ",     "p",      "po",   "pop",    "POP",   " popescu ",     "ion",
        "IONESCU M", "maria", "vasile", "stan", "101",    "2",     "1850101123456", "5001",
        "6001",      "r",     "R1",     "r3",   "113",    "5311",  "debitori",      "fond",
        "zzz",       "ș",     "Ă",      "\t",   "spital", "dobre", "marin",         "0"};
    std::string text = pick(random, texts);
    // One text in four gets 0 to 3 extra keystrokes, which also produces texts that no entry above
    // contains.
    if (random() % 4 == 0) {  // a few random keystrokes
        static const std::string keys = "aeinoprs 0135.ĂȘ";
        // The size and the index count bytes, not letters. In UTF-8 each of the two letters at the
        // end takes two bytes, so a draw can add one half of a letter, and the search must cope
        // with text that is not valid UTF-8.
        for (int n = static_cast<int>(random() % 4); n > 0; --n) text += keys[random() % keys.size()];
    }
    return text;
}

// Folders the operator may pick or walk to. A WOC folder's archives are searched from its
// grandparent down, so every one of these stays inside the sandbox (see SandboxedArchive).
std::vector<std::filesystem::path> folders(const std::filesystem::path& root) {
    // Besides real WOC folders the list has a plain file, a folder that does not exist, and two
    // relative entries that are resolved against the working directory.
    return {root / "woc" / "2021" / "07",
            root / "other" / "2022" / "01",
            root / "empty-woc",
            root / "woc",
            root / "woc" / "2020",
            root / "FIR",
            root / "FIR" / "chitanta.xml",
            root / "missing",
            root,
            ".",
            ".."};
}

// The comparison goes component by component, so /x/ab is not inside /x/a, as it would be with a
// text prefix, while the root itself counts as inside. Dots are resolved in the text alone,
// without following links on disk; `root` must already be absolute and normalised.
bool inside(const std::filesystem::path& path, const std::filesystem::path& root) {
    const std::filesystem::path whole = std::filesystem::absolute(path).lexically_normal();
    const auto [end, ignored] = std::mismatch(root.begin(), root.end(), whole.begin(), whole.end());
    return end == root.end();
}

// An answer to a generation the state already settled: update() must drop it untouched.
std::uint64_t stale_generation(std::mt19937_64& random, const EffectLane& lane) {
    // Both ends are included, so the most recently settled generation is drawn too, and with
    // nothing settled yet the only result is 0.
    return std::uniform_int_distribution<std::uint64_t>(0, lane.settled)(random);
}

// Builds a message without regard to what the window offers, which reaches update() in states
// where no button would send it. Texts, dates and folders are drawn independently of each other,
// so nonsensical combinations are part of the input.
ViewerMessage made_up_message(std::mt19937_64& random, const std::filesystem::path& root, const ViewerApp& app) {
    using namespace msg;
    // Holds an impossible date, a word and an empty text next to real dates. Start and end are
    // drawn separately, so a range may well end before it starts.
    static const std::vector<std::string> dates = {"01.01.2016", "31.12.2021", "01.01.1990", "31.12.2050", "",
                                                   "01.01.2021", "31.12.2020", "32.13.2020", "azi"};
    static const std::vector<std::string> accounts = {"113.01.01", "5311", "5311.01", " 5311 ", "4282", "5", "", "x"};
    static const std::vector<std::string> years = {"Toate", " Toate", "2021", "2020", "2015", "Curent", "", "1999"};
    static const std::vector<std::optional<std::string>> desks = {std::nullopt, "5311.01", "5311.02",
                                                                  "5311.03",    "5121",    "x"};
    static const std::vector<std::string> path_texts = {
        "woc/2021/07", "other/2022/01", "empty-woc", " woc/2021/07 ",   "missing", "",
        "woc",         "FIR",           " FIR ",     "FIR/chitanta.xml"};
    auto position = [&]() -> std::size_t {
        // One position in eight is the largest value, which would wrap to 0 in a careless position
        // + 1. The others are 0 to 4, so with the 3 members of the archive 3 and 4 already lie
        // past the list.
        if (random() % 8 == 0) return std::numeric_limits<std::size_t>::max();
        return random() % 5;
    };
    auto picked = [&]() -> std::optional<std::filesystem::path> {
        // A third of the picks carry no folder at all, so update() also has to handle a picked
        // message without a path.
        if (random() % 3 == 0) return std::nullopt;
        return pick(random, folders(root));
    };
    // The number of values is written by hand here, as it is for the tabs, tables and statement
    // parts below. An enumerator with a value of 6 or more is not drawn until the modulus grows.
    auto mode = [&] { return static_cast<ViewMode>(random() % 6); };
    auto target = [&] { return static_cast<PathTarget>(random() % 2); };

    // The case numbers are mere draws, not positions in the variant: 42 makes a
    // MemberDetailProgress, which is at 50 there. The range is still the variant's size, 86, so
    // the draws 71 to 85 all land in the default.
    switch (random() % std::variant_size_v<ViewerMessage>) {
        case 0: return ModeSelected{mode()};
        case 1: return LanguageToggled{};
        case 2: return MemberSearchChanged{search_text(random)};
        case 3: return MemberSelected{position()};
        case 4: return DetailTabSelected{static_cast<DetailTab>(random() % 7)};
        case 5: return RangeStartChanged{pick(random, dates)};
        case 6: return RangeEndChanged{pick(random, dates)};
        case 7: return RangePresetSelected{pick(random, dates), pick(random, dates)};
        case 8: return ApplyRange{};
        case 9: return ReceiptSearchChanged{search_text(random)};
        case 10: return CashDeskFilterSelected{pick(random, desks)};
        case 11: return LedgerAccountChanged{pick(random, accounts)};
        case 12: return LedgerPartnerChanged{search_text(random)};
        case 13: return ArchiveYearSelected{pick(random, years)};
        case 14: return SearchAllArchives{};
        case 15: return RegistryToggled{random() % 2 == 0};
        case 16: return RegistryFilterChanged{search_text(random)};
        case 17: return OpenPathPanel{};
        case 18: return ClosePathPanel{};
        case 19: return WocPathEdited{pick(random, path_texts)};
        case 20: return FirPathEdited{pick(random, path_texts)};
        case 21: return SavePaths{};
        case 22: return AutoDetectPaths{};
        case 23: return BrowseWoc{};
        case 24: return WocFolderPicked{picked()};
        case 25: return BrowseFir{};
        case 26: return FirFolderPicked{picked()};
        case 27: return OpenExplorer{target()};
        case 28: return ExplorerNavigate{pick(random, folders(root))};
        case 29: return ExplorerChooseCurrent{};
        case 30: return CloseExplorer{};
        case 31: return SkippedListToggled{};
        case 32: return LoadConfiguredData{};
        // The payload is an empty dataset under a settled generation. If update() accepted it, the
        // members would vanish, and since is_answer() keeps this message out of the synchronous
        // replay, the final comparison would show the difference.
        case 33: return DatasetLoaded{stale_generation(random, app.pending.dataset), Answer<LoadedDataset>::of({})};
        case 34: return MemberDetailLoaded{stale_generation(random, app.pending.member), Answer<MemberDetail>::of({})};
        case 35:
            return AccountSheetLoaded{stale_generation(random, app.pending.sheet),
                                      Answer<LegacyResult<AccountSheet>>::of(AccountSheet{})};
        case 36: return TableSortClicked{static_cast<TableId>(random() % 12), random() % 9};
        case 37: return TableSelectionChanged{{static_cast<TableId>(random() % 12), random() % 4, 0, {}}};
        case 38: return SearchWholeAccountSheet{};
        case 39: return CancelWholeAccountSheet{};
        case 40: return AccountSheetProgress{stale_generation(random, app.pending.sheet), random() % 4, 3};
        case 41: return ChooseWocArchive{};
        case 42: return MemberDetailProgress{stale_generation(random, app.pending.member), random() % 4, 3};
        case 43: return DatasetLoadProgress{stale_generation(random, app.pending.dataset), random() % 6, 5};
        case 44: return CancelDatasetLoad{};
        case 45: return StatementPartToggled{static_cast<StatementPart>(random() % 6)};
        case 46:
            // The sorted order is null, so update() has to reject the message by its generation
            // before it looks at the order.
            return AccountSheetSorted{
                stale_generation(random, app.pending.sheet_order), {random() % 9, false}, nullptr};
        case 47: return AuditCheckSelected{random() % 9};
        case 48: return RunAudit{};
        case 49: return CancelAudit{};
        case 50: return AuditProgress{stale_generation(random, app.pending.audit), random() % 4, 3};
        case 51: return AuditCompleted{stale_generation(random, app.pending.audit), Answer<audit::AuditReport>::of({})};
        case 52: return TableRowOpened{static_cast<TableId>(random() % 12), random() % 5};
        case 53: return OpenPathsForRun{};
        case 54: return MemberOpened{position()};
        case 55: return ReceiptScopeSelected{random() % 2 == 0};
        case 56: return ReceiptFilterCleared{};
        case 57: return CancelReceiptTrace{};
        case 58: return ReceiptTraceProgress{stale_generation(random, app.pending.receipts), random() % 4, 3};
        case 59: return ReceiptsTraced{stale_generation(random, app.pending.receipts), Answer<ReceiptTrace>::of({})};
        case 60: return EscapePressed{};
        case 61: return FindAsked{};
        case 62: return HelpToggled{};
        case 63: return DetailTabStepped{random() % 2 == 0 ? 1 : -1};
        case 64: return DiskTick{};
        case 65: return DiskObserved{stale_generation(random, app.pending.disk), Answer<DiskFacts>::of({})};
        case 66:
            return LanguageLoaded{stale_generation(random, app.pending.language), Language::English,
                                  Answer<LegacyResult<LanguageResources>>::of(LanguageResources{})};
        case 67:
            return PathFieldsApplied{stale_generation(random, app.pending.paths),
                                     Answer<PathFieldsOutcome>::of({"", false, AdoptedPaths{}})};
        case 68:
            return InstitutionSaved{stale_generation(random, app.pending.institution), Institution{"Alta"}, "x.ini",
                                    Answer<std::expected<void, SaveError>>::of({})};
        case 69: {
            // Built anew on each call, not static, because the entries depend on `root` and on a
            // fresh target. That target is drawn even when another entry is picked, so it is part
            // of what a seed replays.
            const std::vector<PathLookedUp> looked_up = {
                {0, PathsDetected{"woc", "FIR", true}},
                {0, ExplorerStartFound{target(), root}},
                {0, ExplorerFolderChecked{root, true}},
                {0, FirBesideFound{root / "FIR"}},
            };
            PathLookedUp answer = pick(random, looked_up);
            // The zeros in the list are only placeholders; the generation is set after the pick so
            // that every kind of lookup answer is stale in the same way.
            answer.generation = stale_generation(random, app.pending.path_lookup);
            return answer;
        }
        case 70:
            return AuditTableSorted{
                stale_generation(random, app.pending.audit_order), {random() % 9, false}, nullptr, nullptr};
        // Takes the 15 draws from 71 to 85, so cancelling a card comes up far more often than any
        // other made-up message.
        default: return CancelMemberDetail{};
    }
}

// What the operator could do next in this window: press an active button, edit or submit an input.
// The explorer's way up is not taken past the sandbox.
std::optional<ViewerMessage> offered_message(std::mt19937_64& random, const Element& window,
                                             const std::filesystem::path& sandbox) {
    // Everything the window offers is collected first and then one message is drawn evenly. A
    // window with many row buttons therefore leads mostly to row presses.
    std::vector<ViewerMessage> offered;
    for (const Button* b : find_all<Button>(window)) {
        // A button without a message cannot be pressed, so it offers nothing.
        if (!b->on_press) continue;
        const auto* walk = std::get_if<msg::ExplorerNavigate>(&*b->on_press);
        // The limit is the private sandbox and not the archive root, so the explorer may climb a
        // few folders above the archive but not out into the shared temporary folder.
        if (!walk || inside(walk->path, sandbox)) offered.push_back(*b->on_press);
    }
    for (const TextInput* input : find_all<TextInput>(window)) {
        // The edit and the submit are alternatives, not a pair: the submit is for the input as
        // this window shows it, not for the text just drawn. An input that does not accept one of
        // them returns nothing and adds nothing.
        if (auto edited = edit(*input, search_text(random))) offered.push_back(std::move(*edited));
        if (auto entered = submit(*input)) offered.push_back(std::move(*entered));
    }
    // Guards pick(), which needs a non-empty list; the session then falls back on a made-up
    // message.
    if (offered.empty()) return std::nullopt;
    return pick(random, offered);
}

std::string describe(const ViewerMessage& message) {
    // Indexed by message.index(), so the order must be exactly that of the alternatives in
    // ViewerMessage.
    static constexpr std::string_view names[] = {"ModeSelected",
                                                 "LanguageToggled",
                                                 "MemberSearchChanged",
                                                 "MemberSelected",
                                                 "DetailTabSelected",
                                                 "RangeStartChanged",
                                                 "RangeEndChanged",
                                                 "RangePresetSelected",
                                                 "ApplyRange",
                                                 "ReceiptSearchChanged",
                                                 "CashDeskFilterSelected",
                                                 "LedgerAccountChanged",
                                                 "LedgerPartnerChanged",
                                                 "ArchiveYearSelected",
                                                 "SearchAllArchives",
                                                 "RegistryToggled",
                                                 "RegistryFilterChanged",
                                                 "OpenPathPanel",
                                                 "ClosePathPanel",
                                                 "WocPathEdited",
                                                 "FirPathEdited",
                                                 "SavePaths",
                                                 "AutoDetectPaths",
                                                 "BrowseWoc",
                                                 "WocFolderPicked",
                                                 "BrowseFir",
                                                 "FirFolderPicked",
                                                 "OpenExplorer",
                                                 "ExplorerNavigate",
                                                 "ExplorerChooseCurrent",
                                                 "CloseExplorer",
                                                 "SkippedListToggled",
                                                 "LoadConfiguredData",
                                                 "DatasetLoaded",
                                                 "MemberDetailLoaded",
                                                 "AccountSheetLoaded",
                                                 "TableSortClicked",
                                                 "TableSelectionChanged",
                                                 "SearchWholeAccountSheet",
                                                 "CancelWholeAccountSheet",
                                                 "AccountSheetProgress",
                                                 "ChooseWocArchive",
                                                 "ExportTableAsked",
                                                 "SaveStatementPdfAsked",
                                                 "PrintStatementAsked",
                                                 "SaveTargetPicked",
                                                 "CancelOutput",
                                                 "OutputProgress",
                                                 "OutputWritten",
                                                 "PrintStatementBuilt",
                                                 "MemberDetailProgress",
                                                 "CancelMemberDetail",
                                                 "DatasetLoadProgress",
                                                 "CancelDatasetLoad",
                                                 "StatementPartToggled",
                                                 "AccountSheetSorted",
                                                 "AuditCheckSelected",
                                                 "RunAudit",
                                                 "CancelAudit",
                                                 "AuditProgress",
                                                 "AuditCompleted",
                                                 "TableRowOpened",
                                                 "ExportDatabaseAsked",
                                                 "CnpPolicyChosen",
                                                 "InstitutionDialogAsked",
                                                 "InstitutionEdited",
                                                 "StatementOptionsChosen",
                                                 "EscapePressed",
                                                 "FindAsked",
                                                 "HelpToggled",
                                                 "DetailTabStepped",
                                                 "OpenPathsForRun",
                                                 "MemberOpened",
                                                 "ReceiptScopeSelected",
                                                 "ReceiptFilterCleared",
                                                 "CancelReceiptTrace",
                                                 "ReceiptTraceProgress",
                                                 "ReceiptsTraced",
                                                 "MemberListSortClicked",
                                                 "DiskTick",
                                                 "DiskObserved",
                                                 "LanguageLoaded",
                                                 "PathFieldsApplied",
                                                 "InstitutionSaved",
                                                 "PathLookedUp",
                                                 "AuditTableSorted"};
    // Catches an alternative added or removed without its name. It compares only the counts, so
    // two names in the wrong order would compile and mislabel the history.
    static_assert(std::size(names) == std::variant_size_v<ViewerMessage>);
    // The payload is chosen by which fields a message has, so a new message with one of these
    // field names is printed without a change here. The first match wins: generation comes first,
    // so answers show just that, and the optional path is tested before the plain one, whose
    // branch would not compile for an optional.
    std::string payload = std::visit(
        [](const auto& m) -> std::string {
            using M = std::decay_t<decltype(m)>;
            if constexpr (requires { m.generation; })
                return fmt::format("generation {}", m.generation);
            else if constexpr (requires { m.text; })
                return fmt::format("'{}'", m.text);
            else if constexpr (requires { m.position; })
                return fmt::format("{}", m.position);
            else if constexpr (requires { m.year; })
                return fmt::format("'{}'", m.year);
            else if constexpr (std::is_same_v<M, msg::RangePresetSelected>)
                return fmt::format("'{}' '{}'", m.start, m.end);
            else if constexpr (requires { m.filter; })
                return m.filter ? fmt::format("'{}'", *m.filter) : "none";
            else if constexpr (requires { m.path.has_value(); })
                return m.path ? m.path->string() : "none";
            else if constexpr (requires { m.path; })
                return m.path.string();
            else if constexpr (requires { m.mode; })
                return fmt::format("{}", static_cast<int>(m.mode));
            else if constexpr (requires { m.tab; })
                return fmt::format("{}", static_cast<int>(m.tab));
            else if constexpr (requires { m.target; })
                return fmt::format("{}", static_cast<int>(m.target));
            else if constexpr (requires { m.show_guarantors; })
                return fmt::format("{}", m.show_guarantors);
            else
                return "";
        },
        message);
    // Gives for example PathLookedUp(generation 2); a message with none of the known fields gets
    // empty brackets.
    return fmt::format("{}({})", names[message.index()], payload);
}

// ---- the sessions -------------------------------------------------------------------------------

bool is_answer(const ViewerMessage& message) {
    // Decides two things: these messages are let through while operator messages are held, and
    // they are left out of the synchronous replay, where update_now() supplies its own answers. A
    // kind that is not listed, such as ReceiptsTraced, is held like an operator message.
    return std::holds_alternative<msg::DatasetLoaded>(message) ||
           std::holds_alternative<msg::MemberDetailLoaded>(message) ||
           std::holds_alternative<msg::AccountSheetLoaded>(message) ||
           std::holds_alternative<msg::DiskObserved>(message) || std::holds_alternative<msg::LanguageLoaded>(message) ||
           std::holds_alternative<msg::PathFieldsApplied>(message) ||
           std::holds_alternative<msg::InstitutionSaved>(message) || std::holds_alternative<msg::PathLookedUp>(message);
}

// The asynchronous runner's rules (async_viewer.hpp) over update(), with the answers in the test's
// hands: each file effect is performed as soon as it is asked, and its answer waits until the
// session delivers it, in any order. Operator messages wait while a dataset load, a settings
// file or a path lookup is unanswered; the window's timer does not.
class HeldAnswers {
public:
    // Keeps a reference, so the app must outlive the runner and must not be replaced by another
    // object during the session.
    explicit HeldAnswers(ViewerApp& app) : app_(app) {}

    // Answers have to pass, since they are what ends the holding. CancelDatasetLoad passes as
    // well: held back, it would wait for the end of the very load it is meant to stop.
    void send(const ViewerMessage& message) {
        if (!is_answer(message) && !std::holds_alternative<msg::CancelDatasetLoad>(message) &&
            !std::holds_alternative<msg::DiskTick>(message) && holding()) {
            held_.push_back(message);
            return;
        }
        apply(message);
        // Any applied message may have freed the lane, so the held ones are released here, oldest
        // first. The condition is tested again after each one, because a released message can
        // itself start a load or a lookup, and those behind it must then go on waiting.
        while (!held_.empty() && !holding()) {
            const ViewerMessage next = held_.front();
            held_.erase(held_.begin());
            apply(next);
        }
    }
    std::size_t waiting() const { return answers_.size(); }
    // Answer `index` of those waiting, oldest first; it is then also kept for a repeat.
    ViewerMessage take(std::size_t index) {
        // `index` must be below waiting(). The answer is copied before the erase destroys it, and
        // it leaves the waiting list before it is applied, as applying it may add new answers.
        ViewerMessage answer = answers_[index];
        answers_.erase(answers_.begin() + static_cast<std::ptrdiff_t>(index));
        delivered_.push_back(answer);
        return answer;
    }
    // An answer already delivered: by now always stale.
    std::optional<ViewerMessage> repeat(std::mt19937_64& random) const {
        if (delivered_.empty()) return std::nullopt;
        return pick(random, delivered_);
    }
    // A member card or a dataset load was cancelled while under way: the session went back to an
    // earlier state, which the synchronous runner, whose work is never under way, has no way to do.
    bool cancelled_a_card() const { return cancelled_card_; }
    // Checks both sides: nothing left in the runner's lists, and no lane still marked busy in the
    // state. An answer that was delivered but did not free its lane leaves the lists empty and is
    // found by the second part.
    bool settled() const {
        const PendingEffects& p = app_.pending;
        return held_.empty() && answers_.empty() && !p.dataset.busy() && !p.member.busy() && !p.sheet.busy() &&
               !p.receipts.busy() && !p.disk.busy() && !holding_lane_busy(p);
    }

private:
    bool holding() const { return holding_lane_busy(app_.pending); }

    // The flags are set before update() runs, because the update ends the work that they ask
    // about. A cancel with nothing under way changes no history and leaves the flag alone, so the
    // session is still compared at the end.
    void apply(const ViewerMessage& message) {
        if (std::holds_alternative<msg::CancelMemberDetail>(message) && member_detail_cancellable(app_)) {
            cancelled_card_ = true;
        }
        if (std::holds_alternative<msg::CancelReceiptTrace>(message) && app_.pending.receipts.busy()) {
            cancelled_card_ = true;
        }
        if (std::holds_alternative<msg::CancelDatasetLoad>(message) && app_.pending.dataset.busy()) {
            cancelled_card_ = true;
        }
        // Effects run at once and in the order asked, so each reads the disk as it is at the time
        // of the request, however late its answer is delivered. An effect without an answer adds
        // nothing to the list.
        for (const Effect& effect : update(app_, message)) {
            if (auto answer = perform(effect)) answers_.push_back(std::move(*answer));
        }
    }

    ViewerApp& app_;
    // Operator messages not yet seen by update(), in the order they were sent.
    std::vector<ViewerMessage> held_;
    // Results already computed but not yet delivered, oldest first; send() does not touch this
    // list unless update() asks for effects.
    std::vector<ViewerMessage> answers_;
    std::vector<ViewerMessage> delivered_;
    bool cancelled_card_ = false;
};

// The fixture archive two folders below a private one: the viewer searches a WOC folder's archives
// from its grandparent down, and no folder the sessions can choose may send it walking /tmp.
class SandboxedArchive {
public:
    // The steps depend on each other: the folders must exist before TMPDIR names them, and TMPDIR
    // must be set before the fixture is created and restored straight afterwards, so that nothing
    // else in the process sees the changed value.
    SandboxedArchive() {
        const std::filesystem::path deep = sandbox() / "a" / "b";
        std::filesystem::create_directories(deep);
        // The fixture makes its folder in TMPDIR.
        const char* saved = std::getenv("TMPDIR");
        // Copied into a string because the pointer from getenv() may no longer be valid after
        // setenv(). The optional keeps an unset variable apart from an empty one, so each is
        // restored as it was.
        const std::optional<std::string> previous = saved ? std::optional<std::string>(saved) : std::nullopt;
        ::setenv("TMPDIR", deep.c_str(), 1);
        // The fixture is held in an optional so that it can be created here, after TMPDIR is set;
        // a plain member would be created before the constructor's body runs.
        archive_.emplace();
        if (previous)
            ::setenv("TMPDIR", previous->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        // Without this check a fixture placed elsewhere would go unnoticed, and the searches that
        // start two folders up would walk the real temporary folder.
        if (archive_->root().parent_path() != deep) throw std::runtime_error("the fixture ignored TMPDIR");
        write_sample_archive(*archive_);
    }
    ~SandboxedArchive() { archive_.reset(); }
    const std::filesystem::path& root() const { return archive_->root(); }
    const std::filesystem::path& sandbox() const { return sandbox_.path(); }

private:
    // Declared before the archive, so it exists when the archive is placed inside it and is
    // removed after it.
    veltora::test_support::TempFolder sandbox_{"veltora-sequences"};
    std::optional<fx::FixtureArchive> archive_;
};

class UpdateSequences : public ::testing::Test {
protected:
    // The archive is declared first because its root is needed here. The relative paths that the
    // messages use, such as woc/2021/07, depend on the working directory. All sequences of one
    // test share this archive on disk; only the app state starts afresh for each.
    UpdateSequences() : cwd_(archive_.root()) {}

    // Runs sequence `seed` from `start`; the failure text, or nothing when every rule held.
    // The window is drawn before a third of the messages (those chosen from it); its counts are
    // checked then, against the state the previous message left. Between operator messages the
    // session delivers some of the answers waiting, and now and then repeats an old one.
    std::optional<std::string> run_sequence(std::uint64_t seed, const ViewerApp& start) {
        // Every choice of the session comes from this one generator, in a fixed order. Adding or
        // removing a single draw anywhere changes what an already reported seed replays.
        std::mt19937_64 random(seed);
        ViewerApp app = start;
        HeldAnswers runner(app);
        // Every chosen message that is not an answer, in the order sent, including those the
        // runner is still holding; the synchronous replay at the end is fed from this list.
        std::vector<ViewerMessage> operator_messages;
        std::string history;
        // Captures the history by reference, so the text contains all messages up to the moment it
        // is called.
        auto failure = [&](int step, std::string_view what) {
            return fmt::format("seed {}: after message {}:\n{}{}", seed, step, history, what);
        };
        // The message enters the history before it is sent, so one that throws is still listed. A
        // send can also release several held messages, and the rules then see only the state after
        // the last of them.
        auto deliver = [&](int step, const ViewerMessage& message) -> std::optional<std::string> {
            history += fmt::format("  {}\n", describe(message));
            runner.send(message);
            if (const auto broken = broken_rules(app); !broken.empty()) {
                return failure(step, fmt::format("broken: {}", fmt::join(broken, "; ")));
            }
            return std::nullopt;
        };
        const int length = 1 + static_cast<int>(random() % kLongestSequence);
        for (int step = 0; step < length; ++step) {
            // Caught here and not left to the test framework, whose report would lack the seed and
            // the history.
            try {
                std::optional<ViewerMessage> message;
                // The window is checked before the choice, so a wrong count is reported at the
                // message that caused it and not a step later.
                if (random() % 3 == 0) {
                    const Element window = view(app);
                    if (const auto wrong = wrong_counts(app, window); !wrong.empty()) {
                        return failure(step, fmt::format("window: {}", fmt::join(wrong, "; ")));
                    }
                    message = offered_message(random, window, archive_.sandbox());
                }
                if (!message) message = made_up_message(random, archive_.root(), app);
                if (!is_answer(*message)) operator_messages.push_back(*message);
                if (auto broken = deliver(step + 1, *message)) return broken;
                // Delivers up to two answers, drawn from all that are waiting. The waiting count
                // is tested each time, since a delivery can take the last answer or cause a new
                // one.
                for (int n = static_cast<int>(random() % 3); n > 0 && runner.waiting() > 0; --n) {
                    const std::size_t index =
                        std::uniform_int_distribution<std::size_t>(0, runner.waiting() - 1)(random);
                    if (auto broken = deliver(step + 1, runner.take(index))) return broken;
                }
                // A repeat is not recorded as an operator message, so if it changed anything the
                // final comparison would differ.
                if (random() % 8 == 0) {
                    if (auto old = runner.repeat(random)) {
                        if (auto broken = deliver(step + 1, *old)) return broken;
                    }
                }
            } catch (const std::exception& e) {
                return failure(step, fmt::format("exception: {}", e.what()));
            }
        }
        try {
            // The rest is delivered newest first, so superseded answers come in after the current
            // one. An answer can ask for further effects, hence a loop until nothing waits and not
            // a fixed count.
            while (runner.waiting() > 0) {
                if (auto broken = deliver(length, runner.take(runner.waiting() - 1))) return broken;
            }
            // By now nothing can arrive any more, so a lane still busy or a card still loading
            // would stay that way for the operator.
            if (!runner.settled() || member_detail_loading(app))
                return failure(length, "answers all in, yet not settled");
            if (const auto wrong = wrong_counts(app, view(app)); !wrong.empty()) {
                return failure(length, fmt::format("window: {}", fmt::join(wrong, "; ")));
            }
            // The same operator messages, each answered at once, end in the same state.
            if (runner.cancelled_a_card()) return std::nullopt;
            // Starts from the same state and goes through the same messages. Because each answer
            // arrives at once there, any difference comes from the order or the delay of the
            // answers in this session.
            ViewerApp synchronous = start;
            for (const ViewerMessage& message : operator_messages) update_now(synchronous, message);
            if (const std::string want = summary(synchronous), got = summary(app); got != want) {
                return failure(length,
                               fmt::format("differs from the synchronous runner:\n{}\nexpected:\n{}", got, want));
            }
        } catch (const std::exception& e) {
            return failure(length, fmt::format("exception in view: {}", e.what()));
        }
        return std::nullopt;
    }

    SandboxedArchive archive_;
    WorkingDirectory cwd_;
};

// A sequence that fails ends the test, as the first failure with its replay line is enough to work
// from.
TEST_F(UpdateSequences, EveryMessageKeepsTheStateConsistent) {
    const ViewerApp start = start_viewer_app();
    // Both checks must stop the test: a start that is empty or already inconsistent would make
    // every sequence pass for nothing or fail with a misleading history.
    ASSERT_EQ(start.dataset.members.size(), 3u);  // the archive loaded: sequences start from real data
    ASSERT_TRUE(broken_rules(start).empty());

    std::uint64_t first = kFirstSeed;
    int count = kSequences;
    // With the variable set, just that seed runs. A text that is not a number makes stoull()
    // throw, which fails the test instead of quietly running the full set.
    if (const char* chosen = std::getenv("VELTORA_UPDATE_SEED")) {
        first = std::stoull(chosen);
        count = 1;
    }
    for (int i = 0; i < count; ++i) {
        const std::uint64_t seed = first + static_cast<std::uint64_t>(i);
        if (const auto failure = run_sequence(seed, start)) {
            FAIL() << *failure << "\nreplay: VELTORA_UPDATE_SEED=" << seed
                   << " gui_tests --gtest_filter=UpdateSequences.*";
        }
    }
}

// The rules are not vacuous: each kind of inconsistency a faulty update could leave is reported.
TEST_F(UpdateSequences, RulesReportInconsistentStates) {
    const ViewerApp start = start_viewer_app();
    // The faults below rely on this start: choosing member 1 must be a change, and the receipt
    // fault removes the last result, which needs a list that is not empty.
    ASSERT_EQ(start.member.selected, std::optional<std::size_t>(0));
    ASSERT_FALSE(start.dataset.vouchers.empty());
    const std::vector<std::pair<const char*, std::function<void(ViewerApp&)>>> faults = {
        {"selection past the list", [](ViewerApp& app) { app.member.selected = app.member.filtered.size(); }},
        {"filtered members reordered",
         [](ViewerApp& app) { std::swap(app.member.filtered.front(), app.member.filtered.back()); }},
        {"a member twice", [](ViewerApp& app) { app.member.filtered.push_back(app.member.filtered.back()); }},
        {"a position past the register",
         [](ViewerApp& app) { app.member.filtered.back() = static_cast<std::uint32_t>(app.dataset.members.size()); }},
        {"a member the search does not name",
         [](ViewerApp& app) {
             // The key is changed together with the text, so the state looks as if the filter had
             // already run; only the list itself, still that of the old search, gives the fault
             // away.
             app.member.search = "ionescu";
             app.member.filtered_key = "ionescu";
         }},
        {"search text without its filter", [](ViewerApp& app) { app.member.filtered.pop_back(); }},
        {"card of another member", [](ViewerApp& app) { app.member.selected = 1; }},
        {"card kept after the selection was cleared", [](ViewerApp& app) { app.member.selected.reset(); }},
        {"loans kept after the selection was cleared",
         [](ViewerApp& app) {
             app.member.selected.reset();
             app.member.card = MemberCard{};
             app.member.guarantors.clear();
             app.member.loans.resize(1);
         }},
        {"members listed, none selected",
         [](ViewerApp& app) {
             // Everything that belongs to a selection is cleared too, so the rules about leftovers
             // hold and only the missing selection remains to be reported.
             app.member.selected.reset();
             app.member.card = MemberCard{};
             app.member.guarantors.clear();
             app.member.loans.clear();
         }},
        {"receipt list of another search",
         [](ViewerApp& app) {
             // The total is lowered with the list, so the rule that compares the two still holds,
             // and a shortened list is still a subset. What reports the fault is the count of
             // vouchers expected for a blank search.
             app.receipts.results.pop_back();
             app.receipts.total = app.receipts.results.size();
         }},
        {"registry filter input and list disagree", [](ViewerApp& app) { app.registry.filter = "zzz"; }},
        {"registry rows not in the registry",
         [](ViewerApp& app) { app.registry.filtered_accounts.push_back(app.registry.filtered_accounts.front()); }},
        {"guarantor of someone else", [](ViewerApp& app) { app.member.guarantors = {app.dataset.guarantors.back()}; }},
        {"totals without lines",
         [](ViewerApp& app) {
             // Only the lines are emptied; the line count may stay, since a sheet may hold fewer
             // lines than it counted. The debit of 1.00 is then the fault.
             app.sheet.lines = SharedLedgerLines();
             app.sheet.total_debit = Amount::parse("1.00");
         }},
    };
    for (const auto& [name, fault] : faults) {
        // Each fault gets a fresh copy of the start, so that damage from an earlier one cannot
        // make a later one look detected.
        ViewerApp app = start;
        fault(app);
        EXPECT_FALSE(broken_rules(app).empty()) << name;
    }
    ViewerApp miscounted = start;
    // Drawn before the member is removed, so the window shows one more than the list then holds,
    // which is the mismatch wrong_counts() has to find.
    const Element window = view(miscounted);
    miscounted.member.filtered.pop_back();
    EXPECT_FALSE(wrong_counts(miscounted, window).empty());
}

}  // namespace
}  // namespace veltora::gui
