/*
 * Draws the audit page from the state: a bar for the running or next audit, then the checks of the
 * report beside the findings of the chosen one. audit_view() picks the check and hands it to
 * findings_pane(), while check_list() turns the report into buttons that send back the index of
 * the one pressed. Nothing is computed or stored here; running, cancelling and selecting leave as
 * messages, and the next drawing shows their effect through app.audit and app.pending.audit.
 */
#include "gui/views/audit_view.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "gui/shared/layout.hpp"
#include "gui/shared/sortable_table.hpp"
#include "gui/shared/table_contents.hpp"

namespace veltora::gui {
namespace {

// The running audit's progress and "Anulează", or "Verifică din nou".
Element audit_bar(const ViewerApp& app) {
    std::vector<Element> children{text("Verificări de audit", 15)};
    if (app.audit.report && !app.audit.report->current_year.empty()) {
        children.push_back(fixed_space_w(10));
        children.push_back(text("anul curent: " + app.audit.report->current_year, 11));
    }
    children.push_back(fill_space());
    // Busy decides which button exists, so a run can be cancelled only while it is going and
    // started only when none is.
    if (app.pending.audit.busy()) {
        // A total of 0 gives the plain sentence, so the bar does not read "0 din 0 dosare" before
        // the number of folders is there.
        const std::string progress =
            app.audit.total == 0 ? std::string("Se verifică arhiva…")
                                 : fmt::format("Se verifică arhiva: {} din {} dosare", app.audit.done, app.audit.total);
        children.push_back(keyed(text(progress, 12), "audit-progress"));
        children.push_back(fixed_space_w(8));
        children.push_back(keyed(button("Anulează", 11, Look::Secondary, msg::CancelAudit{}, {3, 10}), "audit-cancel"));
    } else {
        children.push_back(keyed(
            call_to_action(button("Verifică din nou", 12, Look::Primary, msg::RunAudit{}, {4, 10})), "audit-run"));
    }
    return centered_row(std::move(children));
}

// The message carries the zero-based index while the caption counts from one: index 0 is shown as
// "1. ..." and sends AuditCheckSelected{0}. The index is a position in report.checks, so it means
// something only together with that report.
Element check_list(const ViewerApp& app, const audit::AuditReport& report) {
    std::vector<Element> buttons;
    for (std::size_t i = 0; i < report.checks.size(); ++i) {
        const audit::AuditCheck& check = report.checks[i];
        const bool chosen = i == app.audit.selected;
        const std::string caption = fmt::format("{}. {} — {}", i + 1, check.title, audit::status_text(check));
        Element face = text_w(selectable_caption(caption, chosen), 12, 300);
        buttons.push_back(
            keyed(choice(button_with(std::move(face), look_for(chosen), msg::AuditCheckSelected{i}, {5, 8})),
                  "check-" + check.id));
    }
    return column(std::move(buttons), 4);
}

Element findings_pane(const ViewerApp& app, const audit::AuditCheck& check) {
    std::vector<Element> children{
        text(check.title + " [" + check.id + "]", 14),
        text(check.compares, 11),
        text("Stare: " + audit::status_text(check), 12),
        fixed_space_h(4),
    };
    const std::uint64_t total = check.findings.size();
    // The notice gets the rows drawn and the rows held: 1200 findings give 500 of 1200, 40 give 40
    // of 40. It is optional, so it takes a line only when there is one. The explicit type lets
    // std::min accept two integer types that may differ by platform.
    if (auto notice = cut_rows_notice(app, std::min<std::uint64_t>(total, kAuditRowLimit), total)) {
        children.push_back(std::move(*notice));
    }
    // A check without findings ends after its status line, with neither an empty table nor the
    // hint about opening rows.
    if (total > 0) {
        Element findings = audit_findings_table(app, kAuditRowLimit);
        findings.as<Table>()->rows_open = true;  // Enter or a double click opens where the finding lives
        children.push_back(keyed(std::move(findings), "audit-" + check.id));
        children.push_back(text("Enter sau dublu clic pe un rând: fișa membrului, fișa de cont sau chitanța.", 11));
    }
    return column(std::move(children), 4);
}

}  // namespace

Element audit_view(const ViewerApp& app) {
    std::vector<Element> children{audit_bar(app), fixed_space_h(6)};
    const auto& report = app.audit.report;
    if (!report) {
        children.push_back(text(app.pending.audit.busy() ? "Auditul arhivei încărcate rulează."
                                                         : "Auditul arhivei încărcate nu a fost rulat.",
                                12));
    } else if (!report->checks.empty()) {
        // The index in the state may be past the end of this report, so it is held to the last
        // check: 9 with 6 checks gives 5. The subtraction cannot wrap below zero because this
        // branch runs only when checks is not empty.
        const std::size_t selected = std::min(app.audit.selected, report->checks.size() - 1);
        Element body = row({keyed(check_list(app, *report), "audit-checks"), fixed_space_w(10),
                            keyed(findings_pane(app, report->checks[selected]), "audit-findings")});
        children.push_back(std::move(body));
    }
    return bordered(column(std::move(children), 4), Padding::all(8), Length::fill(), Length::fill());
}

}  // namespace veltora::gui
