#pragma once
// Item model behind a ButtonList element: what each entry shows and sends, as plain values taken
// from its Button. Texts stay UTF-8 until an entry is painted, so a long list costs nothing per
// entry beyond these values.
#include <QAbstractListModel>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/element.hpp"

namespace veltora::gui::qt {

// One part of a line of an entry's face, left to right.
struct FacePiece {
    enum class Kind { Text, Gap, Fill } kind = Kind::Text;
    std::string text;  // Text
    int size = 0;      // Text: pixels
    int width = 0;     // Gap: pixels
    bool operator==(const FacePiece&) const = default;
};

struct ListEntry {
    std::vector<std::vector<FacePiece>> lines;  // top to bottom
    int line_spacing = 0;                       // pixels between lines
    Padding padding;                            // between the button's frame and its lines
    bool primary = false;
    std::optional<ViewerMessage> on_press;  // none: shown but inactive
    bool operator==(const ListEntry&) const = default;
};

// The face of a button whose content is a Text, a Row of Texts and Spaces, or a Column of those.
// Anything else inside is not shown.
ListEntry list_entry_of(const Button& button);

class ButtonListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // True for the entries with the primary look.
    static constexpr int PrimaryRole = Qt::UserRole + 1;

    explicit ButtonListModel(QObject* parent = nullptr);

    // Replaces the entries, telling attached views only what changed: changed entries in place,
    // entries appended or removed at the end, so the current entry and the scroll position survive
    // a rebuild.
    void set_entries(std::vector<ListEntry> entries);
    // Shows the entries of `source`, each made when it is asked for (painted, read by a screen
    // reader). The same source again is the same entries: nothing is made or told. Another one
    // tells its rows changed, and those appended or removed at the end, as set_entries does.
    void set_source(std::shared_ptr<const ButtonSource> source);

    ListEntry entry(int row) const;
    // The first entry with the primary look; -1 when none has it.
    int primary_row() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    // DisplayRole: the entry's texts, pieces joined by one space and lines by "\n".
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // Switches to the entries that `take` puts in place, `count` of them: removed rows go first
    // (the old entries still answer for the rows kept), then the kept rows change, then rows are
    // appended (the new entries already answer).
    template <class Take>
    void replace_all(int count, Take take);

    std::vector<ListEntry> entries_;              // when no source
    std::shared_ptr<const ButtonSource> source_;  // instead of entries_
    int count_ = 0;                               // rows shown
};

}  // namespace veltora::gui::qt
