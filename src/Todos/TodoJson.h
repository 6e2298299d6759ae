#pragma once

#include "Support/JsonCoding.h"
#include "Todos/Todo.h"

namespace bramlo {

// The JSON form of one to-do: an object keyed by the field names, doneAt and
// dueDate written only when set, dates as seconds since 2001-01-01.
Json::Value toJson(const Todo& todo);
// Throws CodingError on a missing required key or a value of the wrong JSON type.
Todo todoFromJson(const Json::Value& value);

} // namespace bramlo
