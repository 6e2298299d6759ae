#pragma once

#include "Todos/TodoList.h"

#include <string>
#include <vector>

namespace bramlo::testing {

inline Todo openTodo(std::string title, std::int64_t sortIndex, Date createdAt) {
    return Todo(Uuid::random(), std::move(title), false, std::nullopt, std::nullopt, sortIndex, createdAt);
}

inline std::vector<std::string> titlesOf(const TodoList& list) {
    std::vector<std::string> out;
    for (const Todo& todo : list.items()) out.push_back(todo.title);
    return out;
}

// The invariant of a renumbered list: position i holds sortIndex i.
inline bool isNumberedByPosition(const TodoList& list) {
    // A gap, a duplicate or an offset start (a list numbered from 1) fails at the first
    // mismatching position; an empty list passes.
    for (std::size_t i = 0; i < list.items().size(); ++i) {
        if (list.items()[i].sortIndex != static_cast<std::int64_t>(i)) return false;
    }
    return true;
}

} // namespace bramlo::testing
