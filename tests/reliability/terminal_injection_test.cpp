// Legacy texts that try to steer the terminal: escape and C1 sequences (window title, colours,
// clipboard through OSC 52, screen clearing), carriage returns, backspaces and line feeds in
// member names, addresses, partner texts, receipt texts, account names and the account kind
// byte. Every report and the prompt are run on the real binary over such an archive and over its
// clean twin (each control character replaced by 'X'): standard output holds no control byte but
// the line feed, and once each U+FFFD is read as 'X' it is the twin's output byte for byte, so
// every row keeps its width. The sums past the decimal range are here too: they print the
// overflow mark, never a number.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "reliability/hostile_archive.hpp"

namespace veltora::reliability {
namespace {

namespace fx = veltora::fixtures;

const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The twin of a hostile text: each C0 control, DEL and C1 control becomes 'X'.
std::string twin(std::string_view text, bool clean) {
    if (!clean) return std::string(text);
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) {
            out += 'X';
        } else if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            out += 'X';
            ++i;
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out;
}

// The C1 controls windows-1250 can hold are U+0081, U+0083, U+0088, U+0090 (DCS) and U+0098 (SOS).
// Controls stand inside the texts: at either end the white-space ones (TAB, LF, CR ...) are
// trimmed by the decoder and never shown.
void write_injection_archive(const HostileArchive& archive, bool clean) {
    const fs::path woc = archive.woc();
    auto t = [clean](std::string_view text) { return twin(text, clean); };
    fx::write_records(woc / "BAZA.WOK",
                      fx::encode_records(std::vector<fx::MemberFields>{
                          {.name = t("POP\x1B]0;T\x07"
                                     "ESCU\x1B[2JION"),
                           .card_number = 4090,
                           .fund_balance = 10,
                           .occupation = t("ING\b\bX"),
                           .address_street = t("Str. \x1B]52;c;cm0gLXJm\x07 4"),
                           .id_issued_by = t("SPCLEP\rIASI"),
                           .address_town = t("Ia\x1B[8mi"),
                           .employer = t("\x1B[31mSC ALFA"),
                           .loan_slot_offset = -1},
                          {.name = t("ANA\n3      | FALS"), .secondary_name = t("\x7F\x7FM"), .card_number = 77},
                          {.name = t("VASI\xC2\x90q\xC2\x98LE\xC2\x81\xC2\x83\xC2\x88"), .card_number = 12},
                      }));
    fx::write_records(woc / "ARHCONT.WOK", fx::encode_records(std::vector<fx::LedgerFields>{
                                               {.document_number = t("1\x1B[A01"),
                                                .partner_text = t("POPESCU\x1B[2JION 4090"),
                                                .debit_account = "5311.01",
                                                .credit_account = "113.01.01",
                                                .amount = 50},
                                               {.document_number = "102",
                                                .partner_text = t("\x1B]0;T\x07"
                                                                  "AN\rA\nX 77"),
                                                .debit_account = "461",
                                                .credit_account = "5311.01",
                                                .amount = 120.5},
                                           }));
    fx::write_records(woc / "ACTE.WOK", fx::encode_records(std::vector<fx::VoucherFields>{
                                            {.receipt_number = "1471031",
                                             .payer_name = t("POPESCU\x1B]0;T\x07ION"),
                                             .card_reference = "4090",
                                             .operation_text = t("INC.\rCOTIZ\x1B[2J"),
                                             .document_code = "Chi",
                                             .first_date = {6, 7, 2021},
                                             .cashier = t("\x1B\x07x")},
                                        }));
    fx::write_records(
        woc / "CONTURI.WOK",
        fx::encode_records(std::vector<fx::AccountFields>{
            {.code = "5311.01",
             .kind = clean ? std::uint8_t{'X'} : std::uint8_t{0x1B},
             .name = t("Casa\x1B[31m în lei")},
            {.code = "461", .kind = clean ? std::uint8_t{'X'} : std::uint8_t{0x90}, .name = t("Debi\rtori")},
        }));
}

// A byte that steers a terminal: a C0 control but the line feed, DEL, or a C1 control in UTF-8.
std::string first_steering_byte(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool c1 = byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if ((byte < 0x20 && byte != '\n') || byte == 0x7F || c1) {
            return "byte " + std::to_string(byte) + " at " + std::to_string(i) +
                   " near: " + text.substr(i > 40 ? i - 40 : 0, 80);
        }
    }
    return {};
}

