/*
 * Finds the key name nearest to a given one by walking the whole key table. A match that differs
 * only in case returns at once; otherwise the two lengths set a limit on the edits for each
 * candidate, and the edit table is built only when the length gap is within that limit.
 */
#include "platform/headless/key_name_suggestion.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/pc/pc_keys.h"

namespace {

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return Lower(x) == Lower(y); });
}

// Edits (insert, delete, change, swap two neighbours) from a to b, ignoring
// case.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    // d[i][j] is the number of edits from the first i letters of a to the first j of b.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            // Two swapped neighbours cost one edit, not two changes: "Ecs" is 1 from "Esc".
            if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) && Lower(a[i - 2]) == Lower(b[j - 1])) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

}  // namespace

std::optional<std::string_view> SuggestKeyName(std::string_view name) {
    if (name.empty()) {
        // The unsigned size() - 1 below would wrap round to a huge limit.
        return std::nullopt;
    }
    std::optional<std::string_view> nearest;
    std::size_t nearestDistance = 0;
    for (int i = 0; i < PcKeyCount; ++i) {
        const std::string_view candidate = KeyInfo(static_cast<PcKey>(i)).name;
        if (EqualIgnoringCase(name, candidate)) {
            return candidate;
        }
        // Fewer edits than the name has letters, so "%" does not become "A".
        const std::size_t allowed = std::min((candidate.size() + 1) / 3, name.size() - 1);
        // Three letters against a candidate of five: allowed is min(2, 2) = 2 and the gap is 2, so
        // the pair is still measured.
        const std::size_t lengthGap = name.size() > candidate.size() ? name.size() - candidate.size()
                                                                      : candidate.size() - name.size();
        // The gap alone is a lower bound: it also spares a huge token the table.
        if (lengthGap > allowed) {
            continue;
        }
        const std::size_t distance = EditDistance(name, candidate);
        // Strictly less, so on a tie the earlier key in the table stays.
        if (distance <= allowed && (!nearest || distance < nearestDistance)) {
            nearest = candidate;
            nearestDistance = distance;
        }
    }
    return nearest;
}
