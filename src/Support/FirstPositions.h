#pragma once

#include "Support/Uuid.h"

#include <cstddef>
#include <limits>
#include <unordered_map>

namespace bramlo {

// For each id in `batch`, the position of the first record in `list` with that
// id, or `FirstPositions::absent`. The batch is indexed and the list walked
// once, so saving a few records into a list of a hundred thousand costs one
// pass and a map of a few entries rather than a map of the whole list.
struct FirstPositions {
    static constexpr std::size_t absent = std::numeric_limits<std::size_t>::max();

    template <typename Batch, typename List>
    static std::unordered_map<Uuid, std::size_t> of(const Batch& batch, const List& list) {
        std::unordered_map<Uuid, std::size_t> positions;
        positions.reserve(batch.size());
        for (const auto& record : batch) positions.try_emplace(record.id, absent);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto it = positions.find(list[i].id);
            if (it != positions.end() && it->second == absent) it->second = i;
        }
        return positions;
    }
};

} // namespace bramlo
