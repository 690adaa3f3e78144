#pragma once
// Castles and plans drawn as text, for the catalogue and for failure messages.

#include <optional>
#include <string>
#include <vector>

#include "castle/model/castle.hpp"
#include "castle/model/plans.hpp"

namespace hk::test {

/// Every floor: the doorways with the unique rooms marked, then each grid as a table.
std::string castle_text(const Castle& castle);

/// Reads a plan file of the source or game folder.
std::optional<std::string> read_text_file(const std::string& path);

/// The shipped plans of a folder ("Patterns" or "Terrains") as written, by name.
std::vector<std::pair<std::string, Plan>> source_plans(const std::string& folder);

}  // namespace hk::test
