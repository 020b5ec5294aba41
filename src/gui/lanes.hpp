#pragma once
// Every lane of background work, in one list, and the rules AsyncViewer and perform() read from
// it, and the dispatch of every answer to the update of its lane. A file effect or an answer that
// no lane claims, an effect claimed twice, a lane without a perform for one of its effects or an
// apply for one of its answers: each fails to compile here, naming the type.
#include <array>
#include <concepts>
#include <cstddef>
#include <optional>
#include <stop_token>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

#include "gui/account_sheet_lane.hpp"
#include "gui/audit_lane.hpp"
#include "gui/audit_order_lane.hpp"
#include "gui/dataset_lane.hpp"
#include "gui/disk_lane.hpp"
#include "gui/lane.hpp"
#include "gui/member_card_lane.hpp"
#include "gui/output_lane.hpp"
#include "gui/path_lookup_lane.hpp"
#include "gui/receipt_trace_lane.hpp"
#include "gui/settings_lanes.hpp"
#include "gui/sheet_order_lane.hpp"

namespace veltora::gui {

using Lanes =
    TypeList<DatasetLane, MemberCardLane, AccountSheetLane, SheetOrderLane, OutputLane, AuditLane, ReceiptTraceLane,
             DiskLane, LanguageLane, PathFieldsLane, InstitutionLane, PathLookupLane, AuditOrderLane>;
inline constexpr std::size_t kLaneCount = Lanes::size;

namespace lanes_detail {

template <class T, class List>
inline constexpr std::size_t effect_owners = 0;
template <class T, class... Ls>
inline constexpr std::size_t effect_owners<T, TypeList<Ls...>> = (std::size_t{listed_in<T, typename Ls::Effects>} +
                                                                  ... + 0);

template <class T, class List>
inline constexpr std::size_t answer_owners = 0;
template <class T, class... Ls>
inline constexpr std::size_t answer_owners<T, TypeList<Ls...>> = (std::size_t{listed_in<T, typename Ls::Answers>} +
                                                                  ... + 0);

template <class T, class... Ls>
constexpr std::size_t effect_lane_index(TypeList<Ls...>) {
    std::size_t index = 0;
    std::size_t found = sizeof...(Ls);
    ((found = listed_in<T, typename Ls::Effects> ? index : found, ++index), ...);
    return found;
}

template <class T, class... Ls>
constexpr std::size_t answer_lane_index(TypeList<Ls...>) {
    std::size_t index = 0;
    std::size_t found = sizeof...(Ls);
    ((found = listed_in<T, typename Ls::Answers> ? index : found, ++index), ...);
    return found;
}

template <class List>
struct LaneTuple;
template <class... Ls>
struct LaneTuple<TypeList<Ls...>> {
    using type = std::tuple<Ls...>;
};

}  // namespace lanes_detail

// The position in Lanes of the lane that runs file effect E, and that lane.
template <class E>
inline constexpr std::size_t lane_index_of = lanes_detail::effect_lane_index<E>(Lanes{});
template <class E>
using LaneOf = std::tuple_element_t<lane_index_of<E>, typename lanes_detail::LaneTuple<Lanes>::type>;

// The lane whose Answers list answer M.
template <class M>
using LaneOfAnswer =
    std::tuple_element_t<lanes_detail::answer_lane_index<M>(Lanes{}), typename lanes_detail::LaneTuple<Lanes>::type>;

// A lane's own small update: it applies each of its answers to its slice of the state, and may
// ask for more work (of any lane) in return.
template <class Lane, class M>
concept AppliesAnswer = requires(ViewerApp& app, const M& answer) {
    { Lane::apply(app, answer) } -> std::same_as<Effects>;
};

template <class Lane, class E>
concept PerformsEffect = requires(const E& effect, const FileWork& files, const std::stop_token& stop,
                                  const ProgressSink& progress) {
    { Lane::perform(effect, files, stop, progress) } -> std::same_as<std::optional<ViewerMessage>>;
};

namespace lanes_detail {

template <class E>
constexpr bool routed() {
    if constexpr (host_effect<E>) {
        static_assert(effect_owners<E, Lanes> == 0, "an effect of the host belongs to no lane");
    } else {
        static_assert(effect_owners<E, Lanes> == 1, "a file effect belongs to exactly one lane of Lanes");
        if constexpr (effect_owners<E, Lanes> == 1) {
            static_assert(PerformsEffect<LaneOf<E>, E>, "a lane performs each of its effects");
        }
    }
    return true;
}

template <class M>
constexpr bool claimed() {
    if constexpr (AnswerMessage<M>) {
        static_assert(answer_owners<M, Lanes> == 1,
                      "an answer (a message with a generation) belongs to exactly one lane");
        if constexpr (answer_owners<M, Lanes> == 1) {
            static_assert(AppliesAnswer<LaneOfAnswer<M>, M>, "a lane applies each of its answers");
        }
    } else {
        static_assert(answer_owners<M, Lanes> == 0, "a lane's answers name the generation they answer");
    }
    return true;
}

template <class... Es>
constexpr bool every_effect_routed(std::type_identity<std::variant<Es...>>) {
    return (routed<Es>() && ...);
}
template <class... Ms>
constexpr bool every_answer_claimed(std::type_identity<std::variant<Ms...>>) {
    return (claimed<Ms>() && ...);
}

template <class... Types, class Variant>
constexpr bool all_alternatives_of(TypeList<Types...>, std::type_identity<Variant>) {
    return (alternative_of<Types, Variant> && ...);
}

template <class Lane>
constexpr bool well_formed() {
    static_assert(Lane::Effects::size > 0, "a lane runs at least one effect");
    static_assert(all_alternatives_of(typename Lane::Effects{}, std::type_identity<Effect>{}),
                  "a lane's effects are alternatives of Effect");
    static_assert(all_alternatives_of(typename Lane::Answers{}, std::type_identity<ViewerMessage>{}),
                  "a lane's answers are alternatives of ViewerMessage");
    static_assert(all_alternatives_of(typename Lane::LetThrough{}, std::type_identity<ViewerMessage>{}),
                  "the messages a lane lets through are alternatives of ViewerMessage");
    static_assert(std::is_same_v<std::remove_cv_t<decltype(Lane::generations)>, EffectLane PendingEffects::*>,
                  "a lane's generations are its own member of PendingEffects");
    static_assert(
        requires(ViewerApp & app) { Lane::settle(app); }, "a lane settles its part of the state");
    return true;
}
template <class... Ls>
constexpr bool every_lane_well_formed(TypeList<Ls...>) {
    return (well_formed<Ls>() && ...);
}

// Two lanes on one member of PendingEffects would share their generations: each would take the
// other's answers for its own.
template <class... Ls>
constexpr bool generations_apart(TypeList<Ls...>) {
    constexpr std::array<EffectLane PendingEffects::*, sizeof...(Ls)> members{Ls::generations...};
    for (std::size_t i = 0; i < members.size(); ++i) {
        for (std::size_t j = i + 1; j < members.size(); ++j) {
            if (members[i] == members[j]) return false;
        }
    }
    return true;
}

static_assert(every_lane_well_formed(Lanes{}));
static_assert(generations_apart(Lanes{}), "every lane has generations of its own");
static_assert(every_effect_routed(std::type_identity<Effect>{}));
static_assert(every_answer_claimed(std::type_identity<ViewerMessage>{}));

}  // namespace lanes_detail

// A lane's rules as values, for the runner's loops over every lane.
struct LaneRules {
    bool (*busy)(const PendingEffects&);
    // While busy, the operator's messages wait, except those it lets through.
    bool holds_messages;
    bool (*lets_through)(const ViewerMessage&);
    // Its work, once asked, runs to the end: never superseded, nor stopped with the viewer.
    bool runs_whole;
};

namespace lanes_detail {

// A fact of every kind of message, as a table by the message's index: a lookup, where a visit
// would instantiate a function per kind and per question, each named after the whole variant (the
// Windows build's object format limits the length of all names together).
template <template <class> class Fact>
inline constexpr auto kFactOfMessage = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<bool, sizeof...(I)>{Fact<std::variant_alternative_t<I, ViewerMessage>>::value...};
}
(std::make_index_sequence<std::variant_size_v<ViewerMessage>>{});

template <class Lane>
struct LetThroughBy {
    template <class M>
    struct Fact : std::bool_constant<listed_in<M, typename Lane::LetThrough>> {};
};

template <class M>
struct IsAnswer : std::bool_constant<AnswerMessage<M>> {};

template <class Lane>
bool lets_through(const ViewerMessage& message) {
    return kFactOfMessage<LetThroughBy<Lane>::template Fact>[message.index()];
}

template <class Lane>
constexpr bool runs_whole() {
    if constexpr (requires { Lane::runs_whole; }) {
        return Lane::runs_whole;
    } else {
        return false;
    }
}

template <class... Ls>
constexpr std::array<LaneRules, sizeof...(Ls)> rules_of(TypeList<Ls...>) {
    return {{LaneRules{&lane_busy<Ls>, Ls::holds_messages, &lets_through<Ls>, runs_whole<Ls>()}...}};
}

}  // namespace lanes_detail

// In the order of Lanes.
inline constexpr std::array<LaneRules, kLaneCount> kLaneRules = lanes_detail::rules_of(Lanes{});

// Every lane tidies what the state keeps of its work (its progress, what a cancel goes back to)
// once none of it is awaited; update() calls it after every message.
inline void settle_lanes(ViewerApp& app) {
    [&app]<class... Ls>(TypeList<Ls...>) { (Ls::settle(app), ...); }(Lanes{});
}

// update()'s step for an answer: the apply of the lane whose answer it is.
template <AnswerMessage M>
Effects apply_answer(ViewerApp& app, const M& answer) {
    return LaneOfAnswer<M>::apply(app, answer);
}

// A lane that holds operator messages is busy: they wait for it.
inline bool holding_lane_busy(const PendingEffects& pending) {
    for (const LaneRules& lane : kLaneRules) {
        if (lane.holds_messages && lane.busy(pending)) return true;
    }
    return false;
}

// An answer of some lane's work: never held back.
inline bool is_answer(const ViewerMessage& message) {
    return lanes_detail::kFactOfMessage<lanes_detail::IsAnswer>[message.index()];
}

}  // namespace veltora::gui
