#pragma once
// Why a statement or an export was not written: the Romanian text shown to the operator. The
// target is then exactly as it was and no temporary file is left.
#include <expected>
#include <string>

namespace veltora {

struct ExportError {
    std::string message;
};

template <class T>
using ExportResult = std::expected<T, ExportError>;

}  // namespace veltora
