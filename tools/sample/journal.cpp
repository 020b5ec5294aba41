// The month's documents, built as vouchers with their journal lines, then dated and numbered.
#include "journal.hpp"

#include <fmt/format.h>
#include <algorithm>
#include <set>
#include <string>

#include "encoding/unicode.hpp"
#include "romanian_data.hpp"

namespace veltora::sample {
namespace {

using fixtures::DateTriple;
using fixtures::LedgerFields;
using fixtures::VoucherFields;

enum class Series { Receipt, Payment, Note };

struct Line {
    std::string partner;
    std::string debit;
    std::string credit;
    std::int64_t cents = 0;
};

struct Document {
    Series series = Series::Receipt;
    int day = 1;
    VoucherFields voucher;  // receipt number and dates filled in when numbered
    std::vector<Line> lines;
    bool fallback_date = false;  // first date triple left empty, the second one holds the date
    bool accrual_first = false;  // lines[0] books an expense as owed before it is paid
    bool planted_without_lines = false;
};

// (series, desk code): documents are numbered per series at each desk, from 1 every January.
using SeriesKey = std::pair<int, std::uint8_t>;

// Desk accounts and the voucher's desk code (1 cash desk, 2 bank).
struct Desk {
    const char* account;
    std::uint8_t code;
};
constexpr Desk kCentralDesk{"5311.01", 1};
constexpr Desk kSectionDesk{"5311.02", 1};
constexpr Desk kFieldDesk{"5311.03", 1};
constexpr Desk kBank{"5121", 2};
constexpr std::uint8_t kNoteDesk = 3;  // neither desk nor bank: settled internally

constexpr std::int64_t kDeathFundContribution = 500;  // cents a month, withheld with the contribution

constexpr std::size_t kPartnerWidth = 32;    // ARHCONT.WOK partner text, bytes = characters
constexpr std::size_t kPayerWidth = 25;      // ACTE.WOK payer name
constexpr std::size_t kOperationWidth = 20;  // ACTE.WOK operation text

// "PREFIX NAME CARD", the name cut so that the card number always fits.
std::string partner_text(std::string_view prefix, const SampleMember& member) {
    const std::string card = std::to_string(member.fields.card_number);
    const std::size_t room = kPartnerWidth - unicode::char_count(prefix) - 1 - card.size();
    return fmt::format("{}{} {}", prefix, unicode::first_chars(member.fields.name, room), card);
}

class MonthBuilder {
public:
    MonthBuilder(const MemberRegister& reg, Month month, RandomSource& random)
        : register_(reg), month_(month), random_(random) {
        for (std::size_t i = 0; i < reg.members.size(); ++i) {
            const auto& m = reg.members[i];
            if (active_in(m, month)) active_.push_back(i);
        }
    }

    bool has_members() const { return !active_.empty(); }
    std::size_t document_count() const { return documents_.size(); }
    std::size_t line_count() const { return line_count_; }
    const SampleMember& random_member() { return register_.members[active_[random_.below(active_.size())]]; }
    const SampleMember& member_for_plant(RandomSource& plants) {
        return register_.members[active_[plants.below(active_.size())]];
    }

    // Contribution, running loan instalments and now and then a deposit, paid at a desk.
    void receipt(const SampleMember& m, Desk desk, bool occasional, bool other_deposit) {
        const LoanPlan* loan = instalment_due(m);
        Document& doc = open(Series::Receipt, m, loan ? "INC. RATA IMPRUMUT" : "INC. COTIZATIE", "Chi", desk.code);
        const std::string partner = partner_text("", m);
        add(doc, partner, desk.account, "113.01.01", m.contribution);
        if (loan) {
            add(doc, partner, desk.account, "2678.01", loan->installment());
            if (random_.percent(92)) add(doc, partner, desk.account, "2679.01", loan->interest_installment());
        }
        if (occasional) add(doc, partner, desk.account, "113.01.02", random_.between(50, 500) * 100);
        if (other_deposit) add(doc, partner, desk.account, "113.03", random_.between(1000, 50000));
    }

    void random_receipt() {
        const SampleMember& m = random_member();
        const unsigned roll = static_cast<unsigned>(random_.below(100));
        const Desk desk = roll < 62 ? kCentralDesk : roll < 80 ? kSectionDesk : roll < 90 ? kFieldDesk : kBank;
        receipt(m, desk, random_.percent(10), random_.percent(3));
    }

