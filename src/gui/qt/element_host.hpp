#pragma once
// Shows an element tree as widgets and reconciles every new tree with the widgets it already has.
// A widget keeps its place when the path to it (positions, or keys where siblings have them) and
// its kind are unchanged: it is updated, not recreated, so a line edit keeps focus and cursor
// while the operator types, and a table keeps its selection and scroll position.
#include <QWidget>
#include <memory>
#include <vector>

#include "gui/element.hpp"
#include "gui/qt/element_widgets.hpp"

namespace veltora::gui::qt {

class FlexLayout;

class ElementHost : public QWidget {
    Q_OBJECT
public:
    explicit ElementHost(Dispatch dispatch, QWidget* parent = nullptr);
    ~ElementHost() override;

    void render(const Element& root);
    QWidget* root_widget() const;
    // Every widget of the tree in reading order: depth first, children in the order of the view.
    std::vector<QWidget*> widgets_in_order() const;

    struct Mounted;  // one widget placed for one element; defined in the source

private:
    // Tab follows reading order even after rebuilds added widgets in the middle.
    void order_tab_chain();

    SharedDispatch dispatch_;
    FlexLayout* layout_;
    std::unique_ptr<Mounted> root_;
};

}  // namespace veltora::gui::qt
