#pragma once
// What every lane of background work says about itself, and the type lists it says it with. A lane
// is one kind of file work: the effects it runs, the messages that answer them and how each is
// applied to the state, the generations (in PendingEffects) that tell its newest answer from a
// stale one, and whether operator messages wait while it is busy. The list of lanes is lanes.hpp;
// AsyncViewer, perform() and update()'s answers read only that.
#include <cstddef>
#include <type_traits>
#include <variant>

#include "gui/app_state.hpp"
#include "gui/effects.hpp"
#include "gui/messages.hpp"

namespace veltora::gui {

template <class... Types>
struct TypeList {
    static constexpr std::size_t size = sizeof...(Types);
};

template <class T, class List>
inline constexpr bool listed_in = false;
template <class T, class... Types>
inline constexpr bool listed_in<T, TypeList<Types...>> = (std::is_same_v<T, Types> || ...);

template <class T, class Variant>
inline constexpr bool alternative_of = false;
template <class T, class... Types>
inline constexpr bool alternative_of<T, std::variant<Types...>> = (std::is_same_v<T, Types> || ...);

// The effects the window runs itself: the folder dialogs and the host's requests.
template <class E>
inline constexpr bool host_effect = std::is_same_v<E, OpenFolderDialog> || alternative_of<E, HostRequest>;

// An answer of file work names the generation it answers.
template <class M>
concept AnswerMessage = requires(const M& message) {
    message.generation;
};

// What a lane says of its answers: `static gui::Effects apply(ViewerApp&, const Answer&)` for each,
// its own small update (spelled gui::Effects, as a lane's own `Effects` names the effects it runs).

// What a lane need not say: it holds back no operator message, and keeps nothing of its work once
// none is awaited.
struct LaneDefaults {
    static constexpr bool holds_messages = false;
    using LetThrough = TypeList<>;
    static void settle(ViewerApp&) {}
};

// A lane's generations, its own member of PendingEffects.
template <class Lane>
const EffectLane& lane_generations(const PendingEffects& pending) {
    return pending.*Lane::generations;
}

// Busy: an effect of the lane is asked and its answer not applied, so its stop source must stay
// unrequested and the state is not final.
template <class Lane>
bool lane_busy(const PendingEffects& pending) {
    return lane_generations<Lane>(pending).busy();
}

}  // namespace veltora::gui
