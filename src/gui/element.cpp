#include "gui/element.hpp"

namespace veltora::gui {

Element text(std::string content, int size) { return Element(Text{std::move(content), size, {}}); }

Element fixed_space_w(int width) { return Element(Space{Length::fixed(width), Length::shrink()}); }

Element fixed_space_h(int height) { return Element(Space{Length::shrink(), Length::fixed(height)}); }

Element fill_space() { return Element(Space{Length::fill(), Length::shrink()}); }

Element button(std::string caption, int size, Look look, std::optional<ViewerMessage> on_press, Padding padding) {
    Button b;
    b.content.push_back(text(std::move(caption), size));
    b.look = look;
    b.on_press = std::move(on_press);
    b.padding = padding;
    return Element(std::move(b));
}

}  // namespace veltora::gui