    void loan_granted(const SampleMember& m, const LoanPlan& loan) {
        const Desk desk = random_.percent(80) ? kCentralDesk : kBank;
        Document& doc =
            open(Series::Payment, m, fmt::format("PL. IMPRUMUT C{}", loan.fields.contract_number), "PL", desk.code);
        add(doc, partner_text("", m), "2678.01", desk.account, loan.principal);
    }

    // Aids are booked on the aid funds (114, 116) or, when paid from the general expenses, are
    // recognisable only by the words of the partner text.
    enum class Aid { DeathFund, BirthFund, DeathWords, BirthWords, Social };
    void aid(const SampleMember& m, Aid kind, Desk desk) {
        struct AidShape {
            const char* operation;
            const char* debit;
            const char* partner_prefix;
        };
        static constexpr AidShape kShapes[] = {
            {"PL. AJUTOR DECES", "114", ""},
            {"PL. AJUTOR NASTERE", "116", ""},
            {"PL. AJUTOR DECES", "6588", "AJ.DECES "},
            {"PL. AJUTOR NASTERE", "6588", "AJUTOR NASTERE "},
            {"PL. AJUTOR SOCIAL", "6588", "AJ. SOCIAL "},
        };
        const AidShape& shape = kShapes[static_cast<int>(kind)];
        Document& doc = open(Series::Payment, m, shape.operation, "PL", desk.code);
        add(doc, partner_text(shape.partner_prefix, m), shape.debit, desk.account, random_.between(3, 40) * 5000);
    }

    void random_aid() {
        aid(random_member(), static_cast<Aid>(random_.below(5)), random_.percent(85) ? kCentralDesk : kSectionDesk);
    }

    void fund_refund(const SampleMember& m, Desk desk) {
        Document& doc = open(Series::Payment, m, "PL. RESTITUIRE FOND", "PL", desk.code);
        add(doc, partner_text("", m), "113.01.01", desk.account, random_.between(5, 300) * 1000);
    }

    // Cash between the desks and the bank, and the union's own expenses. Salaries and supplier
    // invoices are booked as owed and paid in the same document.
    enum class Internal {
        ToBank,
        FromBank,
        FeedSection,
        FeedField,
        BackFromSection,
        BackFromField,
        Post,
        Salaries,
        Supplier
    };
    void internal(Internal kind) {
        struct InternalShape {
            const char* operation;
            const char* partner;
            const char* owed_on;  // expense account of the accrual line, or nullptr
            const char* debit;
            const char* credit;
            const char* code;
            std::uint8_t desk;
            Series series;
            std::int64_t min_lei;
            std::int64_t max_lei;
        };
        static constexpr InternalShape kShapes[] = {
            {"DEPUNERE NUMERAR", "DEPUNERE NUMERAR LA BANCĂ", nullptr, "5121", "5311.01", "NC", kNoteDesk, Series::Note,
             500, 5000},
            {"RIDICARE NUMERAR", "RIDICARE NUMERAR DIN BANCĂ", nullptr, "5311.01", "5121", "NC", kNoteDesk,
             Series::Note, 500, 5000},
            {"ALIMENTARE CASIERIE", "ALIMENTARE CASIERIE SECŢIE", nullptr, "5311.02", "5311.01", "NC", kNoteDesk,
             Series::Note, 200, 2000},
            {"ALIMENTARE CASIERIE", "ALIMENTARE CASIERIE TEREN", nullptr, "5311.03", "5311.01", "NC", kNoteDesk,
             Series::Note, 200, 2000},
            {"PREDARE NUMERAR", "PREDARE NUMERAR SECŢIE", nullptr, "5311.01", "5311.02", "NC", kNoteDesk, Series::Note,
             200, 2000},
            {"PREDARE NUMERAR", "PREDARE NUMERAR TEREN", nullptr, "5311.01", "5311.03", "NC", kNoteDesk, Series::Note,
             200, 2000},
            {"PL. CHELTUIELI", "OFICIUL POŞTAL ONEŞTI", nullptr, "628", "5311.01", "PL", 1, Series::Payment, 20, 300},
            {"PL. SALARII", "SALARII PERSONAL C.A.R.", "641", "421", "5311.01", "PL", 1, Series::Payment, 2500, 6000},
            {"PL. FURNIZOR", "PAPETĂRIA ONEŞTI SRL", "628", "401", "5121", "PL", 2, Series::Payment, 50, 900},
        };
        const InternalShape& shape = kShapes[static_cast<int>(kind)];
        Document& doc = open_plain(shape.series, shape.partner, "", shape.operation, shape.code, shape.desk);
        const std::int64_t cents = random_.between(shape.min_lei * 100, shape.max_lei * 100);
        if (shape.owed_on) add(doc, shape.partner, shape.owed_on, shape.debit, cents);
        doc.accrual_first = shape.owed_on != nullptr;
        add(doc, shape.partner, shape.debit, shape.credit, cents);
    }

