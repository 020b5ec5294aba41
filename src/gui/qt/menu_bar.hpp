#pragma once
// The window's menu bar, built from the menus of menu_view (data) and brought up to date after
// every step: captions follow the interface language, the current mode is checked. Actions with
// a message send it through the window's dispatch; the others are the host's own commands.
#include <QMenuBar>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gui/messages.hpp"
#include "gui/views/menu_view.hpp"

class QAction;
class QMenu;

namespace veltora::gui::qt {

class MenuBarHost : public QObject {
    Q_OBJECT
public:
    MenuBarHost(QMenuBar& bar, std::function<void(const ViewerMessage&)> dispatch,
                std::function<void(HostCommand)> command);

    // Creates the menus the first time, then updates captions, shortcuts and checks in place.
    void show(const std::vector<Menu>& menus);
    // The action of that id (see menu_view.cpp), or null.
    QAction* action(const std::string& id) const;
    QMenu* menu(const std::string& id) const;

private:
    QMenuBar& bar_;
    std::function<void(const ViewerMessage&)> dispatch_;
    std::function<void(HostCommand)> command_;
    std::map<std::string, QMenu*> menus_;
    std::map<std::string, QAction*> actions_;
    std::map<std::string, MenuAction> shown_;  // what each action does now
};

}  // namespace veltora::gui::qt
