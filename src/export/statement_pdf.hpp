#pragma once
// The PDF form of a statement is drawn by the Qt side; the console receives the drawing as a
// function, so a console-only build links no toolkit and simply has none.
#include <expected>
#include <functional>
#include <string>

#include "export/statement.hpp"

namespace veltora {

// The PDF's bytes, or why it could not be drawn (Romanian).
using StatementPdfRenderer = std::function<std::expected<std::string, std::string>(const Statement&)>;

}  // namespace veltora
