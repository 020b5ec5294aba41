#pragma once
// The generated small sample as the working directory, and lookups of what a window shows: the
// helpers of the host tests that drive the real viewer.
#ifdef VELTORA_SAMPLE_TOOL
#include <QAbstractItemModel>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <cstdlib>
#include <string>
#include <vector>

#include "gui/qt/qt_text.hpp"

namespace veltora::gui::qt::testing {

// The small sample in a temporary folder, made the working directory for the object's life.
class SampleFolder {
public:
    SampleFolder() : previous_(QDir::currentPath()) {
        const std::string command = std::string("'") + VELTORA_SAMPLE_TOOL + "' --size small --out '" +
                                    to_utf8(dir_.path()) + "' >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        ready_ = dir_.isValid() && WIFEXITED(status) && WEXITSTATUS(status) == 0 && QDir::setCurrent(dir_.path());
    }
    ~SampleFolder() { QDir::setCurrent(previous_); }
    SampleFolder(const SampleFolder&) = delete;
    SampleFolder& operator=(const SampleFolder&) = delete;
    bool ready() const { return ready_; }

private:
    QTemporaryDir dir_;
    QString previous_;
    bool ready_ = false;
};

inline bool shown(const QWidget& widget, const QWidget& window) { return widget.isVisibleTo(&window); }

// A visible button whose caption (or one of the texts on its face) starts with prefix.
inline QPushButton* button_with(QWidget& window, const QString& prefix) {
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (!shown(*button, window)) continue;
        QString caption = button->text();
        caption.replace(QStringLiteral("&&"), QStringLiteral("&"));
        if (!caption.isEmpty() && caption.startsWith(prefix)) return button;
        for (QLabel* label : button->findChildren<QLabel*>()) {
            if (label->text().startsWith(prefix)) return button;
        }
    }
    return nullptr;
}

// The visible button whose caption is exactly `caption` (a "▶ " prefix is part of it).
inline QPushButton* button_captioned(QWidget& window, const QString& caption) {
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        QString text = button->text();
        text.replace(QStringLiteral("&&"), QStringLiteral("&"));
        if (shown(*button, window) && text == caption) return button;
    }
    return nullptr;
}

inline bool shows_text(QWidget& window, const QString& text) {
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (shown(*label, window) && label->text() == text) return true;
    }
    return false;
}

inline QLineEdit* input_with_placeholder(QWidget& window, const QString& placeholder) {
    for (QLineEdit* edit : window.findChildren<QLineEdit*>()) {
        if (shown(*edit, window) && edit->placeholderText() == placeholder) return edit;
    }
    return nullptr;
}

inline QTableView* visible_table(QWidget& window) {
    for (QTableView* table : window.findChildren<QTableView*>()) {
        if (shown(*table, window)) return table;
    }
    return nullptr;
}

// Every cell of the table as its model hands it to the view, row by row.
inline std::vector<std::vector<std::string>> shown_rows(const QTableView& table) {
    const QAbstractItemModel& model = *table.model();
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        std::vector<std::string> cells;
        for (int c = 0; c < model.columnCount(); ++c)
            cells.push_back(to_utf8(model.data(model.index(r, c)).toString()));
        rows.push_back(std::move(cells));
    }
    return rows;
}

inline std::vector<std::string> shown_titles(const QTableView& table) {
    std::vector<std::string> titles;
    for (int c = 0; c < table.model()->columnCount(); ++c) {
        titles.push_back(to_utf8(table.model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()));
    }
    return titles;
}

}  // namespace veltora::gui::qt::testing
#endif  // VELTORA_SAMPLE_TOOL
