/*
 * Translates the lengths an element declares into Qt terms, once for the widget itself and once
 * for its place in a container. The caller starts with declared_lengths(), folds in each child
 * with enclose(), and only then hands the result to apply_lengths() and to the parent's
 * place_child().
 */
#include "gui/qt/element_lengths.hpp"

#include <type_traits>

namespace veltora::gui::qt {

namespace {

bool fills(const Length& length) { return length.kind == Length::Kind::Fill; }

QSizePolicy::Policy policy_of(const Length& length) {
    switch (length.kind) {
        case Length::Kind::Fixed: return QSizePolicy::Fixed;
        case Length::Kind::Fill: return QSizePolicy::Expanding;
        case Length::Kind::Shrink: break;
    }
    return QSizePolicy::Preferred;
}

}  // namespace

Lengths declared_lengths(const Element& element) {
    return std::visit(
        [](const auto& node) -> Lengths {
            using T = std::decay_t<decltype(node)>;
            if constexpr (std::is_same_v<T, Column> || std::is_same_v<T, Space> || std::is_same_v<T, Box>) {
                return {node.width, node.height};
            } else if constexpr (std::is_same_v<T, Row> || std::is_same_v<T, Text> || std::is_same_v<T, Button>) {
                return {node.width, Length::shrink()};
            } else if constexpr (std::is_same_v<T, TextInput>) {
                return {node.width.kind == Length::Kind::Shrink ? Length::fill() : node.width, Length::shrink()};
            } else if constexpr (std::is_same_v<T, Scroll>) {
                return {Length::shrink(), node.height};
            } else if constexpr (std::is_same_v<T, ButtonList>) {
                return {Length::fill(), node.height};
            } else {
                static_assert(std::is_same_v<T, Table>);
                return {Length::fill(), node.height};
            }
        },
        element.node);
}

// The first filling child decides: with children of Fill 2 and Fill 3, a Shrink parent becomes
// Fill 2 and then stays so. A Fixed parent is not changed.
Length enclose(Length own, Length child) { return own.kind == Length::Kind::Shrink && fills(child) ? child : own; }

void apply_lengths(QWidget& widget, const Lengths& lengths) {
    if (lengths.width.kind == Length::Kind::Fixed) {
        widget.setFixedWidth(lengths.width.value);
    } else {
        // A fixed width sets both minimum and maximum, so both are released here; otherwise a
        // widget once fixed at 120 would stay 120 wide after turning to Shrink or Fill.
        widget.setMinimumWidth(0);
        widget.setMaximumWidth(QWIDGETSIZE_MAX);
    }
    if (lengths.height.kind == Length::Kind::Fixed) {
        widget.setFixedHeight(lengths.height.value);
    } else {
        widget.setMinimumHeight(0);
        widget.setMaximumHeight(QWIDGETSIZE_MAX);
    }
    QSizePolicy policy = widget.sizePolicy();  // keeps height-for-width, which wrapped texts set
    policy.setHorizontalPolicy(policy_of(lengths.width));
    policy.setVerticalPolicy(policy_of(lengths.height));
    widget.setSizePolicy(policy);
}

Placement place_child(const ContainerShape& shape, const Lengths& child) {
    const bool horizontal = shape.orientation == Qt::Horizontal;
    const Length& main = horizontal ? child.width : child.height;
    const Length& cross = horizontal ? child.height : child.width;
    const Qt::Alignment cross_start = horizontal ? Qt::AlignTop : Qt::AlignLeft;
    const Qt::Alignment cross_center = horizontal ? Qt::AlignVCenter : Qt::AlignHCenter;
    const Qt::Alignment cross_end = horizontal ? Qt::AlignBottom : Qt::AlignRight;

    Placement placement;
    // The value of a Fill is its share: Fill 3 gives stretch 3, and Fill 0 still gives 1, so that
    // it is told apart from a child that does not fill.
    placement.stretch = fills(main) ? std::max(1, main.value) : 0;
    // A child that fills across gets no alignment, which in Qt means it takes the whole breadth. A
    // Shrink child in a row with cross_end gets AlignBottom.
    if (!fills(cross)) {
        placement.alignment |= shape.center_cross ? cross_center : shape.cross_end ? cross_end : cross_start;
    }
    return placement;
}

}  // namespace veltora::gui::qt
