/*
 * Keeps a menu bar in step with a list of menus without rebuilding it. show finds each menu and
 * action by its id, creates those it has not met yet, and writes only the properties that differ.
 * The latest entry of each action is kept in shown_, where the triggered handler looks it up, so
 * one connection per action serves later changes of message or command. Menus and actions are not
 * removed when a later list leaves them out.
 */
#include "gui/qt/menu_bar.hpp"

#include <QAction>
#include <QMenu>

#include "gui/qt/qt_text.hpp"

namespace veltora::gui::qt {

MenuBarHost::MenuBarHost(QMenuBar& bar, std::function<void(const ViewerMessage&)> dispatch,
                         std::function<void(HostCommand)> command)
    : QObject(&bar), bar_(bar), dispatch_(std::move(dispatch)), command_(std::move(command)) {}

void MenuBarHost::show(const std::vector<Menu>& menus) {
    for (const Menu& menu : menus) {
        // A new id gets a null pointer from operator[]; the reference lets the creation below fill
        // the map's own slot.
        QMenu*& shown = menus_[menu.id];
        if (!shown) shown = bar_.addMenu(QString());
        const QString caption = to_qstring(menu.caption);
        if (shown->title() != caption) shown->setTitle(caption);
        for (const MenuAction& entry : menu.actions) {
            QAction*& action = actions_[entry.id];
            if (!action) {
                action = shown->addAction(QString());
                action->setObjectName(to_qstring(entry.id));
                // The window's shortcuts work wherever the focus is inside it.
                action->setShortcutContext(Qt::WindowShortcut);
                // Only the id is captured, so a click uses the entry stored by the latest show,
                // not the one from creation time.
                connect(action, &QAction::triggered, this, [this, id = entry.id] {
                    // Copies first: the step it starts rebuilds the menus.
                    const MenuAction chosen = shown_.at(id);
                    if (chosen.message) {
                        dispatch_(*chosen.message);
                    } else {
                        command_(chosen.command);
                    }
                });
            }
            const QString text = to_qstring(entry.caption);
            if (action->text() != text) action->setText(text);
            QList<QKeySequence> keys;
            if (!entry.shortcut.empty())
                keys.push_back(QKeySequence(to_qstring(entry.shortcut), QKeySequence::PortableText));
            if (!entry.alternate_shortcut.empty()) {
                keys.push_back(QKeySequence(to_qstring(entry.alternate_shortcut), QKeySequence::PortableText));
            }
            if (action->shortcuts() != keys) action->setShortcuts(keys);
            // Checkable is set before checked, since a check mark belongs to a checkable action.
            // setChecked does not emit triggered, so this update dispatches nothing.
            if (action->isCheckable() != entry.checkable) action->setCheckable(entry.checkable);
            if (action->isChecked() != entry.checked) action->setChecked(entry.checked);
            shown_[entry.id] = entry;
        }
    }
}

QAction* MenuBarHost::action(const std::string& id) const {
    const auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

QMenu* MenuBarHost::menu(const std::string& id) const {
    const auto it = menus_.find(id);
    return it == menus_.end() ? nullptr : it->second;
}

}  // namespace veltora::gui::qt