std::string replacements_as_x(std::string text) {
    for (std::size_t at = text.find(kReplacement); at != std::string::npos; at = text.find(kReplacement, at)) {
        text.replace(at, kReplacement.size(), "X");
    }
    return text;
}

std::size_t count_of(const std::string& text, std::string_view piece) {
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++count;
    return count;
}

struct ReportRun {
    std::vector<std::string> args;
    std::string input;
    std::size_t least_replacements;  // hostile characters this run must show
};

TEST(TerminalInjection, NoControlCharacterReachesTheTerminalAndRowsKeepTheirWidth) {
    const HostileArchive hostile;
    const HostileArchive clean;
    write_injection_archive(hostile, false);
    write_injection_archive(clean, true);

    const std::vector<ReportRun> runs = {
        {{"--search", "POP"}, "", 4},
        {{"--search", "A"}, "", 6},
        {{"--member", "0"}, "", 10},
        {{"--member", "1"}, "", 3},
        {{"--ledger", "5311"}, "", 6},
        {{"--vouchers", "1471"}, "", 6},
        {{"--accounts"}, "", 4},
        {{"--cli"}, "list\nsearch POP\nmember 0\nmember 2\nvouchers 1471\nledger 5311\naccounts\nquit\n", 50},
    };
    for (const ReportRun& run : runs) {
        SCOPED_TRACE(run.args[0] + (run.args.size() > 1 ? " " + run.args[1] : ""));
        const RunResult shown = hostile.run(run.args, run.input);
        const RunResult twin_shown = clean.run(run.args, run.input);
        ASSERT_EQ(shown.exit_status, 0) << shown.describe();
        ASSERT_EQ(twin_shown.exit_status, 0) << twin_shown.describe();

        EXPECT_EQ(first_steering_byte(shown.out), "");
        EXPECT_EQ(first_steering_byte(shown.err), "");
        EXPECT_GE(count_of(shown.out, kReplacement), run.least_replacements) << shown.out;
        EXPECT_EQ(replacements_as_x(shown.out), twin_shown.out);
    }
}

// Three journal lines of +7.9e28, +7.9e28 and -7.9e28 on one account: the debit turnover passes
// 2^96 on the second line and stays marked after the third; the credit turnover stays a number.
TEST(TerminalInjection, OverflowingLedgerSumShowsTheMark) {
    const HostileArchive archive;
    fx::write_records(archive.woc() / "ARHCONT.WOK", fx::encode_records(std::vector<fx::LedgerFields>{
                                                         {.document_number = "1",
                                                          .partner_text = "A 1",
                                                          .debit_account = "5311.01",
                                                          .credit_account = "461",
                                                          .amount = 7.9e28},
                                                         {.document_number = "2",
                                                          .partner_text = "B 2",
                                                          .debit_account = "5311.01",
                                                          .credit_account = "461",
                                                          .amount = 7.9e28},
                                                         {.document_number = "3",
                                                          .partner_text = "C 3",
                                                          .debit_account = "5311.01",
                                                          .credit_account = "462",
                                                          .amount = -7.9e28},
                                                         {.document_number = "4",
                                                          .partner_text = "D 4",
                                                          .debit_account = "461",
                                                          .credit_account = "5311.01",
                                                          .amount = 12.5},
                                                     }));
    fs::remove(archive.root() / console_test::kOlderWocRelative / "ARHCONT.WOK");

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--ledger", "5311"}, std::vector<std::string>{"--cli"}}) {
        const RunResult run = archive.run(args, "ledger 5311\nquit\n");
        ASSERT_EQ(run.exit_status, 0) << run.describe();
        EXPECT_NE(run.out.find("  Rulaj Debit: DEPĂȘIRE RON | Rulaj Credit: 12.50 RON | Total Înregistrări: 4\n"),
                  std::string::npos)
            << run.out;
        EXPECT_EQ(run.out.find("228162514264340666995703807"), std::string::npos);
        EXPECT_EQ(run.out.find("79228162514264337593543950335"), std::string::npos);
        // Each line is a single value and keeps its figure (the binary64 nearest 7.9e28).
        EXPECT_EQ(count_of(run.out, "78999999999999996926548246528.00"), 3u) << run.out;
    }
}

}  // namespace
}  // namespace veltora::reliability
