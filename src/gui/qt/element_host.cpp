/*
 * Turns the element tree passed to render() into live Qt widgets, changing what is already on
 * screen instead of building it anew. A tree of Mounted nodes remembers which widget stands for
 * which element; Reconciler walks it beside the new tree, reuses nodes of the same kind and
 * creates or retires the rest. Children are finished before their parent, because a container's
 * lengths depend on theirs. Qt parents own the widgets and the nodes only point at them, so a
 * dropped widget goes through retire(). The tab order is rebuilt last, when widgets were created
 * or moved.
 */
#include "gui/qt/element_host.hpp"

#include <QFrame>
#include <QLabel>
#include <string>
#include <unordered_map>
#include <vector>

#include "gui/qt/button_list_view.hpp"
#include "gui/qt/element_lengths.hpp"
#include "gui/qt/flex_layout.hpp"
#include "gui/qt/qt_text.hpp"
#include "gui/qt/table_view.hpp"

namespace veltora::gui::qt {

// The record kept between two renders for one element: what it was, which widget shows it and
// which lengths that widget last received. Destroying a node frees its child nodes but no widget.
struct ElementHost::Mounted {
    std::size_t kind = 0;  // index of the element's alternative in Element::Node
    // Empty when the element has no key; its position among its siblings identifies it then.
    std::string key;
    QWidget* widget = nullptr;  // owned by its Qt parent
    std::vector<std::unique_ptr<Mounted>> children;
    Lengths lengths;  // as applied to the widget, children included
    // False until the first patch. Default Lengths could equal the computed ones, and without this
    // flag a new widget would then never get its size policy.
    bool lengths_applied = false;
};

namespace {

using Mounted = ElementHost::Mounted;
using MountedPtr = std::unique_ptr<Mounted>;

// Takes a widget out of the tree. Deletion waits for the event loop: the widget may be the one
// whose signal started this rebuild.
void retire(MountedPtr node) {
    QWidget* widget = node->widget;
    // Leaving the layout at once keeps the positions of the remaining siblings right for
    // patch_children(). Content already taken out of a scroll area has no parent and skips this.
    if (QWidget* parent = widget->parentWidget(); parent && parent->layout()) parent->layout()->removeWidget(widget);
    // Deletion is deferred, so without hiding it the old widget would stay on screen beside its
    // replacement until the event loop runs.
    widget->hide();
    widget->deleteLater();
}

void set_margins(QLayout& layout, const Padding& padding) {
    const QMargins margins(padding.horizontal, padding.vertical, padding.horizontal, padding.vertical);
    if (layout.contentsMargins() != margins) layout.setContentsMargins(margins);
}

void set_spacing(FlexLayout& layout, int spacing) {
    if (layout.spacing() != spacing) layout.setSpacing(spacing);
}

// Widgets inside a button only show; the button takes the clicks and the focus.
void mark_as_button_content(QWidget& widget) {
    widget.setAttribute(Qt::WA_TransparentForMouseEvents);
    widget.setFocusPolicy(Qt::NoFocus);
    widget.setForegroundRole(QPalette::ButtonText);
}

// A button's caption when it is a plain text; nothing when its face is composed.
const Text* plain_caption(const Button& button) {
    // Only a face of exactly one Text counts; an empty face, or a Row holding a single Text, is
    // treated as composed.
    return button.content.size() == 1 ? button.content.front().as<Text>() : nullptr;
}

// Appends the non-empty texts depth first with one space between them: a Row of "A", "" and a
// Column holding "B" gives "A B". Kinds without a branch here add nothing.
void collect_texts(const Element& element, std::string& out) {
    if (const Text* text = element.as<Text>()) {
        if (text->content.empty()) return;
        if (!out.empty()) out += ' ';
        out += text->content;
    } else if (const Row* row = element.as<Row>()) {
        for (const Element& child : row->children) collect_texts(child, out);
    } else if (const Column* column = element.as<Column>()) {
        for (const Element& child : column->children) collect_texts(child, out);
    } else if (const Box* box = element.as<Box>()) {
        for (const Element& child : box->content) collect_texts(child, out);
    }
}

// The texts on a composed button face, joined by spaces.
std::string face_texts(const std::vector<Element>& content) {
    std::string out;
    for (const Element& element : content) collect_texts(element, out);
    return out;
}

// Only elidable content yields: a Text with elide is First, a button whose plain caption has elide
// is Shared. A composed button stays None even when texts inside it elide.
Yield yield_of(const Element& element) {
    if (const Text* text = element.as<Text>(); text && text->elide) return Yield::First;
    if (const Button* button = element.as<Button>()) {
        if (const Text* caption = plain_caption(*button); caption && caption->elide) return Yield::Shared;
    }
    return Yield::None;
}

// The prefixes keep keys and positions apart: key "2" becomes "k:2" and cannot match the unkeyed
// child at position 2, which is "#2". Positions count keyed siblings too, so a sibling added in
// front changes the identity of the unkeyed ones after it.
std::string identity(const Element& element, std::size_t position) {
    return element.key.empty() ? "#" + std::to_string(position) : "k:" + element.key;
}

// Must build the same string as the overload for elements, or mounted children would no longer be
// found.
std::string identity(const Mounted& node, std::size_t position) {
    return node.key.empty() ? "#" + std::to_string(position) : "k:" + node.key;
}

// Serves a single render pass, so changed_structure_ speaks of that pass alone.
class Reconciler {
public:
    explicit Reconciler(SharedDispatch dispatch) : dispatch_(std::move(dispatch)) {}

