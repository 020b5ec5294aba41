/*
 * Supplies the member list's buttons one at a time from two shared tables. member_faces_of
 * prepares the texts once per set of members, in the order of the records; the rows then say which
 * members are listed and in what sequence. MemberEntries joins the two when an entry is asked for,
 * so a new filter or selection needs new rows or a new source but not new faces.
 */
#include "gui/shared/member_entries.hpp"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "gui/shared/layout.hpp"
#include "gui/shared/member_texts.hpp"

namespace veltora::gui {
namespace {

class MemberEntries final : public ButtonSource {
public:
    MemberEntries(std::shared_ptr<const MemberFaces> faces, std::shared_ptr<const MemberRows> rows,
                  std::optional<std::size_t> selected)
        : faces_(std::move(faces)), rows_(std::move(rows)), selected_(selected) {
        // Looked up once, so primary_entry need not scan the rows. With no selection, or a
        // selected position that is not among the rows, nothing matches and chosen_ stays empty.
        const auto found =
            std::ranges::find_if(*rows_, [&](const MemberRow& row) { return selected_ == row.position; });
        if (found != rows_->end()) chosen_ = static_cast<std::size_t>(found - rows_->begin());
    }
    std::size_t size() const override { return rows_->size(); }
    Button entry(std::size_t i) const override {
        const MemberRow& row = (*rows_)[i];
        // Three numbers meet here: `i` is the place in the list, row.member the index into the
        // faces, and row.position the value compared with the selection and sent on a press. The
        // faces must come from the same members as the rows, or the index would name someone else.
        return member_button(faces_->faces[row.member], row.position, selected_ == row.position);
    }
    std::optional<std::size_t> primary_entry() const override { return chosen_; }

private:
    std::shared_ptr<const MemberFaces> faces_;
    std::shared_ptr<const MemberRows> rows_;
    std::optional<std::size_t> selected_;
    std::optional<std::size_t> chosen_;  // the entry of selected_
};

}  // namespace

std::shared_ptr<const MemberFaces> member_faces_of(const std::vector<MemberRecord>& members,
                                                   const ContractIndex& contracts,
                                                   std::shared_ptr<const MemberFilterIndex> register_index) {
    auto made = std::make_shared<MemberFaces>();
    made->register_index = std::move(register_index);
    // Points into the caller's vector without owning it, so it is valid only while that vector
    // lives and is not reallocated.
    made->records = members.data();
    made->count = members.size();
    made->faces.reserve(members.size());
    for (const MemberRecord& member : members) {
        // One face for each member, none skipped: face 12 belongs to members[12], which is what
        // lets a row find its face by index.
        made->faces.push_back({member.card_number, display_name(member.name), member.cnp, member.fund_balance,
                               contract_text(contracts, member.record_index)});
    }
    return made;
}

Button member_button(const MemberFace& face, std::size_t position, bool selected) {
    Element lines = column(
        {
            centered_row({text(fmt::format("#{:04}", face.card_number), 12), fixed_space_w(6), text(face.name, 13),
                          fill_space(), text(fmt::format("{} lei", face.fund.to_string()), 11)}),
            centered_row({text(fmt::format("CNP: {}", face.cnp), 10), fill_space(), text(face.contracts, 10)}),
        },
        2);
    Button b;
    b.content.push_back(std::move(lines));
    b.look = look_for(selected);
    b.on_press = msg::MemberSelected{position};
    b.padding = {5, 10};
    b.width = Length::fill();
    return b;
}

std::shared_ptr<const ButtonSource> member_entries(std::shared_ptr<const MemberFaces> faces,
                                                   std::shared_ptr<const MemberRows> rows,
                                                   std::optional<std::size_t> selected) {
    return std::make_shared<const MemberEntries>(std::move(faces), std::move(rows), selected);
}

}  // namespace veltora::gui
