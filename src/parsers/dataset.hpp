#pragma once
// Everything of one WOC directory loaded into memory for the desktop viewer.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "parsers/archive_discovery.hpp"
#include "parsers/fir/receipt_template.hpp"
#include "parsers/ledger_line.hpp"
#include "parsers/loan_record.hpp"
#include "parsers/member_record.hpp"
#include "parsers/registers.hpp"
#include "parsers/skipped_source.hpp"
#include "parsers/voucher_record.hpp"
#include "parsers/work_control.hpp"

namespace veltora {

// A register left unread because it is longer than the viewer may hold (memory_bounds.hpp).
struct OversizedFile {
    std::string file_name;    // e.g. "ACTE.WOK"
    std::uint64_t size = 0;   // bytes
    std::uint64_t bound = 0;  // bytes
};

struct LegacyDataset {
    std::vector<MemberRecord> members;
    std::vector<VoucherRecord> vouchers;
    std::vector<AccountRecord> accounts;
    std::vector<GuarantorRecord> guarantors;
    ContractIndex member_contracts;
    std::vector<ArchiveFolder> archives;
    std::filesystem::path loaded_fir_dir;
    std::optional<ReceiptTemplate> receipt_template;
    std::vector<OversizedFile> refused;  // registers past their bound: loaded as empty
    // Registers that could not be opened (also a missing one) and records that could not be read:
    // what the lists above lack.
    std::vector<SkippedSource> skipped;
};

// Loads the WOC directory; never fails as a whole (missing files and bad records are skipped and
// listed in `skipped`, a register past its memory bound is refused and listed in `refused`).
// `fir_dir` is the FIR directory already resolved by the settings path rules (resolve_fir_dir);
// it is used as given.
// BAZA.WOK, the largest register decoded, is split into `threads` parts of its records decoded at
// once and joined in file order (0: one part per core, at most 2, and one part for a small
// register), so the dataset is the same for any number.
// `control` hears the registers read, of kDatasetRegisters, and is checked at every record: once
// it is cancelled the load stops where it is and returns an incomplete dataset, for the caller to drop.
inline constexpr std::uint64_t kDatasetRegisters = 5;  // members, documents, accounts, guarantors, loans
LegacyDataset load_dataset(const std::filesystem::path& woc_dir, const std::filesystem::path& fir_dir,
                           unsigned threads = 0, const WorkControl& control = {});

}  // namespace veltora