    // Whether any widget was created or moved: only then can the tab order be out of date.
    bool changed_structure() const { return changed_structure_; }

    // Takes over the node mounted before, or null, and returns the node to keep. A node is only
    // matched among the children of its own parent, so in_button stays the same for its whole life
    // and marking the widget once, at creation, is enough.
    MountedPtr reconcile(MountedPtr old, const Element& element, QWidget* parent, bool in_button) {
        if (old && old->kind == element.node.index()) {
            old->key = element.key;
            patch(*old, element, in_button);
            return old;
        }
        // A change of kind drops the whole subtree: the child nodes go with this node now, their
        // widgets with the parent widget when it is deleted.
        if (old) retire(std::move(old));
        changed_structure_ = true;
        auto node = std::make_unique<Mounted>();
        node->kind = element.node.index();
        node->key = element.key;
        node->widget = create(element, parent);
        if (in_button) mark_as_button_content(*node->widget);
        // A new widget gets its content through the same patch as a reused one, so create() only
        // has to build it bare.
        patch(*node, element, in_button);
        return node;
    }

private:
    QWidget* create(const Element& element, QWidget* parent) {
        return std::visit(
            [&](const auto& node) -> QWidget* {
                using T = std::decay_t<decltype(node)>;
                if constexpr (std::is_same_v<T, Column> || std::is_same_v<T, Row>) {
                    auto* widget = new QWidget(parent);
                    // The widget owns its layout; patch() gets it back through widget->layout().
                    new FlexLayout(std::is_same_v<T, Row> ? Qt::Horizontal : Qt::Vertical, widget);
                    return widget;
                } else if constexpr (std::is_same_v<T, Text>) {
                    return new ElementLabel(parent);
                } else if constexpr (std::is_same_v<T, Button>) {
                    return new ElementButton(dispatch_, parent);
                } else if constexpr (std::is_same_v<T, TextInput>) {
                    return new ElementLineEdit(dispatch_, parent);
                } else if constexpr (std::is_same_v<T, Space>) {
                    return new SpaceWidget(parent);
                } else if constexpr (std::is_same_v<T, Box>) {
                    auto* frame = new QFrame(parent);
                    new FlexLayout(Qt::Vertical, frame);
                    return frame;
                } else if constexpr (std::is_same_v<T, Scroll>) {
                    return new ElementScroll(parent);
                } else if constexpr (std::is_same_v<T, ButtonList>) {
                    return new ElementButtonList(dispatch_, parent);
                } else {
                    // A kind added to Element::Node without a branch here stops the build instead
                    // of being shown as a table.
                    static_assert(std::is_same_v<T, Table>);
                    return new ElementTableView(dispatch_, parent);
                }
            },
            element.node);
    }

