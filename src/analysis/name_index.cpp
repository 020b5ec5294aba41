/*
 * Builds a byte trie of the names, then links each node to its fail and output targets so that
 * find_in can scan a text without stepping back. Both passes must finish before any search.
 */
#include "analysis/name_index.hpp"

#include <deque>

namespace veltora {

NameIndex::NameIndex(const std::vector<std::string>& names)
    : nodes_(1), root_next_(256, kNone), name_next_(names.size(), kNone) {
    for (std::uint32_t n = 0; n < names.size(); ++n) {
        // An empty name would end on the root and be reported wherever the scan stands there.
        if (names[n].empty()) continue;
        std::uint32_t node = 0;
        for (char ch : names[n]) {
            const auto c = static_cast<unsigned char>(ch);
            std::uint32_t next = child(node, c);
            if (next == kNone) {
                next = static_cast<std::uint32_t>(nodes_.size());
                nodes_.emplace_back();
                // child() answers for the root from root_next_ alone, so its children go there and
                // not into its node's list.
                if (node == 0) {
                    root_next_[c] = next;
                } else {
                    nodes_[node].next.emplace_back(c, next);
                }
            }
            node = next;
        }
        // Equal names share a node: the later index becomes the head and links to the earlier one.
        name_next_[n] = nodes_[node].name_head;
        nodes_[node].name_head = n;
    }
    // Breadth first, so every node's fail target is final before its children need it.
    std::deque<std::uint32_t> queue;
    for (std::uint32_t to : root_next_) {
        if (to != kNone) queue.push_back(to);
    }
    while (!queue.empty()) {
        const std::uint32_t node = queue.front();
        queue.pop_front();
        const std::uint32_t fail = nodes_[node].fail;
        // With names "ana" and "na", the node of "ana" fails to "na", where a name ends, so both
        // get reported.
        nodes_[node].output = nodes_[fail].name_head != kNone ? fail : nodes_[fail].output;
        for (const auto& [c, to] : nodes_[node].next) {
            std::uint32_t f = fail;
            while (f != 0 && child(f, c) == kNone) f = nodes_[f].fail;
            const std::uint32_t target = child(f, c);
            nodes_[to].fail = target == kNone || target == to ? 0 : target;
            queue.push_back(to);
        }
    }
}

}  // namespace veltora
