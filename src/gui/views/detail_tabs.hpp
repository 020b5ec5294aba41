#pragma once
// The member detail tabs other than the summary: the card's lists, and the loans with guarantors.
// They only show the state; no control in them sends a message.
#include <string>

#include "gui/app_state.hpp"
#include "gui/element.hpp"

namespace veltora::gui {

Element detail_tab_content(const ViewerApp& app, const MemberRecord& member);
Element loans_guarantors_tab(const ViewerApp& app);

// "06.07.2021", or "-" when the date is absent.
std::string loan_date_text(const std::optional<LegacyDate>& date);
// A loan is settled exactly when its principal balance is zero.
// "Acordat: dd.mm.yyyy • Scadent: dd.mm.yyyy", each label held to its date by a no-break space.
std::string loan_dates_text(const LoanRecord& loan);
std::string loan_status_text(const LoanRecord& loan);

}  // namespace veltora::gui