    // At the end of the month the section and field desks hand their cash to the central desk
    // (or are topped up from it), and the central desk draws from the bank what it paid out
    // beyond its takings or deposits its surplus, keeping no more than a float.
    void settle_desks() {
        std::map<std::string, std::int64_t> net;  // cents, debit minus credit, this month
        for (const auto& doc : documents_) {
            for (const auto& line : doc.lines) {
                net[line.debit] += line.cents;
                net[line.credit] -= line.cents;
            }
        }
        const int last_day = days_in_month(month_.year(), month_.month());
        const auto move = [&](const char* operation, const char* partner, const char* debit, const char* credit,
                              std::int64_t cents) {
            Document& doc = open_plain(Series::Note, partner, "", operation, "NC", kNoteDesk);
            doc.day = last_day;
            add(doc, partner, debit, credit, cents);
        };
        std::int64_t central = net["5311.01"];
        for (const auto& [desk, name] : {std::pair{"5311.02", "SECŢIE"}, std::pair{"5311.03", "TEREN"}}) {
            const std::int64_t held = net[desk];
            if (held > 0)
                move("PREDARE NUMERAR", fmt::format("PREDARE NUMERAR {}", name).c_str(), "5311.01", desk, held);
            if (held < 0)
                move("ALIMENTARE CASIERIE", fmt::format("ALIMENTARE CASIERIE {}", name).c_str(), desk, "5311.01",
                     -held);
            central += held;
        }
        constexpr std::int64_t kFloat = 200000;  // cents kept in the central desk
        if (central < 0) move("RIDICARE NUMERAR", "RIDICARE NUMERAR DIN BANCĂ", "5311.01", "5121", -central);
        if (central > kFloat)
            move("DEPUNERE NUMERAR", "DEPUNERE NUMERAR LA BANCĂ", "5121", "5311.01", central - kFloat);
    }

    void random_internal() { internal(static_cast<Internal>(random_.below(9))); }

    // Interest of the year credited to the members' fund accounts.
    void interest_credited(std::size_t member_limit) {
        Document& doc = open_plain(Series::Note, "BONIFICARE DOBÂNDĂ FOND", "", "BONIFICARE DOBANDA", "NC", kNoteDesk);
        for (std::size_t i = 0; i < active_.size() && i < member_limit; ++i) {
            const SampleMember& m = register_.members[active_[i]];
            add(doc, partner_text("", m), "121", "113.02", std::max<std::int64_t>(1, m.contribution * 12 / 40));
        }
    }

    // The month's interest due on every running loan, booked before it is paid.
    void interest_accrued(std::size_t line_budget) {
        Document* doc = nullptr;
        for (std::size_t index : active_) {
            if (line_budget == 0) return;
            const SampleMember& m = register_.members[index];
            const LoanPlan* loan = running_loan(m);
            if (loan == nullptr) continue;
            if (doc == nullptr)
                doc = &open_plain(Series::Note, "CALCUL DOBÂNZI LUNARE", "", "CALCUL DOBANZI", "NC", kNoteDesk);
            add(*doc, partner_text("", m), "2679.01", "766", loan->interest_installment());
            --line_budget;
        }
    }

    // Payroll transfers, one note per employer section, until the month's line budget is spent.
    void payroll(const std::map<std::string, std::vector<std::size_t>>& sections, std::size_t line_budget) {
        if (sections.empty()) return;
        auto section = sections.begin();
        std::advance(section, static_cast<std::ptrdiff_t>(random_.below(sections.size())));
        for (std::size_t visited = 0; visited < sections.size() && line_budget > 0; ++visited) {
            Document* doc = nullptr;
            for (std::size_t index : section->second) {
                const SampleMember& m = register_.members[index];
                if (!active_in(m, month_) || line_budget == 0) continue;
                if (doc == nullptr) {
                    doc = &open_plain(Series::Note, m.fields.employer, "", "VIRAMENT STAT PLATA", "NC", kBank.code);
                }
                const std::string partner = partner_text("", m);
                add(*doc, partner, kBank.account, "113.01.01", m.contribution);
                --line_budget;
                if (line_budget > 0) {
                    add(*doc, partner, kBank.account, "114", kDeathFundContribution);
                    --line_budget;
                }
                if (const LoanPlan* loan = instalment_due(m); loan && line_budget >= 2) {
                    add(*doc, partner, kBank.account, "2678.01", loan->installment());
                    add(*doc, partner, kBank.account, "2679.01", loan->interest_installment());
                    line_budget -= 2;
                }
            }
            if (++section == sections.end()) section = sections.begin();
        }
    }