    // Brings a widget in line with its element. The casts below rely on reconcile(), which lets a
    // node through only when its kind is the one create() built the widget for.
    void patch(Mounted& mounted, const Element& element, bool in_button) {
        // Starts from the declared lengths, which the child-patching calls may turn into Fill. In
        // a Shrink column holding a Shrink row with a text input, the input fills, so the row
        // becomes Fill and then the column does too.
        Lengths lengths = declared_lengths(element);
        std::visit(
            [&](const auto& node) {
                using T = std::decay_t<decltype(node)>;
                if constexpr (std::is_same_v<T, Column> || std::is_same_v<T, Row>) {
                    constexpr bool is_row = std::is_same_v<T, Row>;
                    auto& layout = *static_cast<FlexLayout*>(mounted.widget->layout());
                    set_margins(layout, node.padding);
                    set_spacing(layout, node.spacing);
                    // Across a row means vertically, across a column horizontally, so each reads
                    // the centring flag of that axis; only a row can push its children to the far
                    // edge.
                    bool center_cross = false;
                    bool cross_end = false;
                    if constexpr (is_row) {
                        center_cross = node.center_y;
                        cross_end = node.align_bottom;
                        layout.set_wrap(node.wrap);
                    } else {
                        center_cross = node.center_x;
                    }
                    const ContainerShape shape{is_row ? Qt::Horizontal : Qt::Vertical, center_cross, cross_end};
                    patch_children(mounted, node.children, layout, shape, in_button, lengths);
                } else if constexpr (std::is_same_v<T, Text>) {
                    auto& label = *static_cast<ElementLabel*>(mounted.widget);
                    label.set_fixed_pitch(node.fixed_pitch);
                    set_pixel_size(label, node.size);
                    label.set_elide(node.elide);
                    label.set_content(display_qstring(node.content));
                } else if constexpr (std::is_same_v<T, Button>) {
                    patch_button(mounted, node, lengths);
                } else if constexpr (std::is_same_v<T, TextInput>) {
                    static_cast<ElementLineEdit*>(mounted.widget)->set_input(node);
                } else if constexpr (std::is_same_v<T, Space>) {
                    static_cast<SpaceWidget*>(mounted.widget)->set_space(node);
                } else if constexpr (std::is_same_v<T, Box>) {
                    auto& frame = *static_cast<QFrame*>(mounted.widget);
                    const QFrame::Shape shape = node.bordered ? QFrame::StyledPanel : QFrame::NoFrame;
                    if (frame.frameShape() != shape) frame.setFrameShape(shape);
                    auto& layout = *static_cast<FlexLayout*>(frame.layout());
                    set_margins(layout, node.padding);
                    // A box stacks downwards: centring in y runs along its direction and is the
                    // layout's job, while centring in x runs across it and goes into each child's
                    // placement.
                    layout.set_center_main(node.center_y);
                    const ContainerShape box{Qt::Vertical, node.center_x};
                    patch_children(mounted, node.content, layout, box, in_button, lengths);
                } else if constexpr (std::is_same_v<T, Scroll>) {
                    patch_scroll(mounted, node, in_button, lengths);
                } else if constexpr (std::is_same_v<T, ButtonList>) {
                    static_cast<ElementButtonList*>(mounted.widget)->set_list(node);
                } else {
                    static_cast<ElementTableView*>(mounted.widget)->set_table(node);
                }
            },
            element.node);
        // Comes after the visit, when the children's fills are known. Skipping unchanged lengths
        // also preserves the size policy that patch_scroll() may have overridden on this widget.
        if (!mounted.lengths_applied || !(mounted.lengths == lengths)) {
            apply_lengths(*mounted.widget, lengths);
            mounted.lengths = lengths;
            mounted.lengths_applied = true;
        }
    }

