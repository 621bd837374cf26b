// Edit distance over the candidates, row by row.
#include "nearest_name.h"

#include <algorithm>
#include <cstddef>

namespace {

// Levenshtein distance, stopping early once every entry of a row passes `most`.
std::size_t editDistance(std::string_view a, std::string_view b, std::size_t most) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // diagonal holds the previous row's value at column j - 1, the cost of replacing a[i - 1]
        // with b[j - 1].
        std::size_t diagonal = row[0];
        row[0] = i;
        std::size_t smallest = row[0];
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
            smallest = std::min(smallest, row[j]);
        }
        // A row's smallest value never falls in later rows, so once it passes most the final
        // distance does too.
        if (smallest > most)
            return most + 1;
    }
    return row[b.size()];
}

} // namespace

std::string_view nearestName(std::string_view name,
                             const std::vector<std::string_view>& candidates) {
    // A 7-character name allows at most 2 edits; a name of 2 characters or fewer still allows 1.
    const std::size_t most = std::max<std::size_t>(1, name.size() / 3);
    std::string_view best;
    std::size_t bestDistance = most + 1;
    for (const std::string_view candidate : candidates) {
        const std::size_t longer = std::max(candidate.size(), name.size());
        const std::size_t shorter = std::min(candidate.size(), name.size());
        // The distance is at least the difference in length, so such a candidate cannot beat the
        // best so far.
        if (longer - shorter >= bestDistance)
            continue;
        // The bound lets a worse candidate stop early; a tie never replaces the earlier candidate.
        const std::size_t distance = editDistance(name, candidate, bestDistance - 1);
        // distance < longer rejects a candidate that keeps no character of the name, e.g. "ab"
        // against "xy" at distance 2.
        if (distance < bestDistance && distance < longer) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}