    // A voucher whose first date triple was never filled in: the second triple dates it.
    void mark_last_with_fallback_date() {
        if (!documents_.empty()) documents_.back().fallback_date = true;
    }

    // A receipt that no journal line books: the documents' side of a missing entry.
    void planted_document_without_lines(const SampleMember& m, RandomSource& plants) {
        Document doc;
        doc.series = Series::Receipt;
        doc.day = static_cast<int>(plants.between(1, days_in_month(month_.year(), month_.month())));
        doc.voucher.payer_name = unicode::first_chars(m.fields.name, kPayerWidth);
        doc.voucher.card_reference = std::to_string(m.fields.card_number);
        doc.voucher.operation_text = "INC. COTIZATIE";
        doc.voucher.document_code = "Chi";
        doc.voucher.desk_code = kCentralDesk.code;
        doc.voucher.cashier = plants.pick(cashiers());
        doc.planted_without_lines = true;
        documents_.push_back(std::move(doc));
    }

    MonthJournal finish(DocumentSeries& series, Turnovers& current_year, const MonthPlants& plants,
                        RandomSource& plant_random) {
        std::ranges::stable_sort(documents_, {}, &Document::day);
        if (series.year != month_.year()) series = {.year = month_.year()};
        MonthJournal out;
        out.vouchers.reserve(documents_.size());
        out.lines.reserve(line_count());
        const std::string folder = fmt::format("{:04}/{:02}", month_.year(), month_.month());
        // Documents chosen for a fault; a gap or a duplicate needs an earlier number of its
        // sequence this year, so it moves on to the next document until one has.
        const auto chosen = [&](int count) {
            std::vector<bool> marks(documents_.size());
            for (int k = 0; k < count && !documents_.empty(); ++k) marks[plant_random.below(documents_.size())] = true;
            return marks;
        };
        const std::vector<bool> gap_at = chosen(plants.gaps), duplicate_at = chosen(plants.duplicates),
                                undated_at = chosen(plants.undated);
        int gaps_waiting = 0, duplicates_waiting = 0;
        int accruals_to_drop = month_.year() == kCurrentYear ? plants.missing_lines : 0;
        for (std::size_t d = 0; d < documents_.size(); ++d) {
            Document& doc = documents_[d];
            const SeriesKey key{static_cast<int>(doc.series), doc.voucher.desk_code};
            std::uint32_t& counter = series.numbers[key];
            const std::string prefix = series_prefix(doc.series);
            const std::string sequence = fmt::format("{} · casa {} · seria {}", month_.year(), doc.voucher.desk_code,
                                                     prefix.empty() ? "numerică" : prefix);
            gaps_waiting += gap_at[d] ? 1 : 0;
            duplicates_waiting += duplicate_at[d] ? 1 : 0;
            std::uint32_t number = 0;
            if (duplicates_waiting > 0 && counter > 0) {
                --duplicates_waiting;
                number = counter;
                out.planted.push_back({"numar_dublu", "documente.numere", "număr folosit de mai multe ori", sequence,
                                       prefix + std::to_string(number)});
            } else {
                if (gaps_waiting > 0 && counter > 0) {
                    --gaps_waiting;
                    ++counter;
                    out.planted.push_back({"numar_lipsa", "documente.numere", "numere lipsă", sequence,
                                           prefix + std::to_string(counter)});
                }
                number = ++counter;
            }
            const std::string text = prefix + std::to_string(number);
            const DateTriple date{static_cast<std::uint8_t>(doc.day), static_cast<std::uint8_t>(month_.month()),
                                  static_cast<std::uint16_t>(month_.year())};
            doc.voucher.receipt_number = text;
            doc.voucher.first_date = doc.fallback_date ? DateTriple{} : date;
            doc.voucher.second_date = doc.fallback_date || random_.percent(80) ? date : DateTriple{};
            if (undated_at[d]) {
                // Both date triples damaged: the document shows no date.
                doc.voucher.first_date = {0, 13, static_cast<std::uint16_t>(month_.year())};
                doc.voucher.second_date = {32, 0, 0};
                out.planted.push_back({"fara_data", "documente.numere", "document fără dată",
                                       fmt::format("{} · casa {} · nr. {}", month_.year(), doc.voucher.desk_code, text),
                                       folder});
            }
            if (doc.planted_without_lines) {
                out.planted.push_back({"act_fara_linii", "documente.jurnal", "document fără linie de jurnal",
                                       fmt::format("{} · nr. {}", folder, text), folder});
            }
            const bool drop_accrual = doc.accrual_first && accruals_to_drop > 0;
            if (drop_accrual) {
                --accruals_to_drop;
                const Line& accrual = doc.lines.front();
                out.planted.push_back({"linie_lipsa", "jurnal.plan", "rulaj debitor",
                                       fmt::format("{} · {}", accrual.debit, month_.year()), folder});
                out.planted.push_back({"linie_lipsa", "jurnal.plan", "rulaj creditor",
                                       fmt::format("{} · {}", accrual.credit, month_.year()), folder});
            }
            out.vouchers.push_back(std::move(doc.voucher));
            for (std::size_t l = 0; l < doc.lines.size(); ++l) {
                auto& line = doc.lines[l];
                if (month_.year() == kCurrentYear) current_year.add(line.debit, line.credit, line.cents);
                if (drop_accrual && l == 0) continue;  // in the chart's turnovers, not in the journal
                out.lines.push_back({.document_number = text,
                                     .partner_text = std::move(line.partner),
                                     .debit_account = std::move(line.debit),
                                     .credit_account = std::move(line.credit),
                                     .amount = static_cast<double>(line.cents) / 100.0});
            }
        }
        // A receipt without lines whose number another desk's document books is no fault the
        // documents-against-journal check can see (it compares numbers): not listed.
        std::set<std::string> booked;
        for (const auto& line : out.lines) booked.insert(line.document_number);
        std::erase_if(out.planted, [&](const PlantedFault& f) {
            return f.kind == "act_fara_linii" && booked.contains(f.key.substr(f.key.rfind(' ') + 1));
        });
        return out;
    }

private:
    // The running loan whose instalment the member has not paid yet this month; paying it is
    // recorded, so a member who comes to the desk twice pays the instalment once.
    const LoanPlan* instalment_due(const SampleMember& m) {
        const LoanPlan* loan = running_loan(m);
        if (loan == nullptr) return nullptr;
        const auto index = static_cast<std::size_t>(&m - register_.members.data());
        if (instalment_paid_[index]) return nullptr;
        instalment_paid_[index] = true;
        return loan;
    }

