/*
 * Turns a numeric desk code into its Romanian label; the two functions agree on codes 1 and 2 and
 * differ in the fallback, which also takes code 0.
 */
#include "gui/shared/desk_texts.hpp"

namespace veltora::gui {

std::string member_receipt_desk_text(std::uint8_t desk_code) {
    switch (desk_code) {
        case 1: return "Casieria Centrală (5311.01)";
        case 2: return "Cont Curent Bancă (5121)";
        default: return "Decontare Internă";
    }
}

std::string global_receipt_desk_text(std::uint8_t desk_code) {
    switch (desk_code) {
        case 1: return "Casieria Centrală (5311.01)";
        case 2: return "Cont Curent Bancă (5121)";
        default: return "Decontare Diverse";
    }
}

}  // namespace veltora::gui
