#pragma once
// The viewer's window, the host of the program: sends every message to the program's update,
// rebuilds the view after it and reconciles it into the widgets; runs the folder dialogs update
// asks for and, for a program whose file effects run asynchronously (see async_program.hpp),
// those effects on its effect pool.
#include <QWidget>
#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "gui/async_viewer.hpp"
#include "gui/effects.hpp"
#include "gui/element.hpp"
#include "gui/messages.hpp"
#include "gui/views/menu_view.hpp"

class QFileDialog;

namespace veltora::gui::qt {

class ElementHost;
class EffectPool;
class MenuBarHost;

// The operations the window needs of the viewer; kept apart from ViewerApp so the window can
// be driven by any state in tests.
struct ViewerProgram {
    // Returns the folder dialogs to open (the only effects the window runs itself).
    std::function<std::vector<OpenFolderDialog>(const ViewerMessage&)> update;
    std::function<Element()> view;
    // Optional, for a program whose file effects run asynchronously: `attach` is called once with
    // the window's effect pool, before the first message; `holding` is true while the program holds
    // messages back (a dataset reload) and has nothing new to show, and the window then does not
    // redraw, so the inputs keep what the operator types meanwhile. A reload that runs long stops
    // holding the redraw once it shows its progress in place of the body.
    std::function<void(EffectExecutor&)> attach;
    std::function<bool()> holding;
    // Optional: the menu bar (see menu_view.hpp) and the Ajutor > Despre text for this program's
    // version and Qt's. Without them the window has no menu bar and Ctrl+F is its own shortcut.
    std::function<std::vector<Menu>()> menus;
    std::function<std::string(std::string_view version, std::string_view qt_version)> about;
    // Optional: the save dialogs and print previews update asked for since the last call (see
    // AsyncViewer::take_host_requests), and the caption of `key` of the [viewer] texts for them.
    std::function<std::vector<HostRequest>()> host_requests;
    std::function<std::string(std::string_view key)> text;
};

inline constexpr char window_title[] = "Veltora - Legacy Master-Detail Financial Inspection";
inline constexpr int window_width = 1024;  // logical pixels, inside the frame
inline constexpr int window_height = 768;
// How often the window has the disk facts it shows looked at again (DiskTick).
inline constexpr std::chrono::milliseconds disk_tick_interval{2000};

class ViewerWindow : public QWidget {
    Q_OBJECT
public:
    explicit ViewerWindow(ViewerProgram program, QWidget* parent = nullptr);
    ~ViewerWindow() override;

    // Applies one message and redraws. A message sent while another is being applied (a widget
    // reacting to the rebuild) waits for it: messages and effect answers are applied one at a time,
    // in order.
    void dispatch(const ViewerMessage& message);
    void rebuild();

    ElementHost& host() { return *host_; }
    // Null for a program without menus.
    MenuBarHost* menu_bar() { return menu_bar_; }
    // The menu commands that change no state.
    void run_command(HostCommand command);

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // One message or one effect's answer; returns the folder dialogs it asks for.
    using Step = std::function<std::vector<OpenFolderDialog>()>;
    void apply(Step step);
    // A window-modal, non-blocking dialog: the event loop keeps running while it is open and its
    // answer comes back as WocFolderPicked / FirFolderPicked.
    void open_folder_dialog(const OpenFolderDialog& effect);
    void focus_first_input();
    void show_about();
    void run_host_request(const HostRequest& request);
    // A window-modal save dialog with its own overwrite confirmation; answers SaveTargetPicked.
    void open_save_dialog(const OpenSaveDialog& effect);
    // A non-blocking print preview of the statement's pages (QPrintPreviewDialog).
    void show_print_preview(const ShowPrintPreview& effect);
    QString caption(std::string_view key) const;

    ViewerProgram program_;
    ElementHost* host_;
    EffectPool* effects_;
    MenuBarHost* menu_bar_ = nullptr;
    std::deque<Step> pending_;
    bool dispatching_ = false;
    // The folder of the last file chosen in a save dialog, for the next one while the program runs.
    QString last_save_folder_;
};

}  // namespace veltora::gui::qt
