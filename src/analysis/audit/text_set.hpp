#pragma once
// A set of texts made once and then only asked: open addressing over views of texts kept elsewhere,
// so that making it allocates one array, not a node per text (a folder's document numbers).
#include <bit>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace veltora::audit {

class TextSet {
public:
    // Views of `texts`, which must outlive the set and stay where they are.
    template <class Range, class Project>
    TextSet(const Range& texts, Project project) {
        slots_.resize(std::bit_ceil(2 * std::size(texts) + 2));
        for (const auto& t : texts) insert(std::invoke(project, t));
    }

    bool contains(std::string_view text) const {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = std::hash<std::string_view>{}(text)&mask;; at = (at + 1) & mask) {
            if (!slots_[at].used) return false;
            if (slots_[at].text == text) return true;
        }
    }

private:
    struct Slot {
        std::string_view text;
        bool used = false;
    };
    void insert(std::string_view text) {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = std::hash<std::string_view>{}(text)&mask;; at = (at + 1) & mask) {
            if (!slots_[at].used) {
                slots_[at] = {text, true};
                return;
            }
            if (slots_[at].text == text) return;
        }
    }
    std::vector<Slot> slots_;  // a power of two, at most half full
};

}  // namespace veltora::audit
