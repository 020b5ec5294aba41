/*
 * Picks the institution for statements: the loaded settings, with the receipt template's name as
 * fallback, or a default-constructed template's name when none loads.
 */
#include "main/statement_institution.hpp"

#include "parsers/fir/receipt_template.hpp"

namespace veltora::console {

Institution statement_institution(const ConsoleState& state) {
    const std::optional<ReceiptTemplate> receipt = load_receipt_template(resolve_fir_dir(state.config));
    return institution_or_default(load_institution(institution_path(state.config_path)),
                                  receipt ? receipt->name : ReceiptTemplate{}.name);
}

}  // namespace veltora::console
