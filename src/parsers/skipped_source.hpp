#pragma once
// A legacy file, or one record of it, that a walk over the archive folders had to leave out.
// Walks that skip what they cannot read return these with their result, so each front end can
// say what is missing from it.
#include <cstdint>
#include <filesystem>
#include <optional>

#include "encoding/legacy_error.hpp"

namespace veltora {

struct SkippedSource {
    std::filesystem::path path;                 // the file, as the walk named it
    std::optional<std::uint64_t> record_index;  // the record that could not be read; none: the whole file
    LegacyError error;
};

}  // namespace veltora
