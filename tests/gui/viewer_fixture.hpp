/*
 * Builds on disk the small legacy archive the viewer tests run on and moves the process into it.
 * write_sample_archive encodes records with the fixture writers, stores them by month folder, and
 * ends with a config.ini whose paths are relative, so they resolve only while the archive root is
 * the working directory. WorkingDirectory provides that: construct it on the root after the
 * archive object, so it is destroyed first and the process has left the folder by then. The
 * records refer to each other by card number, contract number and account code, so changing one of
 * these means changing its partners too.
 */
#pragma once
// A small legacy archive in a temporary folder that becomes the working directory for one test,
// so the viewer finds woc/2021/07, FIR and config.ini the way an operator's start would.
//
//   woc/2021/07  BAZA.WOK (3 members), IMPRUMUT.WOK, GIRANT.WOK, CONTURI.WOK, ACTE.WOK, ARHCONT.WOK
//   woc/2020/12  ARHCONT.WOK        woc/2015/06  ARHCONT.WOK
//   other/2022/01  BAZA.WOK (1 member), ARHCONT.WOK       FIR/chitanta.xml
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/legacy_writers.hpp"

namespace veltora::gui::testing {

namespace fx = veltora::fixtures;

// Changes the working directory for the lifetime of the object and restores it afterwards.
class WorkingDirectory {
public:
    // The old path is saved before the change. If dir cannot be entered, the constructor throws,
    // the destructor does not run and the working directory stays as it was.
    explicit WorkingDirectory(const std::filesystem::path& dir) : saved_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    // Uses the overload that reports through an error code, because an exception leaving a
    // destructor would end the whole test program.
    ~WorkingDirectory() {
        std::error_code ignored;
        std::filesystem::current_path(saved_, ignored);
    }
    // A copy would restore the same path a second time, at the end of its own lifetime.
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    std::filesystem::path saved_;
};

// Binary mode keeps line endings as they are on disk. A file that cannot be opened gives an empty
// string, the same as an empty file.
inline std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

inline std::string config_text(const std::string& woc, const std::string& fir) {
    return "[Paths]\nwoc_dir = " + woc + "\nfir_dir = " + fir + "\n";
}

// Card numbers 101, 202, 303 share no digits with each other's texts, so each journal line
// belongs to exactly one member.
inline void write_sample_archive(const fx::FixtureArchive& archive) {
    const std::string woc = "woc/2021/07";
    // The sparse third member has neither CNP nor employer, and no ledger line mentions card 303.
    // "ion" occurs in the first two names, "ione" only in IONESCU MARIA, which the search tests
    // rely on.
    archive.write(woc, "BAZA.WOK",
                  fx::encode_records(std::vector<fx::MemberFields>{
                      {.name = "POPESCU ION",
                       .member_code = 11,
                       .card_number = 101,
                       .salary_section_code = "S1",
                       .cnp = "1850101123456",
                       .employer = "SPITAL JUDETEAN"},
                      {.name = "IONESCU MARIA", .member_code = 22, .card_number = 202, .cnp = "2900202123457"},
                      {.name = "GEORGESCU VASILE", .member_code = 33, .card_number = 303},
                  }));
    // Three blocks, as many as BAZA.WOK has members: two loans, one loan, none. The empty block is
    // still written, which keeps the two counts equal.
    archive.write(
        woc, "IMPRUMUT.WOK",
        {fx::encode_loan_block({{.contract_number = 5001, .principal_initial = 1000},
                                {.contract_number = 5002, .principal_initial = 2000}}),
         fx::encode_loan_block({{.contract_number = 6001, .principal_initial = 500}}), fx::encode_loan_block({})});
    // The first two contracts exist in IMPRUMUT.WOK; 1130 does not, and 999 is no member's card,
    // so the third record points at nothing.
    archive.write(woc, "GIRANT.WOK",
                  fx::encode_records(std::vector<fx::GuarantorFields>{
                      {.name = "VASILESCU DAN", .contract_number = 5001, .member_ref = 101},
                      {.name = "MARIN ANA", .contract_number = 6001, .cnp = "2900202123457"},
                      {.name = "DOBRE GHEORGHE", .contract_number = 1130, .member_ref = 999},
                  }));
    archive.write(woc, "CONTURI.WOK",
                  fx::encode_records(std::vector<fx::AccountFields>{
                      {.code = "113.01.01", .name = "Fond social membri"},
                      {.code = "5311.01", .name = "Casa in lei"},
                      {.code = "4282", .name = "Debitori diversi"},
                  }));
    // R1 and R3 share payer, card and desk, so one member has two receipts.
    archive.write(woc, "ACTE.WOK",
                  fx::encode_records(std::vector<fx::VoucherFields>{
                      {.receipt_number = "R1", .payer_name = "POPESCU ION", .card_reference = "101", .desk_code = 1},
                      {.receipt_number = "R2", .payer_name = "IONESCU MARIA", .card_reference = "202", .desk_code = 2},
                      {.receipt_number = "R3", .payer_name = "POPESCU ION", .card_reference = "101", .desk_code = 1},
                  }));
    archive.write(woc, "ARHCONT.WOK",
                  fx::encode_records(std::vector<fx::LedgerFields>{
                      {.document_number = "D1",
                       .partner_text = "POPESCU ION 101",
                       .debit_account = "5311.01",
                       .credit_account = "113.01.01",
                       .amount = 100},
                      {.document_number = "D2",
                       .partner_text = "IONESCU MARIA 202",
                       .debit_account = "5311.01",
                       .credit_account = "113.01.01",
                       .amount = 50},
                  }));
    archive.write("woc/2020/12", "ARHCONT.WOK",
                  fx::encode_records(std::vector<fx::LedgerFields>{
                      {.document_number = "D3",
                       .partner_text = "POPESCU ION 101",
                       .debit_account = "5311.01",
                       .credit_account = "113.01.01",
                       .amount = 30},
                  }));
    // With this line card 101 has D1, D3 and D4 in three folders: 100 + 30 + 7 = 137. A period
    // covering all years therefore shows three lines for that member.
    archive.write("woc/2015/06", "ARHCONT.WOK",
                  fx::encode_records(std::vector<fx::LedgerFields>{
                      {.document_number = "D4",
                       .partner_text = "POPESCU ION 101",
                       .debit_account = "5311.01",
                       .credit_account = "113.01.01",
                       .amount = 7},
                  }));

    // A second archive with a single member and a card number not used above, so a test that
    // switches paths can tell which archive is loaded.
    archive.write("other/2022/01", "BAZA.WOK",
                  fx::encode_records(std::vector<fx::MemberFields>{{.name = "STAN ELENA", .card_number = 404}}));
    archive.write("other/2022/01", "ARHCONT.WOK",
                  fx::encode_records(std::vector<fx::LedgerFields>{
                      {.document_number = "E1",
                       .partner_text = "STAN ELENA 404",
                       .debit_account = "5311.01",
                       .credit_account = "113.01.01",
                       .amount = 12},
                  }));
    archive.path("empty-woc");

    archive.write_text("FIR/chitanta.xml", fx::sample_receipt_template());
    archive.write_text("config.ini", config_text(woc, "FIR"));
}

}  // namespace veltora::gui::testing
