#pragma once

#include "Reminders/Reminder.h"
#include "Support/JsonCoding.h"
#include "Todos/Todo.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bramlo {

// The whole data file: its format version and every reminder and to-do, in
// store order. The version is carried, not interpreted: whatever was read is
// written back.
struct StoreContents {
    std::int64_t version = 1;
    std::vector<Reminder> reminders;
    std::vector<Todo> todos;

    bool operator==(const StoreContents&) const = default;
};

// The data file's text (see PrettyJson.h for its layout). Throws CodingError
// when a record can't be written (a date that is not finite, a text that is
// not UTF-8).
std::string encodeStoreContents(const StoreContents& contents);

// The same text in consecutive pieces, the reminders split into up to
// `threads` runs encoded side by side, one on each thread, the calling thread
// taking the first. For a large file, where encoding on one thread is most of
// what a save costs. Throws what encodeStoreContents would.
std::vector<std::string> encodeStoreContentsInParts(const StoreContents& contents, std::size_t threads);

// The most a data file may hold: some 450,000 reminders, where real use is a
// few hundred. A longer file is taken for damaged.
inline constexpr std::size_t largestDataFile = std::size_t(128) << 20;

// Reads a data file strictly: an object with "version" (a whole number),
// "reminders" and "todos" (arrays), every element a valid record; other
// top-level keys are ignored. Anything else throws CodingError, naming the
// first thing that is wrong; so does a document nested deeper than a data
// file can be, or whose tree would take far more memory than its size asks.
StoreContents decodeStoreContents(std::string_view text);

// The same in two steps, so that the text can go before the records are
// made: the document's tree, then the records, each record's part of the tree
// freed as soon as it is decoded.
Json::Value parseStoreDocument(std::string_view text);
StoreContents decodeStoreDocument(Json::Value document);

// Throws CodingError unless the record can be written into the data file.
// Checked before a record enters the store, so that one bad record can't
// stop every later save.
void checkEncodable(const Reminder& reminder);
void checkEncodable(const Todo& todo);

} // namespace bramlo
