// The viewer's update handler, message by message, on a small archive in a temporary working directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/app_operations.hpp"
#include "gui/effect_runner.hpp"
#include "gui/startup.hpp"
#include "gui/update.hpp"
#include "state_summary.hpp"
#include "viewer_fixture.hpp"

namespace veltora::gui {
namespace {

namespace fs = std::filesystem;
using namespace veltora::gui::testing;

// Checks what each message leaves in the viewer's state by reducing records to short lists of
// names, numbers or codes and comparing them with the expected ones, order included. Each test
// starts from a newly written archive with an app already started on it and the first member
// selected. Tests that use send see the state after the file work has been carried out. The tests
// about late answers call update instead, perform the effects it returns and feed the answers back
// in an order they choose, which shows which answer wins.
std::vector<std::string> names(const std::vector<MemberRecord>& members) {
    std::vector<std::string> out;
    for (const auto& m : members) out.push_back(m.name);
    return out;
}

// Contract numbers stay unsigned integers rather than text, so these results are compared with
// Contracts, while the other helpers yield strings that compare with Names.
std::vector<std::uint32_t> contracts(const std::vector<LoanRecord>& loans) {
    std::vector<std::uint32_t> out;
    for (const auto& loan : loans) out.push_back(loan.contract_number);
    return out;
}

std::vector<std::string> guarantor_names(const std::vector<GuarantorRecord>& guarantors) {
    std::vector<std::string> out;
    for (const auto& g : guarantors) out.push_back(g.name);
    return out;
}

std::vector<std::string> documents(const std::vector<LedgerLine>& lines) {
    std::vector<std::string> out;
    for (const auto& line : lines) out.push_back(line.document_number);
    return out;
}

// Receipts on a member's card wrap their voucher, so the number is one level deeper here than in
// the overload below. The argument type picks the overload, which lets tests use one name for both
// the card and the receipts view.
std::vector<std::string> receipt_numbers(const std::vector<TracedReceipt>& receipts) {
    std::vector<std::string> out;
    for (const auto& r : receipts) out.push_back(r.voucher.receipt_number);
    return out;
}

std::vector<std::string> receipt_numbers(const std::vector<VoucherRecord>& vouchers) {
    std::vector<std::string> out;
    for (const auto& v : vouchers) out.push_back(v.receipt_number);
    return out;
}

std::vector<std::string> account_codes(const std::vector<AccountRecord>& accounts) {
    std::vector<std::string> out;
    for (const auto& a : accounts) out.push_back(a.code);
    return out;
}

using Names = std::vector<std::string>;
using Contracts = std::vector<std::uint32_t>;

// Holds the archive, the working directory and the app for one test. The tests name files by
// relative paths such as "woc/2021/07/IMPRUMUT.WOK", which resolve only while the working
// directory is the root of the archive.
class UpdateTest : public ::testing::Test {
protected:
    // Members are initialised in the order of their declaration, so archive_ exists by the time
    // cwd_ asks for its root. Moving cwd_ above archive_ in the class would read an archive not
    // yet constructed.
    UpdateTest() : cwd_(archive_.root()) {
        write_sample_archive(archive_);
        // The app is assigned here rather than in the initialiser list because starting it reads
        // the sample files, which the line before has just written.
        app_ = start_viewer_app();
    }

    // Runs a message to its end: when it returns, lists and cards that depend on files are already
    // updated. The result carries a value when the message asks for a native folder dialog and is
    // empty otherwise.
    std::optional<OpenFolderDialog> send(const ViewerMessage& message) { return update_now(app_, message); }