    const LoanPlan* running_loan(const SampleMember& m) const {
        for (const auto& loan : m.loans) {
            if (loan.running_in(month_)) return &loan;
        }
        return nullptr;
    }

    // A member's document. The card reference usually holds the bare card number; some clerks
    // wrote "F <card>", and a few left it empty and put the card after the payer's name.
    Document& open(Series series, const SampleMember& m, std::string_view operation, const char* code,
                   std::uint8_t desk) {
        const std::string card = std::to_string(m.fields.card_number);
        const unsigned roll = static_cast<unsigned>(random_.below(100));
        if (roll < 3) {
            const std::string payer =
                fmt::format("{} {}", unicode::first_chars(m.fields.name, kPayerWidth - 1 - card.size()), card);
            return open_plain(series, payer, "", operation, code, desk);
        }
        return open_plain(series, m.fields.name, roll < 13 ? "F " + card : card, operation, code, desk);
    }

    Document& open_plain(Series series, std::string_view payer, std::string card_reference, std::string_view operation,
                         const char* code, std::uint8_t desk) {
        Document doc;
        doc.series = series;
        doc.day = static_cast<int>(random_.between(1, days_in_month(month_.year(), month_.month())));
        doc.voucher.payer_name = unicode::first_chars(payer, kPayerWidth);
        doc.voucher.card_reference = std::move(card_reference);
        doc.voucher.operation_text = unicode::first_chars(operation, kOperationWidth);
        doc.voucher.document_code = code;
        doc.voucher.desk_code = desk;
        doc.voucher.cashier = random_.pick(cashiers());
        documents_.push_back(std::move(doc));
        return documents_.back();
    }

    void add(Document& doc, std::string partner, const char* debit, const char* credit, std::int64_t cents) {
        doc.lines.push_back({std::move(partner), debit, credit, cents});
        ++line_count_;
    }

