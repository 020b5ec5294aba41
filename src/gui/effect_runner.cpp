#include "gui/effect_runner.hpp"

#include <type_traits>
#include <utility>
#include <vector>

#include "gui/update.hpp"

namespace veltora::gui {

namespace {

// The newest query that succeeds, or the newest failure when none does.
LegacyResult<AccountSheet> first_success(const SearchAccountSheet& effect, const FileWork& files,
                                         const std::stop_token& stop) {
    const std::vector<LedgerQuery>& queries = effect.newest_first;
    LegacyResult<AccountSheet> first = files.account_sheet(queries.front());
    for (std::size_t i = 1; !first && i < queries.size() && !stop.stop_requested(); ++i) {
        if (auto older = files.account_sheet(queries[i])) return older;
    }
    return first;
}

void run_effects(ViewerApp& app, Effects effects, std::optional<OpenFolderDialog>& dialog) {
    for (Effect& effect : effects) {
        if (auto* asked = std::get_if<OpenFolderDialog>(&effect)) {
            dialog = std::move(*asked);
        } else if (auto answer = perform(effect)) {
            run_effects(app, update(app, *answer), dialog);
        }
    }
}

}  // namespace

std::optional<ViewerMessage> perform(const Effect& effect, const FileWork& files, std::stop_token stop) {
    if (stop.stop_requested()) return std::nullopt;
    return std::visit(
        [&](const auto& e) -> std::optional<ViewerMessage> {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, LoadDataset>) {
                return msg::DatasetLoaded{e.generation, Answer<LegacyDataset>::of(files.dataset(e.request))};
            } else if constexpr (std::is_same_v<E, LoadMemberDetail>) {
                return msg::MemberDetailLoaded{e.generation, Answer<MemberDetail>::of(files.member_detail(e.request))};
            } else if constexpr (std::is_same_v<E, SearchAccountSheet>) {
                return msg::AccountSheetLoaded{e.generation,
                                               Answer<LegacyResult<AccountSheet>>::of(first_success(e, files, stop))};
            } else {
                return std::nullopt;  // the host's
            }
        },
        effect);
}

std::optional<OpenFolderDialog> update_now(ViewerApp& app, const ViewerMessage& message) {
    std::optional<OpenFolderDialog> dialog;
    run_effects(app, update(app, message), dialog);
    return dialog;
}

}  // namespace veltora::gui