    fx::FixtureArchive archive_;
    WorkingDirectory cwd_;
    ViewerApp app_;
};

// ---- members --------------------------------------------------------------------------------

TEST_F(UpdateTest, MemberSearchWithoutMatchClearsSelectionAndClearingRestoresEveryMember) {
    // These two checks guard the test itself. Without a selection and loans to begin with, finding
    // both empty after the search would prove nothing.
    ASSERT_EQ(app_.member.selected, 0u);
    ASSERT_FALSE(app_.member.loans.empty());

    send(msg::MemberSearchChanged{"zzz"});
    EXPECT_EQ(app_.member.search, "zzz");
    EXPECT_TRUE(app_.member.filtered.empty());
    EXPECT_FALSE(app_.member.selected.has_value());
    EXPECT_TRUE(app_.member.loans.empty());
    EXPECT_TRUE(app_.member.guarantors.empty());
    // Losing the selection empties the whole card, not just the list of loans: name, number,
    // ledger lines and receipts must all go, or the view would show details of a member who is no
    // longer listed.
    EXPECT_EQ(app_.member.card.member_name, "");
    EXPECT_TRUE(app_.member.card.ledger_lines.empty());
    EXPECT_TRUE(app_.member.card.receipts.empty());
    EXPECT_EQ(app_.member.card.card_number, 0u);

    // An empty text lists every member and selects the first one again, reading the loans and the
    // card anew. The selection held before the search is not what is brought back; it merely
    // happens to be the first as well.
    send(msg::MemberSearchChanged{""});
    EXPECT_EQ(names(filtered_member_records(app_)), (Names{"POPESCU ION", "IONESCU MARIA", "GEORGESCU VASILE"}));
    EXPECT_EQ(app_.member.selected, 0u);
    EXPECT_EQ(app_.member.card.member_name, "POPESCU ION");
    EXPECT_EQ(contracts(app_.member.loans), (Contracts{5001, 5002}));
}

TEST_F(UpdateTest, MemberSearchIsTrimmedAndLowerCasedButStoredAsTyped) {
    send(msg::MemberSearchChanged{"  IONESCU "});
    EXPECT_EQ(app_.member.search, "  IONESCU ");
    // The stored text keeps its spaces and capitals, so the input box shows what was typed, while
    // the match uses the trimmed, lower-cased form "ionescu".
    EXPECT_EQ(names(filtered_member_records(app_)), (Names{"IONESCU MARIA"}));
    // The first match is selected with its loans, guarantors (by CNP) and card.
    EXPECT_EQ(app_.member.selected, 0u);
    EXPECT_EQ(contracts(app_.member.loans), (Contracts{6001}));
    EXPECT_EQ(guarantor_names(app_.member.guarantors), (Names{"MARIN ANA"}));
    EXPECT_EQ(app_.member.card.member_name, "IONESCU MARIA");
    EXPECT_EQ(documents(app_.member.card.ledger_lines), (Names{"D2"}));
}

// Each keystroke looks only among the previous matches when its text extends the previous one;
// typed, erased, retyped elsewhere or blanked, the list is always the filter of the whole register.
TEST_F(UpdateTest, MemberSearchTypedErasedAndRetypedListsTheWholeFilter) {
    // The order of the texts matters. "i" to "ione" extends step by step, "io" erases, "o" and
    // "pop" after "  POP" change the start of the text, and "5002" to "500" does the same for
    // contract numbers. The last "ion" follows "zzz", which matched nobody: narrowing that empty
    // list would find no one, so the search has to go back to the whole register.
    for (const std::string text : {"i", "io", "ion", "ione", "io", "o", "ion", "", "  POP", "pop", "popx", "5002",
                                   "500", "ESCU", "escu m", "zzz", "ion"}) {
        send(msg::MemberSearchChanged{text});
        EXPECT_EQ(names(filtered_member_records(app_)),
                  names(filter_members(app_.dataset.members, app_.dataset.member_contracts, text)))
            << text;
    }
    // The loop compares two computed lists, which could both be wrong in the same way. This fixed
    // list pins the last text, "ion", found in the first name as a given name and in the second as
    // the start of a surname.
    EXPECT_EQ(names(filtered_member_records(app_)), (Names{"POPESCU ION", "IONESCU MARIA"}));
}

TEST_F(UpdateTest, MemberSearchFindsAMemberByContractNumber) {
    // The first member has contracts 5001 and 5002, and no name contains digits, so the match can
    // come only from the contract numbers.
    send(msg::MemberSearchChanged{"5002"});
    EXPECT_EQ(names(filtered_member_records(app_)), (Names{"POPESCU ION"}));
}

TEST_F(UpdateTest, SelectingAMemberReadsItsLoansGuarantorsAndCard) {
    // POPESCU ION at start: guarantor by card number, card over 2016-2021 (the 2015 line is outside).
    EXPECT_EQ(guarantor_names(app_.member.guarantors), (Names{"VASILESCU DAN"}));
    EXPECT_EQ(documents(app_.member.card.ledger_lines), (Names{"D1", "D3"}));
    EXPECT_EQ(receipt_numbers(app_.member.card.receipts), (Names{"R1", "R3"}));

    // The third member has neither loans nor guarantors, so the lists left by the first member
    // must be emptied, not kept. The card still gets a name and number although it has no ledger
    // lines.
    send(msg::MemberSelected{2});
    EXPECT_EQ(app_.member.selected, 2u);
    EXPECT_TRUE(app_.member.loans.empty());
    EXPECT_TRUE(app_.member.guarantors.empty());
    EXPECT_EQ(app_.member.card.member_name, "GEORGESCU VASILE");
    EXPECT_EQ(app_.member.card.card_number, 303u);
    EXPECT_TRUE(app_.member.card.ledger_lines.empty());
}

TEST_F(UpdateTest, MemberSelectedPastTheEndChangesNothing) {
    send(msg::MemberSearchChanged{"ionescu"});
    // With one match, 0 is the only valid position. Position 1 would be valid among the three
    // members of the whole register, so sending it shows that the bound is the filtered list.
    ASSERT_EQ(app_.member.filtered.size(), 1u);

    send(msg::MemberSelected{1});
    send(msg::MemberSelected{99});
    EXPECT_EQ(app_.member.selected, 0u);
    EXPECT_EQ(app_.member.card.member_name, "IONESCU MARIA");
    EXPECT_EQ(contracts(app_.member.loans), (Contracts{6001}));
}

TEST_F(UpdateTest, SelectingWithoutLoanFileGivesNoLoans) {
    // The file goes away after start-up, so the empty list below shows that a selection reads
    // loans from disk each time. An absent loan file gives no loans, and the rest of the card is
    // still filled.
    fs::remove("woc/2021/07/IMPRUMUT.WOK");
    send(msg::MemberSelected{1});
    EXPECT_EQ(app_.member.card.member_name, "IONESCU MARIA");
    EXPECT_TRUE(app_.member.loans.empty());
}

// ---- period of the card ---------------------------------------------------------------------

TEST_F(UpdateTest, TypingAPeriodStoresTheTextsWithoutRebuildingTheCard) {
    // Typing only stores text, the trailing space included. The card keeps D1 and D3 until
    // ApplyRange is sent, so half-typed dates never reach the card.
    send(msg::RangeStartChanged{"01.01.2015"});
    send(msg::RangeEndChanged{"31.12.2015 "});
    EXPECT_EQ(app_.member.range_start_text, "01.01.2015");
    EXPECT_EQ(app_.member.range_end_text, "31.12.2015 ");
    EXPECT_EQ(documents(app_.member.card.ledger_lines), (Names{"D1", "D3"}));
}

TEST_F(UpdateTest, ApplyRangeRebuildsOnlyTheCard) {
    // Changing the loan file on disk shows whether the loans are read again.
    archive_.write("woc/2021/07", "IMPRUMUT.WOK", {fx::encode_loan_block({})});
    send(msg::RangeStartChanged{"01.01.2015"});
    send(msg::RangeEndChanged{"31.12.2015"});

    // Only the card is rebuilt. For 2015 it holds D4 alone, while the loans stay 5001 and 5002
    // from memory even though the file on disk now has none.
    send(msg::ApplyRange{});
    EXPECT_EQ(documents(app_.member.card.ledger_lines), (Names{"D4"}));
    EXPECT_EQ(app_.member.card.member_name, "POPESCU ION");
    EXPECT_EQ(contracts(app_.member.loans), (Contracts{5001, 5002}));
    EXPECT_EQ(app_.member.selected, 0u);

    // Selecting again does read them.
    send(msg::MemberSelected{0});
    EXPECT_TRUE(app_.member.loans.empty());
}

TEST_F(UpdateTest, ApplyRangeWithoutSelectedMemberDoesNothing) {
    // Without a match no member is selected, so ApplyRange has no card to rebuild and the empty
    // one stays.
    send(msg::MemberSearchChanged{"zzz"});
    send(msg::RangeStartChanged{"1990"});
    send(msg::ApplyRange{});
    EXPECT_FALSE(app_.member.selected.has_value());
    EXPECT_EQ(app_.member.card.member_name, "");
    EXPECT_TRUE(app_.member.card.ledger_lines.empty());
}

TEST_F(UpdateTest, RangePresetSetsBothTextsAndRebuildsTheCard) {
    // Unlike typing in the two fields, a preset takes effect at once, with no ApplyRange. The wide
    // period adds D4 of 2015 to D1 and D3; D2 stays out because it belongs to the second member.
    send(msg::RangePresetSelected{"01.01.1990", "31.12.2050"});
    EXPECT_EQ(app_.member.range_start_text, "01.01.1990");
    EXPECT_EQ(app_.member.range_end_text, "31.12.2050");
    EXPECT_EQ(documents(app_.member.card.ledger_lines), (Names{"D1", "D3", "D4"}));
}

// ---- receipts -------------------------------------------------------------------------------

TEST_F(UpdateTest, ReceiptSearchAndCashDeskFilterCombine) {
    ASSERT_EQ(receipt_numbers(app_.receipts.results), (Names{"R1", "R2", "R3"}));

    // The text filter alone leaves R1 and R3. Neither is from cash desk 5121, so adding the desk
    // below leaves nothing: a receipt must pass both filters.
    send(msg::ReceiptSearchChanged{"  Popescu "});
    EXPECT_EQ(app_.receipts.search, "  Popescu ");
    EXPECT_EQ(receipt_numbers(app_.receipts.results), (Names{"R1", "R3"}));

    send(msg::CashDeskFilterSelected{"5121"});
    EXPECT_EQ(app_.receipts.cash_desk_filter, "5121");
    EXPECT_TRUE(app_.receipts.results.empty());

    // Clearing the text leaves the desk filter in force, so only R2 is listed. The two filters are
    // kept apart, and changing one does not reset the other.
    send(msg::ReceiptSearchChanged{""});
    EXPECT_EQ(receipt_numbers(app_.receipts.results), (Names{"R2"}));

    // No value means every cash desk, and with the text already empty the full list returns.
    send(msg::CashDeskFilterSelected{std::nullopt});
    EXPECT_EQ(receipt_numbers(app_.receipts.results), (Names{"R1", "R2", "R3"}));
}

// ---- account sheet --------------------------------------------------------------------------

TEST_F(UpdateTest, StartUpSheetCoversEveryArchiveNewestFirst) {
    EXPECT_EQ(documents(*app_.sheet.lines), (Names{"D1", "D2", "D3", "D4"}));
    // The total adds the amounts of all four lines: D1 100.00, D2 50.00, D3 30.00 and D4 7.00 give
    // 187.00. It stands on the credit side, and the debit total stays 0.00, because of the account
    // the sheet starts with.
    EXPECT_EQ(app_.sheet.total_credit.to_string(), "187.00");
    EXPECT_EQ(app_.sheet.total_debit.to_string(), "0.00");
}

TEST_F(UpdateTest, ArchiveYearOnlyExactlyToateMeansEveryYear) {
    struct Case {
        std::string year;
        Names expected;
    };
    // The year text is compared exactly: a leading space or a small first letter makes it an
    // ordinary year that no folder bears, which gives an empty sheet, not an error. The other rows
    // show where the lines lie: D3 in 2020, D4 in 2015, and so D1 and D2 in 2021.
    const std::vector<Case> cases = {
        {"2020", {"D3"}},
        {" Toate", {}},  // a year text that names no folder
        {"Toate", {"D1", "D2", "D3", "D4"}},
        {"2015", {"D4"}},
        {"toate", {}},
    };
    for (const auto& c : cases) {
        send(msg::ArchiveYearSelected{c.year});
        EXPECT_EQ(app_.sheet.year, c.year);
        EXPECT_EQ(documents(*app_.sheet.lines), c.expected) << "year '" << c.year << "'";
    }
}

TEST_F(UpdateTest, LedgerAccountAndPartnerAreTrimmedButStoredAsTyped) {
    // The same four lines match 5311 on their debit side, so the sum of 187.00 moves from credit
    // to debit. The totals follow the side on which the searched account stands.
    send(msg::LedgerAccountChanged{" 5311 "});
    EXPECT_EQ(app_.sheet.account, " 5311 ");
    EXPECT_EQ(documents(*app_.sheet.lines), (Names{"D1", "D2", "D3", "D4"}));
    EXPECT_EQ(app_.sheet.total_debit.to_string(), "187.00");
    EXPECT_EQ(app_.sheet.total_credit.to_string(), "0.00");

    // The partner text narrows the search on top of the account, which is still " 5311 ". Only D2
    // is left, so the debit total is its 50.00.
    send(msg::LedgerPartnerChanged{"  ionescu "});
    EXPECT_EQ(app_.sheet.partner, "  ionescu ");
    EXPECT_EQ(documents(*app_.sheet.lines), (Names{"D2"}));
    EXPECT_EQ(app_.sheet.total_debit.to_string(), "50.00");

    // Only white space: no partner filter.
    send(msg::LedgerPartnerChanged{"   "});
    EXPECT_EQ(documents(*app_.sheet.lines).size(), 4u);
}

TEST_F(UpdateTest, SearchAllArchivesRereadsTheArchivesKeepsTheFirstLinesAndCountsEveryOne) {
    // The 1001 small lines replace the 2015 journal that held D4. Together with D1, D2 and D3 the
    // archive then has 1004 lines, four more than the table keeps.
    std::vector<fx::LedgerFields> many(1001, fx::LedgerFields{.document_number = "X",
                                                              .partner_text = "ANON",
                                                              .debit_account = "5311.01",
                                                              .credit_account = "113.01.01",
                                                              .amount = 1});
    archive_.write("woc/2015/06", "ARHCONT.WOK", fx::encode_records(many));
    // The file on disk has changed but the sheet still shows its old four lines; a new search has
    // to be asked for.
    ASSERT_EQ(app_.sheet.lines.size(), 4u);  // nothing is watched

    send(msg::SearchAllArchives{});
    ASSERT_EQ(app_.sheet.lines.size(), 1000u);
    // Newest lines come first, so D1 to D3 take the first three places and 997 of the small 2015
    // lines fill the rest of the 1000. The cut falls on the oldest lines.
    EXPECT_EQ(app_.sheet.lines[2].document_number, "D3");
    EXPECT_EQ(app_.sheet.lines.back().document_number, "X");
    // The table holds 1000 lines; the count and the totals cover all 1004: 180.00 of D1..D3 and 1001 of 1.00.
    EXPECT_EQ(app_.sheet.line_count, 1004u);
    EXPECT_EQ(app_.sheet.total_credit.to_string(), "1181.00");
}

// A journal that cannot be read is left out of the sheet and the card and kept in the state with
// its error, for the footer to tell; a later search over readable journals forgets it.
TEST_F(UpdateTest, UnreadableJournalIsKeptInTheStateAndForgottenOnceReadable) {
    const std::filesystem::path journal = archive_.root() / "woc/2020/12/ARHCONT.WOK";
    const std::filesystem::path intact = archive_.root() / "ARHCONT.intact";
    // The copy is put beside the woc folder, not inside it, so that the searches do not meet it as
    // part of the archive.
    std::filesystem::copy_file(journal, intact);
    // Cutting the journal to 83 bytes leaves a size the reader rejects, which is the error
    // expected below. The file still exists, so this differs from an absent one.
    std::filesystem::resize_file(journal, 82 + 1);

    send(msg::SearchAllArchives{});
    // D3 was in the damaged journal and drops out, while the lines of the other journals are still
    // shown. One unreadable file does not fail the whole search.
    EXPECT_EQ(documents(*app_.sheet.lines), (Names{"D1", "D2", "D4"}));
    ASSERT_EQ(app_.sheet.skipped.size(), 1u);
    // The path is relative, as the archive folders are found from the working directory, and so
    // differs from the absolute path used above to damage the file.
    EXPECT_EQ(app_.sheet.skipped[0].path, std::filesystem::path("woc/2020/12/ARHCONT.WOK"));
    EXPECT_NE(app_.sheet.skipped[0].error.as<InvalidFileSizeError>(), nullptr);

    // The card reads the journals on its own and keeps its own list of skipped files, so the
    // member is selected again to see the effect there. D3 is absent and D1 remains.
    send(msg::MemberSelected{0});
    EXPECT_EQ(documents(app_.member.card.ledger_lines), (Names{"D1"}));
    ASSERT_EQ(app_.member.card.skipped.size(), 1u);
    EXPECT_EQ(app_.member.card.skipped[0].path, std::filesystem::path("woc/2020/12/ARHCONT.WOK"));

    // The damaged journal is still in place, and copy_file fails on an existing target unless it
    // is told to overwrite.
    std::filesystem::copy_file(intact, journal, std::filesystem::copy_options::overwrite_existing);
    send(msg::SearchAllArchives{});
    EXPECT_EQ(documents(*app_.sheet.lines), (Names{"D1", "D2", "D3", "D4"}));
    EXPECT_TRUE(app_.sheet.skipped.empty());
    // The search before this renewed only the sheet. The card's list of skipped files is renewed
    // when the card itself is read again.
    send(msg::MemberSelected{0});
    EXPECT_TRUE(app_.member.card.skipped.empty());
}

TEST_F(UpdateTest, FailedSheetSearchKeepsThePreviousSheet) {
    // Narrowing to 2020 first gives a sheet unlike the one at start-up. If the failed result below
    // reset or emptied the sheet, D3 and its 30.00 would not survive.
    send(msg::ArchiveYearSelected{"2020"});
    apply_ledger_result(app_, std::unexpected(LegacyError(IndexOutOfBoundsError{7, 5})));
    EXPECT_EQ(documents(*app_.sheet.lines), (Names{"D3"}));
    EXPECT_EQ(app_.sheet.total_credit.to_string(), "30.00");
}

// ---- chart of accounts and guarantors -------------------------------------------------------

TEST_F(UpdateTest, RegistryFilterAppliesToTheListShownAndToggleFiltersTheOtherListWithTheSameInput) {
    // The filter trims its text and matches 113.01.01 only; 5311.01 has the digits 311 but not 113
    // in a row.
    send(msg::RegistryFilterChanged{" 113 "});
    EXPECT_EQ(app_.registry.filter, " 113 ");
    EXPECT_EQ(account_codes(app_.registry.filtered_accounts), (Names{"113.01.01"}));

    // The input still reads " 113 " after the toggle, so the guarantors shown are those it matches:
    // DOBRE GHEORGHE, whose contract is 1130.
    send(msg::RegistryToggled{true});
    EXPECT_TRUE(app_.registry.show_guarantors);
    EXPECT_EQ(app_.registry.filter, " 113 ");
    EXPECT_EQ(guarantor_names(app_.registry.filtered_guarantors), (Names{"DOBRE GHEORGHE"}));

    send(msg::RegistryFilterChanged{"Marin"});
    EXPECT_EQ(guarantor_names(app_.registry.filtered_guarantors), (Names{"MARIN ANA"}));

    // Back to the accounts with "Marin" in the input: no account matches it.
    send(msg::RegistryToggled{false});
    EXPECT_TRUE(app_.registry.filtered_accounts.empty());
    // Clearing the text is seen first in the accounts and then, after the toggle, in the
    // guarantors, so neither list keeps the old filter.
    send(msg::RegistryFilterChanged{""});
    EXPECT_EQ(account_codes(app_.registry.filtered_accounts), (Names{"113.01.01", "5311.01", "4282"}));
    send(msg::RegistryToggled{true});
    EXPECT_EQ(guarantor_names(app_.registry.filtered_guarantors),
              (Names{"VASILESCU DAN", "MARIN ANA", "DOBRE GHEORGHE"}));
}

// ---- plain field changes --------------------------------------------------------------------

TEST_F(UpdateTest, ModeAndDetailTabChangeOnlyThemselves) {
    send(msg::ModeSelected{ViewMode::Templates});
    send(msg::DetailTabSelected{DetailTab::CashFlows});
    EXPECT_EQ(app_.mode, ViewMode::Templates);
    EXPECT_EQ(app_.detail_tab, DetailTab::CashFlows);
    EXPECT_EQ(app_.member.selected, 0u);
    EXPECT_EQ(app_.member.card.member_name, "POPESCU ION");
    EXPECT_FALSE(app_.paths.panel_open);
}

TEST_F(UpdateTest, LanguageToggledTwiceReturnsToRomanianLeavingTheDataAlone) {
    // A search is set first so that the state is no longer the one at start-up. If a change of
    // language reloaded or reset the data, the checks at the end would show it.
    send(msg::MemberSearchChanged{"ionescu"});

    send(msg::LanguageToggled{});
    EXPECT_EQ(app_.language, Language::English);
    EXPECT_EQ(app_.strings.app.title, "Veltora - C.A.R. Financial System");

    send(msg::LanguageToggled{});
    EXPECT_EQ(app_.language, Language::Romanian);
    EXPECT_EQ(app_.strings.app.title, "Veltora - Sistem Financiar C.A.R.");

    EXPECT_EQ(app_.member.search, "ionescu");
    EXPECT_EQ(names(filtered_member_records(app_)), (Names{"IONESCU MARIA"}));
    EXPECT_EQ(app_.member.selected, 0u);
}

// ---- path panel -----------------------------------------------------------------------------

TEST_F(UpdateTest, OpeningThePanelDiscardsEditsMadeBeforeACancel) {
    send(msg::OpenPathPanel{});
    send(msg::WocPathEdited{"typed/woc"});
    send(msg::FirPathEdited{"typed/fir"});
    EXPECT_EQ(app_.paths.woc_input, "typed/woc");
    EXPECT_EQ(app_.paths.fir_input, "typed/fir");

    // Closing leaves the edits in the input fields. They are dropped when the panel opens again,
    // which refills both fields from the configuration, so a cancelled edit cannot be saved by
    // accident later.
    send(msg::ClosePathPanel{});
    EXPECT_FALSE(app_.paths.panel_open);
    EXPECT_EQ(app_.paths.woc_input, "typed/woc");

    // Opening the panel also clears the status line, so an old message does not appear to speak
    // about the new edits.
    app_.status_message = "old";
    send(msg::OpenPathPanel{});
    EXPECT_TRUE(app_.paths.panel_open);
    EXPECT_EQ(app_.paths.woc_input, "woc/2021/07");
    EXPECT_EQ(app_.paths.fir_input, "FIR");
    EXPECT_FALSE(app_.status_message.has_value());
}

TEST_F(UpdateTest, EditingAPathFieldLeavesTheStatusLine) {
    // Typing in a field does not clear the message, whereas picking a folder does.
    app_.status_message = "Căi detectate automat cu succes!";
    send(msg::WocPathEdited{"  x  "});
    EXPECT_EQ(app_.paths.woc_input, "  x  ");
    EXPECT_EQ(app_.status_message, "Căi detectate automat cu succes!");
}

TEST_F(UpdateTest, SavingValidPathsTrimsWritesReloadsAndClosesThePanel) {
    // The texts are chosen to have a visible effect after the reload. "elena" matches nobody in
    // the first folder, so no member is selected before saving, and it matches the one member of
    // the new folder.
    send(msg::MemberSearchChanged{"elena"});
    send(msg::ReceiptSearchChanged{"R2"});
    send(msg::RegistryFilterChanged{"zzz"});
    send(msg::RangeEndChanged{"31.12.2030"});
    send(msg::ModeSelected{ViewMode::AccountSheets});
    send(msg::OpenPathPanel{});
    send(msg::WocPathEdited{"  other/2022/01 "});
    send(msg::FirPathEdited{"\tFIR "});

    send(msg::SavePaths{});

    // The configuration and the file hold the trimmed paths; the spaces around the one and the tab
    // before the other are gone.
    EXPECT_EQ(app_.config.woc_dir, fs::path("other/2022/01"));
    EXPECT_EQ(app_.config.fir_dir, fs::path("FIR"));
    const std::string written = read_text("config.ini");
    EXPECT_NE(written.find("woc_dir = other/2022/01\n"), std::string::npos) << written;
    EXPECT_NE(written.find("fir_dir = FIR\n"), std::string::npos) << written;

    EXPECT_EQ(app_.status_message, "Configurație salvată și validată cu succes!");
    EXPECT_FALSE(app_.status_is_error);
    EXPECT_FALSE(app_.paths.panel_open);
    EXPECT_EQ(app_.dataset.loaded_woc_dir, fs::path("other/2022/01"));
    // The archive root lies two levels above the configured folder: other/2022/01 gives other. The
    // account sheet then searches the journals below that root.
    EXPECT_EQ(app_.dataset.archives.root, fs::path("other"));
    ASSERT_EQ(app_.dataset.archives.folders.size(), 1u);

    // A fresh dataset: every list replaced, each filtered copy by the text in its box.
    EXPECT_EQ(names(app_.dataset.members), (Names{"STAN ELENA"}));
    EXPECT_EQ(names(filtered_member_records(app_)), (Names{"STAN ELENA"}));
    EXPECT_TRUE(app_.dataset.vouchers.empty());
    EXPECT_TRUE(app_.receipts.results.empty());
    EXPECT_TRUE(app_.dataset.accounts.empty());
    EXPECT_TRUE(app_.registry.filtered_accounts.empty());
    EXPECT_TRUE(app_.dataset.guarantors.empty());
    EXPECT_TRUE(app_.dataset.member_contracts.empty());
    EXPECT_EQ(app_.member.selected, 0u);
    EXPECT_TRUE(app_.member.loans.empty());
    EXPECT_EQ(app_.member.card.member_name, "STAN ELENA");
    // E1 is the new folder's only line, and it appears both on the card and on the sheet. Nothing
    // of D1 to D4 remains, as both are rebuilt from the new root.
    EXPECT_EQ(documents(app_.member.card.ledger_lines), (Names{"E1"}));
    EXPECT_EQ(documents(*app_.sheet.lines), (Names{"E1"}));

    // Texts and mode survive the reload.
    EXPECT_EQ(app_.member.search, "elena");
    EXPECT_EQ(app_.receipts.search, "R2");
    EXPECT_EQ(app_.registry.filter, "zzz");
    EXPECT_EQ(app_.member.range_end_text, "31.12.2030");
    EXPECT_EQ(app_.mode, ViewMode::AccountSheets);
}

// After a reload each search box and the list under it agree: the typed texts filter the new
// records (a box kept its text while its list showed every record).
TEST_F(UpdateTest, ReloadFiltersTheNewListsByTheTextsInTheBoxes) {
    send(msg::MemberSearchChanged{"IONESCU"});
    send(msg::ReceiptSearchChanged{"R2"});
    send(msg::RegistryFilterChanged{"zzz"});
    // The number is taken before the reload, so the check below compares the filtered list with
    // itself rather than with a number fixed in the test.
    const std::size_t receipts_shown = app_.receipts.results.size();
    send(msg::OpenPathPanel{});
    send(msg::SavePaths{});  // the same folders, loaded again

    EXPECT_EQ(app_.status_message, "Configurație salvată și validată cu succes!");
    EXPECT_EQ(app_.dataset.members.size(), 3u);
    EXPECT_EQ(names(filtered_member_records(app_)),
              names(filter_members(app_.dataset.members, app_.dataset.member_contracts, "ionescu")));
    // The filter must really hide something. If every member matched, a reload that ignored the
    // text would give the same list and pass.
    EXPECT_LT(app_.member.filtered.size(), app_.dataset.members.size());
    EXPECT_EQ(app_.receipts.results.size(), receipts_shown);
    EXPECT_LT(app_.receipts.results.size(), app_.dataset.vouchers.size());
    EXPECT_FALSE(app_.dataset.accounts.empty());
    EXPECT_TRUE(app_.registry.filtered_accounts.empty());
    EXPECT_TRUE(app_.registry.filtered_guarantors.empty());

    // The save above closed the panel, but editing and saving work on the stored fields whether or
    // not the panel is open.
    send(msg::WocPathEdited{"other/2022/01"});
    send(msg::SavePaths{});  // no member of the other folder matches

    EXPECT_EQ(app_.member.search, "IONESCU");
    EXPECT_TRUE(app_.member.filtered.empty());
    EXPECT_FALSE(app_.member.selected.has_value());
    EXPECT_EQ(app_.member.card.member_name, "");
}

TEST_F(UpdateTest, SavingToAFolderWithoutMembersClearsTheSelection) {
    send(msg::WocPathEdited{"empty-woc"});
    // An empty folder is valid as long as it exists, so the save succeeds. The selection of the
    // old first member must go with the old list, since position 0 no longer exists.
    send(msg::SavePaths{});
    EXPECT_EQ(app_.status_message, "Configurație salvată și validată cu succes!");
    EXPECT_TRUE(app_.dataset.members.empty());
    EXPECT_FALSE(app_.member.selected.has_value());
    EXPECT_TRUE(app_.member.loans.empty());
    EXPECT_TRUE(app_.member.guarantors.empty());
    EXPECT_EQ(app_.member.card.member_name, "");
    EXPECT_TRUE(app_.sheet.lines.empty());
}

TEST_F(UpdateTest, SavingWithOnlyOneExistingPathWritesTheFileWarnsAndKeepsTheData) {
    // No FIR candidate may exist either, or resolution would find it.
    fs::rename("FIR", "templates");
    send(msg::OpenPathPanel{});
    send(msg::WocPathEdited{"other/2022/01"});
    // One path exists and the other does not. The file is written with both as typed, but no data
    // is loaded unless both are found.
    send(msg::FirPathEdited{"NO-SUCH-FIR"});

    send(msg::SavePaths{});

    const std::string written = read_text("config.ini");
    EXPECT_NE(written.find("woc_dir = other/2022/01\n"), std::string::npos) << written;
    EXPECT_NE(written.find("fir_dir = NO-SUCH-FIR\n"), std::string::npos) << written;
    EXPECT_EQ(app_.status_message,
              "Atenție: Una sau ambele căi nu există pe disc. config.ini a fost actualizat totuși.");
    EXPECT_TRUE(app_.status_is_error);
    EXPECT_TRUE(app_.paths.panel_open);
    // The configuration in memory already has the new paths while the data shown still comes from
    // the old folder. After a failed validation the two may differ, and loaded_woc_dir tells which
    // folder the data came from.
    EXPECT_EQ(app_.config.fir_dir, fs::path("NO-SUCH-FIR"));
    EXPECT_EQ(app_.dataset.loaded_woc_dir, fs::path("woc/2021/07"));
    EXPECT_EQ(app_.dataset.archives.root, fs::path("woc"));
    EXPECT_EQ(app_.dataset.members.size(), 3u);
    EXPECT_EQ(app_.member.card.member_name, "POPESCU ION");
    EXPECT_EQ(app_.sheet.lines.size(), 4u);
}

TEST_F(UpdateTest, SettingsFileThatCannotBeWrittenIsReported) {
    fs::remove("config.ini");
    // A directory by the name of the settings file makes writing fail for every user, which
    // withdrawing permissions would not do for an administrator.
    fs::create_directory("config.ini");
    send(msg::OpenPathPanel{});
    send(msg::WocPathEdited{"other/2022/01"});

    send(msg::SavePaths{});

    const std::string prefix = "Eroare la scriere config.ini: ";
    ASSERT_TRUE(app_.status_message.has_value());
    EXPECT_TRUE(app_.status_message->starts_with(prefix)) << *app_.status_message;
    // The words after the prefix depend on the system, so the test asks only that some reason
    // follows.
    EXPECT_GT(app_.status_message->size(), prefix.size());
    EXPECT_TRUE(app_.status_is_error);
    EXPECT_TRUE(app_.paths.panel_open);
    EXPECT_EQ(app_.config.woc_dir, fs::path("other/2022/01"));  // kept in memory
    EXPECT_EQ(app_.dataset.loaded_woc_dir, fs::path("woc/2021/07"));
    EXPECT_EQ(app_.dataset.members.size(), 3u);
}

TEST_F(UpdateTest, AutoDetectionFillsTheFieldsWithoutSaving) {
    const std::string before = read_text("config.ini");
    // Both fields get values that detection would not produce, so the paths found below must come
    // from the detection itself.
    send(msg::WocPathEdited{"x"});
    send(msg::FirPathEdited{"y"});

    send(msg::AutoDetectPaths{});
    EXPECT_EQ(app_.paths.woc_input, "woc/2021/07");
    EXPECT_EQ(app_.paths.fir_input, "FIR");
    EXPECT_EQ(app_.status_message, "Căi detectate automat cu succes!");
    EXPECT_FALSE(app_.status_is_error);
    EXPECT_EQ(read_text("config.ini"), before);
}

TEST_F(UpdateTest, PartialAutoDetectionWarnsAndShowsWhatWasFound) {
    fx::FixtureArchive bare;
    bare.path("woc");
    // The second working directory is declared after the folder it points to and is therefore
    // destroyed first, which keeps the folder in place for as long as it is in use.
    WorkingDirectory in_bare(bare.root());
    const ViewerConfig config_before = app_.config;

    send(msg::AutoDetectPaths{});
    // The folder found replaces the configured path in the field, while FIR is filled in although
    // no such folder exists here. The status is marked as an error, and neither the configuration
    // nor a settings file is touched.
    EXPECT_EQ(app_.paths.woc_input, "woc");
    EXPECT_EQ(app_.paths.fir_input, "FIR");
    EXPECT_EQ(app_.status_message, "Detectare parțială. Vă rugăm să verificați dacă directoarele există.");
    EXPECT_TRUE(app_.status_is_error);
    EXPECT_EQ(app_.config.woc_dir, config_before.woc_dir);
    EXPECT_EQ(app_.config.fir_dir, config_before.fir_dir);
    EXPECT_FALSE(fs::exists(bare.root() / "config.ini"));
}

// ---- answers of the file work --------------------------------------------------------------

// The answer a message's one file effect of kind E brings back.
template <class E>
ViewerMessage answer_of(const Effects& effects) {
    for (const Effect& effect : effects) {
        // The effect is carried out at once, but its answer is only returned, not applied; the
        // caller decides when to pass it to update. The type asked for must be one that brings an
        // answer, as the result is dereferenced directly.
        if (std::holds_alternative<E>(effect)) return *perform(effect);
    }
    // This failure does not stop the function, which still has to return some message, so the
    // caller runs on with the one below and the test is reported as failed.
    ADD_FAILURE() << "no such effect";
    return msg::ClosePathPanel{};
}

TEST_F(UpdateTest, AnAnswerToAnOlderGenerationArrivingLastIsDropped) {
    // Two selections, answered newest first: the card stays that of the newest.
    const ViewerMessage older = answer_of<LoadMemberDetail>(update(app_, msg::MemberSelected{1}));
    // Both selections are made before either answer is applied, so two answers are on their way at
    // once and the second selection makes the first one outdated.
    const ViewerMessage newer = answer_of<LoadMemberDetail>(update(app_, msg::MemberSelected{2}));
    EXPECT_TRUE(member_detail_loading(app_));
    update(app_, newer);
    // Loading ends as soon as the newest answer is in, even though the older one has not arrived.
    // An outdated answer is not waited for.
    EXPECT_FALSE(member_detail_loading(app_));
    const std::string third = filtered_member(app_, 2).name;
    EXPECT_EQ(app_.member.card.member_name, third);
    update(app_, older);
    update(app_, newer);  // a repeat of the applied one changes nothing either
    EXPECT_EQ(app_.member.card.member_name, third);
    EXPECT_FALSE(member_detail_loading(app_));

    // Two account-sheet searches: the older answer, last, does not bring its lines back.
    const ViewerMessage year_2020 = answer_of<SearchAccountSheet>(update(app_, msg::ArchiveYearSelected{"2020"}));
    const ViewerMessage year_2021 = answer_of<SearchAccountSheet>(update(app_, msg::ArchiveYearSelected{"2021"}));
    update(app_, year_2021);
    // The function reads the sheet each time it is called, so calling it before and after the late
    // answer compares two moments and not two copies of one.
    const auto lines = [this] { return each(*app_.sheet.lines, [](const auto& l) { return l.document_number; }); };
    const std::vector<std::string> of_2021 = lines();
    update(app_, year_2020);
    EXPECT_EQ(lines(), of_2021);
    // The sheet must also be the right one: D1 and D2 are the lines of 2021. An unchanged list
    // alone could have been wrong from the start.
    EXPECT_EQ(of_2021, (std::vector<std::string>{"D1", "D2"}));
}

TEST_F(UpdateTest, ASearchThatClearsTheSelectionVoidsTheCardOnItsWay) {
    const ViewerMessage card = answer_of<LoadMemberDetail>(update(app_, msg::MemberSelected{1}));
    // A search that matches nobody has nothing to read and so asks for no file work. It must still
    // outdate the request made before it, or the late card would fill the view of a member no
    // longer selected.
    EXPECT_TRUE(update(app_, msg::MemberSearchChanged{"zzz"}).empty());
    EXPECT_FALSE(member_detail_loading(app_));
    update(app_, card);
    EXPECT_FALSE(app_.member.selected.has_value());
    EXPECT_EQ(app_.member.card.member_name, "");
}

// ---- native folder dialogs ------------------------------------------------------------------

// The dialog starts in the field's path as typed, trimmed; the host drops one that does not exist.
TEST_F(UpdateTest, BrowseAsksForTheFolderDialogStartingInTheTypedPath) {
    // Each row gives the typed text and the whole dialog request. Blank text gives no starting
    // folder, while a path that does not exist or names a file is passed on as it is.
    struct Case {
        ViewerMessage message;
        std::string typed;
        OpenFolderDialog expected;
    };
    const std::string woc_title = "Selectează Directorul WOC (Arhive Binare RazaDezi)";
    const std::string fir_title = "Selectează Directorul FIR (Șabloane Chitanțe RazaDezi)";
    const std::vector<Case> cases = {
        {msg::BrowseWoc{}, " woc/2021/07 ", {PathTarget::Woc, woc_title, fs::path("woc/2021/07")}},
        {msg::BrowseWoc{}, "", {PathTarget::Woc, woc_title, std::nullopt}},
        {msg::BrowseWoc{}, "   ", {PathTarget::Woc, woc_title, std::nullopt}},
        {msg::BrowseFir{}, "missing", {PathTarget::Fir, fir_title, fs::path("missing")}},
        {msg::BrowseFir{}, "FIR/chitanta.xml", {PathTarget::Fir, fir_title, fs::path("FIR/chitanta.xml")}},
    };
    for (const auto& c : cases) {
        const bool woc = std::holds_alternative<msg::BrowseWoc>(c.message);
        (woc ? app_.paths.woc_input : app_.paths.fir_input) = c.typed;
        // Asking for the dialog must leave both the field and the status line as they were; only a
        // folder picked later changes them. Since the loop goes through one app, the message is
        // set anew for each row.
        app_.status_message = "kept";
        EXPECT_EQ(send(c.message), c.expected) << "typed '" << c.typed << "'";
        EXPECT_EQ((woc ? app_.paths.woc_input : app_.paths.fir_input), c.typed);
        EXPECT_EQ(app_.status_message, "kept");
    }
}

// The menu's "Alege arhiva WOC…": the path panel, its WOC field reset to the configured folder, and
// the dialog over it; the folder picked lands in the field and is loaded only when saved.
TEST_F(UpdateTest, ChooseWocArchiveOpensThePanelWithTheWocDialogOverIt) {
    // The in-app explorer is opened first, on the other field, to show that the menu command
    // closes it before the native dialog is asked for.
    send(msg::OpenExplorer{PathTarget::Fir});
    app_.paths.woc_input = "typed before";
    const std::optional<OpenFolderDialog> dialog = send(msg::ChooseWocArchive{});
    ASSERT_TRUE(dialog.has_value());
    EXPECT_EQ(dialog->target, PathTarget::Woc);
    EXPECT_TRUE(app_.paths.panel_open);
    EXPECT_FALSE(app_.paths.explorer_target.has_value());
    EXPECT_EQ(app_.paths.woc_input, app_.config.woc_dir.string());
    send(msg::WocFolderPicked{fs::path("other/2022/01")});
    EXPECT_EQ(app_.paths.woc_input, "other/2022/01");
    // Picking a folder fills the field and nothing more; the data still comes from the earlier
    // folder until the paths are saved.
    EXPECT_NE(app_.dataset.loaded_woc_dir, fs::path("other/2022/01"));
}

TEST_F(UpdateTest, OnlyTheBrowseMessagesAskForAFolderDialog) {
    const std::vector<ViewerMessage> messages = {
        msg::ModeSelected{ViewMode::Receipts},
        msg::LanguageToggled{},
        msg::MemberSearchChanged{"a"},
        msg::MemberSelected{0},
        msg::ApplyRange{},
        msg::SearchAllArchives{},
        msg::OpenPathPanel{},
        msg::AutoDetectPaths{},
        msg::WocFolderPicked{fs::path("woc")},
        msg::OpenExplorer{PathTarget::Fir},
        msg::ExplorerChooseCurrent{},
        msg::CloseExplorer{},
        msg::OpenPathsForRun{},
        msg::EscapePressed{},
        msg::HelpToggled{},
        msg::ClosePathPanel{},
    };
    // One app receives the messages in turn, so each starts from the state left by those before
    // it: the explorer is open when its folder is chosen. On failure the number printed is the
    // position of the message type in the variant.
    for (const auto& message : messages) EXPECT_FALSE(send(message).has_value()) << message.index();
}

TEST_F(UpdateTest, PickedFolderFillsItsFieldAndACancelChangesNothing) {
    app_.status_message = "Detectare parțială. Vă rugăm să verificați dacă directoarele există.";
    // No value means the dialog was cancelled. Even the status line stays, whereas the pick below
    // clears it.
    send(msg::FirFolderPicked{std::nullopt});
    EXPECT_EQ(app_.paths.fir_input, "FIR");
    EXPECT_TRUE(app_.status_message.has_value());

    send(msg::WocFolderPicked{fs::path("/data/woc/2021/07")});
    EXPECT_EQ(app_.paths.woc_input, "/data/woc/2021/07");
    EXPECT_FALSE(app_.status_message.has_value());

    send(msg::FirFolderPicked{fs::path("/data/FIR")});
    EXPECT_EQ(app_.paths.fir_input, "/data/FIR");
    EXPECT_EQ(app_.config.fir_dir, fs::path("FIR"));  // nothing saved
}

TEST_F(UpdateTest, PickedFolderWithInvalidUtf8IsShownWithReplacementCharacters) {
    // The byte 0xFF never occurs in UTF-8 and is shown as U+FFFD, whose three bytes are EF BF BD.
    // The slash after each escape also ends it, as a hexadecimal escape takes in every hex digit
    // that follows.
    send(msg::WocFolderPicked{fs::path(std::string("/data/\xff/woc"))});
    EXPECT_EQ(app_.paths.woc_input, "/data/\xEF\xBF\xBD/woc");
}

// ---- in-app folder explorer -----------------------------------------------------------------

TEST_F(UpdateTest, ExplorerOpensOnTheTypedPathOrElseTheWorkingDirectory) {
    struct Case {
        PathTarget target;
        std::string typed;
        fs::path expected;  // empty: the working directory
    };
    const std::vector<Case> cases = {
        {PathTarget::Woc, "", {}},
        {PathTarget::Woc, "no/such/folder", {}},
        {PathTarget::Woc, "  woc/2021 ", "woc/2021"},
        {PathTarget::Fir, " FIR", "FIR"},
        {PathTarget::Fir, "FIR/chitanta.xml", "FIR/chitanta.xml"},  // any entry counts
    };
    // The field is trimmed before it is looked up. Blank text and a path that does not exist both
    // fall back to the working directory; a path that exists is kept relative, as typed.
    for (const auto& c : cases) {
        (c.target == PathTarget::Woc ? app_.paths.woc_input : app_.paths.fir_input) = c.typed;
        send(msg::OpenExplorer{c.target});
        EXPECT_EQ(app_.paths.explorer_target, c.target);
        EXPECT_EQ(app_.paths.explorer_dir, c.expected.empty() ? fs::current_path() : c.expected)
            << "typed '" << c.typed << "'";
        send(msg::CloseExplorer{});
        EXPECT_FALSE(app_.paths.explorer_target.has_value());
    }
}

TEST_F(UpdateTest, ExplorerNavigatesOnlyToExistingDirectories) {
    send(msg::OpenExplorer{PathTarget::Woc});
    send(msg::ExplorerNavigate{fs::path("woc/2021")});
    EXPECT_EQ(app_.paths.explorer_dir, fs::path("woc/2021"));
    // Navigation is stricter than opening: a file is refused here, though a file path typed in the
    // field is accepted as the starting point. A refused step leaves the explorer where it was.
    send(msg::ExplorerNavigate{fs::path("woc/2021/07/BAZA.WOK")});
    EXPECT_EQ(app_.paths.explorer_dir, fs::path("woc/2021"));
    send(msg::ExplorerNavigate{fs::path("nowhere")});
    EXPECT_EQ(app_.paths.explorer_dir, fs::path("woc/2021"));
}

TEST_F(UpdateTest, ExplorerChoosingItsFolderFillsTheFieldWithoutSaving) {
    const std::string before = read_text("config.ini");
    send(msg::OpenPathPanel{});
    app_.status_message = "Căi detectate automat cu succes!";
    send(msg::OpenExplorer{PathTarget::Fir});
    send(msg::ExplorerNavigate{fs::path("other/2022")});

    // Choosing acts on the field for which the explorer was opened, so only the FIR input changes.
    // It closes the explorer but not the panel, and the path reaches the configuration only with a
    // save.
    send(msg::ExplorerChooseCurrent{});
    EXPECT_EQ(app_.paths.fir_input, "other/2022");
    EXPECT_EQ(app_.paths.woc_input, "woc/2021/07");
    EXPECT_FALSE(app_.status_message.has_value());
    EXPECT_FALSE(app_.paths.explorer_target.has_value());
    EXPECT_TRUE(app_.paths.panel_open);
    EXPECT_EQ(app_.config.fir_dir, fs::path("FIR"));
    EXPECT_EQ(read_text("config.ini"), before);
}

TEST_F(UpdateTest, ExplorerChooseOrCloseWhenNotOpenOnlyKeepsItClosed) {
    app_.status_message = "kept";
    // With no target there is no field to fill, so the message is ignored, and the status line
    // that a real choice would clear is kept.
    send(msg::ExplorerChooseCurrent{});
    send(msg::CloseExplorer{});
    EXPECT_FALSE(app_.paths.explorer_target.has_value());
    EXPECT_EQ(app_.paths.woc_input, "woc/2021/07");
    EXPECT_EQ(app_.paths.fir_input, "FIR");
    EXPECT_EQ(app_.status_message, "kept");
}

}  // namespace
}  // namespace veltora::gui
