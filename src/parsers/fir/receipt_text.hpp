#pragma once
// The fixed plain-text cash-desk receipt shown as a preview.
#include <filesystem>
#include <string>

namespace veltora {

struct ReceiptInputs {
    std::string receipt_number;
    std::string issue_date;
    std::string cash_desk;
    std::string operator_stamp;
    std::string member;
    std::string cnp;
    std::string total;
    std::string fund_part;
    std::string principal_part;
    std::string interest_part;
};

// The sample values both front ends pass.
ReceiptInputs sample_receipt_inputs();

// 23 lines joined by "\n", no final line break; the template only decides the status line.
std::string render_receipt_text(const std::filesystem::path& fir_dir, const ReceiptInputs& inputs);

}  // namespace veltora
