/*
 * Turns an audit finding into a view and its filter values by reading the text of the finding's
 * key. place_of_finding tries the key's prefix first, then the check's id and the finding's kind,
 * and hands the key to a small parser for that layout. The parsers keep no state; account_place
 * accepts any key, the others return empty when their pattern is absent. Prefixes, separators, ids
 * and kinds are compared byte for byte, so a change in the wording of findings must be repeated
 * here.
 */
#include "gui/audit_navigation.hpp"

#include <string_view>

#include "analysis/archive_years.hpp"
#include "parsers/voucher_record.hpp"

namespace veltora::gui {
namespace {

// "fișa 123" or "fișa 123 · NAME": the card number.
std::optional<std::uint32_t> card_in(std::string_view key) {
    constexpr std::string_view kCard = "fișa ";
    if (!key.starts_with(kCard)) return std::nullopt;
    key.remove_prefix(kCard.size());
    // "123 · NAME" is cut at its first space to "123"; with no name, find gives npos and substr
    // keeps the whole rest.
    return parse_u32(key.substr(0, key.find(' ')));
}

// "628 · 2021" or "628": the account and its year ("Toate" without one).
FindingPlace account_place(std::string_view key) {
    constexpr std::string_view kSeparator = " · ";
    FindingPlace place{.kind = FindingPlace::Kind::AccountSheet, .year = std::string(kEveryArchiveYear)};
    const auto at = key.find(kSeparator);
    place.account = std::string(key.substr(0, at));
    // size() counts bytes, and the dot takes two in UTF-8, so the separator is four long, not
    // three.
    if (at != std::string_view::npos) place.year = std::string(key.substr(at + kSeparator.size()));
    return place;
}

// "… · nr. 55": the document number.
std::optional<std::string> number_in(std::string_view key) {
    constexpr std::string_view kNumber = "nr. ";
    // Searched from the end, so an earlier "nr. " in the key is passed over and only the text
    // after the last one is the number.
    const auto at = key.rfind(kNumber);
    if (at == std::string_view::npos) return std::nullopt;
    return std::string(key.substr(at + kNumber.size()));
}

// The first document among the finding's places ("2019/07/ACTE.WOK#12").
std::optional<ReceiptTarget> document_in(const std::vector<audit::RecordRef>& places) {
    for (const audit::RecordRef& place : places) {
        std::string_view name = place.file;
        name = name.substr(name.rfind('/') == std::string_view::npos ? 0 : name.rfind('/') + 1);
        // A place without a record number is skipped even if its file matches, since there would
        // be no row to select.
        if (place.record && (name == "ACTE.WOK" || name == "acte.wok")) return ReceiptTarget{place.file, *place.record};
    }
    return std::nullopt;
}

// The summary's "2021 · casa 1": the year's documents of that desk.
std::optional<FindingPlace> desk_place(std::string_view key) {
    constexpr std::string_view kDesk = " · casa ";
    const auto at = key.find(kDesk);
    if (at == std::string_view::npos) return std::nullopt;
    const auto code = parse_u32(key.substr(at + kDesk.size()));
    // The desk is kept in eight bits: 256 would wrap to 0 and name another desk, so it yields no
    // place.
    if (!code || *code > 255) return std::nullopt;
    return FindingPlace{.kind = FindingPlace::Kind::Receipts,
                        .desk = static_cast<std::uint8_t>(*code),
                        .receipt_year = std::string(key.substr(0, at))};
}

}  // namespace

std::optional<FindingPlace> place_of_finding(const audit::AuditCheck& check, const audit::AuditFinding& finding) {
    const std::string_view key = finding.key;
    // Tested before the check's id, so a card key leads to the member whichever check reported it.
    if (auto card = card_in(key)) return FindingPlace{.kind = FindingPlace::Kind::Member, .card = *card};
    if (key.starts_with("contract ")) {
        return FindingPlace{.kind = FindingPlace::Kind::Guarantors, .search = std::string(key.substr(9))};
    }
    if (check.id == "plan.rulaj" || check.id == "control.subregistre" ||
        (check.id == "jurnal.plan" && finding.kind != "linie fără cont")) {
        return account_place(key);
    }
    if (check.id == "rezumat" && finding.kind == "an și cont") {
        // "2021 · 5311.01": the year comes first here.
        FindingPlace place = account_place(key);
        // account_place has put "2021" in account and "5311.01" in year; the swap sets them right.
        std::swap(place.account, place.year);
        return place;
    }
    if (check.id == "rezumat" && finding.kind == "casă și an") return desk_place(key);
    if (check.id == "documente.numere" || check.id == "documente.jurnal") {
        if (auto number = number_in(key)) {
            return FindingPlace{
                .kind = FindingPlace::Kind::Receipts, .search = *number, .document = document_in(finding.places)};
        }
        // Reached only when the key holds no "nr. "; for this kind the number is taken from the
        // value found.
        if (finding.kind == "număr folosit de mai multe ori") {
            return FindingPlace{.kind = FindingPlace::Kind::Receipts,
                                .search = audit::value_text(finding.found),
                                .document = document_in(finding.places)};
        }
    }
    return std::nullopt;
}

}  // namespace veltora::gui
