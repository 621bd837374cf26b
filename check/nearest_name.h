// The name of a list nearest to one misspelt, for "did you mean" in a finding.
#pragma once

#include <string_view>
#include <vector>

// The candidate fewest single-character edits away from `name`, when it is near enough to be
// the one meant (at most a third of the name's characters changed, and at least one kept); empty
// when none is.
std::string_view nearestName(std::string_view name,
                             const std::vector<std::string_view>& candidates);
