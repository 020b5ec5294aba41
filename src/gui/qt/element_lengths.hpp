#pragma once
// How an element claims space, and where a container puts it. A container whose own length is
// Shrink grows to Fill when one of its children fills, so a fill deep in a tree reaches up to the
// window, as the views expect. A text input has no width of its own content: Shrink means Fill.
#include <QSizePolicy>
#include <QWidget>

#include "gui/element.hpp"

namespace veltora::gui::qt {

struct Lengths {
    Length width;
    Length height;
    bool operator==(const Lengths&) const = default;
};

// Lengths as declared by the element, before its children are taken into account.
Lengths declared_lengths(const Element& element);

// Shrink becomes the child's Fill; anything else stays.
Length enclose(Length own, Length child);

// Fixed sizes, size policies: what the widget itself says about its size.
void apply_lengths(QWidget& widget, const Lengths& lengths);

// Where a container puts one child.
struct ContainerShape {
    Qt::Orientation orientation = Qt::Vertical;
    bool center_cross = false;  // children centred across the container's direction
    bool cross_end = false;     // children against the far edge (bottom of a row); centring wins
};

struct Placement {
    int stretch = 0;
    Qt::Alignment alignment;
    bool operator==(const Placement&) const = default;
};

Placement place_child(const ContainerShape& shape, const Lengths& child);

}  // namespace veltora::gui::qt
