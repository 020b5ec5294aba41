#include "gui/qt/window_fit.hpp"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace veltora::gui::qt {

void fit_to_available_area(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // The frame is the window manager's and unknown before the window is shown: the style's title
    // bar and frame widths stand in for it.
    const QStyle* style = window.style();
    const int edge = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &window);
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    const int width = std::min(window.width(), area.width() - 2 * edge);
    const int height = std::min(window.height(), area.height() - title - 2 * edge);
    if (width != window.width() || height != window.height()) window.resize(std::max(width, 1), std::max(height, 1));
    window.move(area.left() + std::max(0, (area.width() - window.width()) / 2 - edge), area.top());
}

}  // namespace veltora::gui::qt
