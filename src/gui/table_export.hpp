#pragma once
// A table of the window as it leaves the program: every row the state holds for it, in the order
// the window shows (the operator's sort, the same function the views and Ctrl+C go through), cells
// typed by their column's kind, and the provenance request naming the files, filters and counts
// behind it. Pure functions of the state; the hashing and the write run later on a worker.
#include <filesystem>
#include <string>

#include "gui/app_state.hpp"
#include "gui/output_work.hpp"

namespace veltora::gui {

// The tables of the selected member's card (their rows change with the selection and the period).
bool member_table(TableId id);

// The table the export names: `asked`, or for TableId::None the table on screen.
TableId table_to_export(const ViewerApp& app, TableId asked);

// Every row of table `id`, sorted as shown, with its column captions; amounts, dd.mm.yyyy dates
// and document or card numbers as typed cells, anything else (a "-", a year) as text.
ExportTable export_table_of(const ViewerApp& app, TableId id);

// The whole request for writing table `id` to `target`.
TableExportRequest table_export_request(const ViewerApp& app, TableId id, const std::filesystem::path& target,
                                        OutputFormat format, char separator);

// "Chitanțe.xlsx", "Fișă cont 5311.xlsx", "Depuneri 1203 POPESCU ION.xlsx": the save dialog's proposal.
// The years of the card's period in a file name: "2016-2021", "2020"; empty when unreadable.
std::string period_in_name(const ViewerApp& app);
// The statement's file name: the member's stem (as the batch names it) and the period's years.
std::string suggested_statement_name(const ViewerApp& app, const MemberRecord& member);
// "arhiva 2012-2021.sqlite": the years of the loaded archives; "arhiva.sqlite" without any.
std::string suggested_database_name(const ViewerApp& app);
std::string suggested_export_name(const ViewerApp& app, TableId id);

// Where nothing may be written: the configured folders and every discovered archive folder.
LegacyPlaces legacy_places_of(const ViewerApp& app);

// The selected member's statement for the period of the card shown; none without a selection.
std::optional<StatementRequest> statement_request_of(const ViewerApp& app);

}  // namespace veltora::gui