    static std::string series_prefix(Series kind) {
        switch (kind) {
            case Series::Receipt: return "";
            case Series::Payment: return "DP";
            case Series::Note: return "NC";
        }
        return {};
    }

    const MemberRegister& register_;
    Month month_;
    RandomSource& random_;
    std::vector<std::size_t> active_;  // member indexes that pay into the fund this month
    std::vector<bool> instalment_paid_ = std::vector<bool>(register_.members.size());
    std::vector<Document> documents_;
    std::size_t line_count_ = 0;
};

}  // namespace

JournalGenerator::JournalGenerator(const MemberRegister& members, const SampleProfile& profile)
    : register_(members), profile_(profile) {
    for (std::size_t i = 0; i < members.members.size(); ++i) {
        const auto& m = members.members[i];
        for (const auto& loan : m.loans) loans_granted_[loan.start.index].push_back(i);
        if (m.on_payroll && m.in_journal) payroll_[m.fields.salary_section_code].push_back(i);
        if (m.left && m.in_journal) leaving_[m.left->index].push_back(i);
    }
}

MonthJournal JournalGenerator::generate(Month month, RandomSource& random, Turnovers& current_year,
                                        const MonthPlants& plants, RandomSource& plant_random) {
    MonthBuilder builder(register_, month, random);
    if (!builder.has_members()) return {};
    using Aid = MonthBuilder::Aid;
    using Internal = MonthBuilder::Internal;

    // Every kind of movement occurs in every month: deposits of each fund account at each desk,
    // each kind of aid, refunds through every desk and bank, cash moved both ways.
    builder.receipt(builder.random_member(), kCentralDesk, true, false);
    builder.receipt(builder.random_member(), kSectionDesk, false, true);
    builder.receipt(builder.random_member(), kFieldDesk, true, false);
    builder.receipt(builder.random_member(), kBank, false, false);
    builder.mark_last_with_fallback_date();
    builder.aid(builder.random_member(), Aid::DeathFund, kCentralDesk);
    builder.aid(builder.random_member(), Aid::BirthFund, kSectionDesk);
    builder.aid(builder.random_member(), Aid::DeathWords, kCentralDesk);
    builder.aid(builder.random_member(), Aid::BirthWords, kFieldDesk);
    builder.aid(builder.random_member(), Aid::Social, kCentralDesk);
    builder.fund_refund(builder.random_member(), kFieldDesk);
    builder.fund_refund(builder.random_member(), kBank);
    for (int kind = 0; kind < 9; ++kind) builder.internal(static_cast<Internal>(kind));
    builder.interest_credited(month.month() == 12 ? register_.members.size() / 4 : 1);

    if (auto granted = loans_granted_.find(month.index); granted != loans_granted_.end()) {
        for (std::size_t index : granted->second) {
            const SampleMember& m = register_.members[index];
            for (const auto& loan : m.loans) {
                if (loan.start == month) builder.loan_granted(m, loan);
            }
        }
    }

    // A member who leaves takes the fund out in the last month.
    if (auto leaving = leaving_.find(month.index); leaving != leaving_.end()) {
        for (std::size_t index : leaving->second) {
            builder.fund_refund(register_.members[index], random.percent(70) ? kCentralDesk : kBank);
        }
    }

    while (builder.document_count() < static_cast<std::size_t>(profile_.documents_per_month)) {
        const unsigned roll = static_cast<unsigned>(random.below(100));
        if (roll < 96)
            builder.random_receipt();
        else if (roll < 97)
            builder.random_aid();
        else if (roll < 98)
            builder.fund_refund(builder.random_member(), random.percent(70) ? kCentralDesk : kSectionDesk);
        else
            builder.random_internal();
    }
    // Bulk notes fill the month up to its line budget; members who paid at a desk beyond the
    // usual documents cover what is still missing.
    const auto target = static_cast<std::size_t>(profile_.journal_lines_per_month);
    const auto remaining = [&] { return target > builder.line_count() ? target - builder.line_count() : 0; };
    builder.interest_accrued(remaining());
    builder.payroll(payroll_, remaining());
    while (remaining() > 0) builder.random_receipt();
    builder.settle_desks();
    for (int k = 0; k < plants.without_lines; ++k) {
        builder.planted_document_without_lines(builder.member_for_plant(plant_random), plant_random);
    }
    return builder.finish(series_, current_year, plants, plant_random);
}

}  // namespace veltora::sample
