#pragma once
// The operator's actions that are no button's or that buttons share with keys: leaving the path
// panel, the help page, moving between the member's tabs, opening the paths for this run only and
// opening a member. Applied by update() (most handlers in keyboard_update.cpp).
#include <cstddef>

namespace veltora::gui::msg {

// Escape: closes the help page, else the folder explorer, else the path panel (when the records
// shown allow leaving it).
struct EscapePressed {
    bool operator==(const EscapePressed&) const = default;
};
// Ctrl+F: the current mode's search box takes the focus; the path panel is left first when it can be.
struct FindAsked {
    bool operator==(const FindAsked&) const = default;
};
// F1: the help page (what each mode does, every shortcut) shown or closed.
struct HelpToggled {
    bool operator==(const HelpToggled&) const = default;
};
// Ctrl+Tab / Ctrl+PgDn (+1) and Ctrl+Shift+Tab / Ctrl+PgUp (-1): the member's next or previous tab.
struct DetailTabStepped {
    int step = 1;
    bool operator==(const DetailTabStepped&) const = default;
};
// "Deschide": the paths of the panel's fields read for this run only; config.ini stays as it is.
struct OpenPathsForRun {
    bool operator==(const OpenPathsForRun&) const = default;
};
// Enter or a double click on member `position` of the list: selected, and the card's summary shown.
struct MemberOpened {
    std::size_t position = 0;
    bool operator==(const MemberOpened&) const = default;
};

}  // namespace veltora::gui::msg
