#pragma once

#include "Support/FirstPositions.h"
#include "Support/Uuid.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace bramlo {

// What a change to a list of records replaced, appended or removed, so that a
// change the file can't take leaves the list as it was.
template <typename Record>
struct RecordsUndo {
    std::size_t size = 0;
    // Positions in ascending order, as they were before the change.
    std::vector<std::pair<std::size_t, Record>> replaced;
    std::vector<std::pair<std::size_t, Record>> removed;

    void restore(std::vector<Record>& records) {
        records.erase(records.begin() + static_cast<std::ptrdiff_t>(size - removed.size()), records.end());
        for (auto& [at, record] : replaced) records[at] = std::move(record);
        for (auto& [at, record] : removed) records.insert(records.begin() + static_cast<std::ptrdiff_t>(at),
                                                          std::move(record));
    }
};

// For each record in list order: replaces the first stored one with its id,
// else appends it. One pass over the stored records, however long the list.
template <typename Record>
RecordsUndo<Record> upsertEach(std::vector<Record>& stored, const std::vector<Record>& records) {
    RecordsUndo<Record> undo{stored.size(), {}, {}};
    std::unordered_map<Uuid, std::size_t> position = FirstPositions::of(records, stored);
    std::unordered_set<std::size_t> saved;
    for (const Record& record : records) {
        std::size_t& at = position[record.id];
        if (at == FirstPositions::absent) {
            at = stored.size();
            stored.push_back(record);
        } else {
            // Only the first replacement holds what was there before the change.
            if (at < undo.size && saved.insert(at).second) undo.replaced.emplace_back(at, stored[at]);
            stored[at] = record;
        }
    }
    std::sort(undo.replaced.begin(), undo.replaced.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return undo;
}

// Removes every record with the id.
template <typename Record>
RecordsUndo<Record> removeAll(std::vector<Record>& records, const Uuid& id) {
    RecordsUndo<Record> undo{records.size(), {}, {}};
    std::size_t kept = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].id == id) {
            undo.removed.emplace_back(i, std::move(records[i]));
        } else {
            if (kept != i) records[kept] = std::move(records[i]);
            ++kept;
        }
    }
    records.erase(records.begin() + static_cast<std::ptrdiff_t>(kept), records.end());
    return undo;
}

} // namespace bramlo