    // Filling content on a composed face makes the button fill as well, through lengths; a plain
    // caption leaves the declared lengths as they are.
    void patch_button(Mounted& mounted, const Button& button, Lengths& lengths) {
        auto& widget = *static_cast<ElementButton*>(mounted.widget);
        widget.set_behaviour(button);
        const Text* caption = plain_caption(button);
        // Going back to a plain caption must empty the content layout, because the button takes
        // its size from that layout, not from the caption, as long as it holds anything.
        if (caption) {
            // A plain caption is drawn by the style itself, with the colours of the button's state.
            for (auto& child : mounted.children) retire(std::move(child));
            mounted.children.clear();
            set_pixel_size(widget, caption->size);
            widget.set_caption(to_qstring(caption->content));
            widget.set_elide(caption->elide);
        } else {
            widget.set_caption({});
            widget.set_elide(false);
            patch_children(mounted, button.content, widget.content_layout(), ContainerShape{}, true, lengths);
        }
        // A composed face has no caption of its own: a screen reader reads its texts, in order.
        QString name = caption ? QString() : to_qstring(face_texts(button.content));
        // A name given by the element wins over the collected texts. With a plain caption and no
        // given name it stays empty, and Qt reports the button's text.
        if (!button.accessible_name.empty()) name = to_qstring(button.accessible_name);
        if (widget.accessibleName() != name) widget.setAccessibleName(name);
        const QString description = to_qstring(button.accessible_description);
        if (widget.accessibleDescription() != description) widget.setAccessibleDescription(description);
    }

    // Mounts only the first content element, so the node has one child or none.
    void patch_scroll(Mounted& mounted, const Scroll& scroll, bool in_button, Lengths& lengths) {
        auto& area = *static_cast<ElementScroll*>(mounted.widget);
        MountedPtr old = mounted.children.empty() ? nullptr : std::move(mounted.children.front());
        mounted.children.clear();
        if (scroll.content.empty()) {
            if (old) {
                // The area must let go first: setWidget() deletes the widget it replaces on the
                // spot, while retire() waits for the event loop.
                area.takeWidget();
                retire(std::move(old));
            }
            return;
        }
        // Kept only for comparison. A retired widget is still allocated at that point, so a new
        // one cannot have the same address.
        QWidget* old_widget = old ? old->widget : nullptr;
        if (old && old->kind != scroll.content.front().node.index()) {
            area.takeWidget();
            retire(std::move(old));
        }
        MountedPtr child = reconcile(std::move(old), scroll.content.front(), area.viewport(), in_button);
        area.set_sideways(scroll.sideways);
        // An area that never scrolls sideways gives its content exactly the viewport's width, even
        // where a parent of fixed width gives the area less than the content asks for: a row too
        // long for it is cut inside, the borders of everything else stay in view.
        QSizePolicy policy = child->widget->sizePolicy();
        if (!scroll.sideways && policy.horizontalPolicy() != QSizePolicy::Ignored) {
            policy.setHorizontalPolicy(QSizePolicy::Ignored);
            child->widget->setSizePolicy(policy);
        } else if (scroll.sideways && policy.horizontalPolicy() == QSizePolicy::Ignored) {
            // Restores the policy that belongs to the child's lengths; patch() does not do so when
            // those lengths are unchanged.
            apply_lengths(*child->widget, child->lengths);
        }
        if (child->widget != old_widget || area.widget() != child->widget) area.setWidget(child->widget);
        if (child->widget->isHidden()) child->widget->show();
        // Only a filling width reaches the area. The content's height does not, since that is the
        // direction in which it scrolls.
        lengths.width = enclose(lengths.width, child->lengths.width);
        mounted.children.push_back(std::move(child));
    }

