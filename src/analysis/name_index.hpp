#pragma once
// Every one of many names found in a text in one pass (Aho–Corasick over the names' bytes), so a
// batch of members asks each journal line once which names it holds instead of once per member.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace veltora {

class NameIndex {
public:
    // names[i] is found as a byte substring; empty names are never found.
    explicit NameIndex(const std::vector<std::string>& names);

    // Calls found(i) once for every occurrence of names[i] in `text` (a name found twice is
    // reported twice; callers that want a set deduplicate).
    template <class Found>
    void find_in(std::string_view text, Found&& found) const {
        std::uint32_t state = 0;
        for (char ch : text) {
            const auto c = static_cast<unsigned char>(ch);
            while (state != 0 && child(state, c) == kNone) state = nodes_[state].fail;
            const std::uint32_t next = child(state, c);
            state = next == kNone ? 0 : next;
            for (std::uint32_t at = nodes_[state].name_head != kNone ? state : nodes_[state].output; at != kNone;
                 at = nodes_[at].output) {
                for (std::uint32_t n = nodes_[at].name_head; n != kNone; n = name_next_[n]) found(n);
            }
        }
    }

private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    struct Node {
        std::vector<std::pair<unsigned char, std::uint32_t>> next;  // byte, node; few per node
        std::uint32_t fail = 0;                                     // longest proper suffix that is a node
        std::uint32_t output = kNone;                               // longest proper suffix on which a name ends
        std::uint32_t name_head = kNone;                            // first name ending here; more through name_next_
    };
    std::uint32_t child(std::uint32_t node, unsigned char c) const {
        if (node == 0) return root_next_[c];
        for (const auto& [byte, to] : nodes_[node].next) {
            if (byte == c) return to;
        }
        return kNone;
    }

    std::vector<Node> nodes_;
    std::vector<std::uint32_t> root_next_;  // 256 entries: the root is visited on most bytes
    std::vector<std::uint32_t> name_next_;  // names ending on the same node, as a list
};

}  // namespace veltora
