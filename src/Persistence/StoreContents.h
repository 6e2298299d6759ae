#pragma once

#include "Reminders/Reminder.h"
#include "Support/JsonCoding.h"
#include "Todos/Todo.h"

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

// Reads a data file strictly: an object with "version" (a whole number),
// "reminders" and "todos" (arrays), every element a valid record; other
// top-level keys are ignored. Anything else throws CodingError, naming the
// first thing that is wrong.
StoreContents decodeStoreContents(std::string_view text);

// Throws CodingError unless the record can be written into the data file.
// Checked before a record enters the store, so that one bad record can't
// stop every later save.
void checkEncodable(const Reminder& reminder);
void checkEncodable(const Todo& todo);

} // namespace bramlo