    // Matches the new children with the mounted ones by identity (key, else position), updates or
    // creates each, retires the rest and puts the widgets in the layout in the new order.
    void patch_children(Mounted& mounted, const std::vector<Element>& elements, FlexLayout& layout,
                        const ContainerShape& shape, bool in_button, Lengths& lengths) {
        std::unordered_map<std::string, MountedPtr> previous;
        for (std::size_t i = 0; i < mounted.children.size(); ++i) {
            auto& child = mounted.children[i];
            // try_emplace leaves its argument untouched when the identity is already there, so
            // child still holds the duplicate and can be retired. Of two mounted children with the
            // same key, the first is kept.
            auto [it, inserted] = previous.try_emplace(identity(*child, i), std::move(child));
            if (!inserted) retire(std::move(child));
        }
        mounted.children.clear();

        std::vector<MountedPtr> next;
        next.reserve(elements.size());
        for (std::size_t i = 0; i < elements.size(); ++i) {
            MountedPtr old;
            // A match is erased so that it serves one element only; a second element with the same
            // key finds nothing and gets a new widget.
            if (auto it = previous.find(identity(elements[i], i)); it != previous.end()) {
                old = std::move(it->second);
                previous.erase(it);
            }
            next.push_back(reconcile(std::move(old), elements[i], mounted.widget, in_button));
        }
        // Done before placing: with X gone from X, A, B, the widgets A and B already stand at 0
        // and 1 and need no move.
        for (auto& [id, child] : previous) retire(std::move(child));

        for (std::size_t i = 0; i < next.size(); ++i) {
            QWidget* widget = next[i]->widget;
            const int position = static_cast<int>(i);
            // Positions below i are already right, and a move to i does not disturb them. From A,
            // B, C to C, A, B only C moves; A and B then match. A new widget has index -1 and is
            // inserted.
            if (layout.indexOf(widget) != position) {
                changed_structure_ = true;
                layout.removeWidget(widget);
                layout.insert_widget(position, widget);
            }
            const Placement placement = place_child(shape, next[i]->lengths);
            if (!(layout.placement(position) == placement)) layout.set_placement(position, placement);
            const Yield yield = shape.orientation == Qt::Horizontal ? yield_of(elements[i]) : Yield::None;
            if (layout.yield(position) != yield) layout.set_yield(position, yield);
            // Qt keeps a widget created under a visible parent hidden until it is shown.
            // isHidden() is tested because isVisible() is also false while the window itself is
            // not shown yet.
            if (widget->isHidden()) widget->show();
            lengths.width = enclose(lengths.width, next[i]->lengths.width);
            lengths.height = enclose(lengths.height, next[i]->lengths.height);
        }
        mounted.children = std::move(next);
    }

    SharedDispatch dispatch_;
    bool changed_structure_ = false;
};

}  // namespace

// The callback is held in shared ownership because widgets take their own reference while sending
// a message, so it outlives a rebuild that the message causes.
ElementHost::ElementHost(Dispatch dispatch, QWidget* parent)
    : QWidget(parent),
      dispatch_(std::make_shared<const Dispatch>(std::move(dispatch))),
      layout_(new FlexLayout(Qt::Vertical, this)) {}

// Defined here, where Mounted is complete, as the unique_ptr to it requires. The widgets
// themselves are deleted by the QWidget base.
ElementHost::~ElementHost() = default;

void ElementHost::render(const Element& root) {
    Reconciler reconciler(dispatch_);
    QWidget* before = root_ ? root_->widget : nullptr;
    // root_ is empty until reconcile() returns, so root_widget() gives null and widgets_in_order()
    // gives nothing during the pass.
    root_ = reconciler.reconcile(std::move(root_), root, this, false);
    // A replaced root has already left the layout in retire(), so the new one becomes its only
    // item, at position 0.
    if (root_->widget != before) layout_->insert_widget(0, root_->widget);
    const Placement placement = place_child(ContainerShape{}, root_->lengths);
    if (!(layout_->placement(0) == placement)) layout_->set_placement(0, placement);
    if (root_->widget->isHidden()) root_->widget->show();
    if (reconciler.changed_structure()) order_tab_chain();
}

namespace {
// Puts a parent before its children, so a button comes ahead of the widgets on its face.
void collect(const ElementHost::Mounted& node, std::vector<QWidget*>& out) {
    out.push_back(node.widget);
    for (const auto& child : node.children) collect(*child, out);
}
}  // namespace

std::vector<QWidget*> ElementHost::widgets_in_order() const {
    std::vector<QWidget*> widgets;
    if (root_) collect(*root_, widgets);
    return widgets;
}

// Links neighbours front to back: for A, B, C it sets A to B, then B to C. Each call places its
// second widget after the first, so the order of the calls matters.
void ElementHost::order_tab_chain() {
    QWidget* previous = nullptr;
    for (QWidget* widget : widgets_in_order()) {
        // Passes over labels, scroll areas that take focus by click only, and the contents of
        // buttons.
        if (!(widget->focusPolicy() & Qt::TabFocus)) continue;
        if (previous) QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

QWidget* ElementHost::root_widget() const { return root_ ? root_->widget : nullptr; }

}  // namespace veltora::gui::qt
