#pragma once

#include "Support/Uuid.h"
#include "Todos/Todo.h"

#include <vector>

namespace bramlo {

// Where to-dos are kept. A store throws, with a message a person can act on,
// when it refuses a change or can't read; a store that took a change but
// couldn't write it to disk yet keeps it and says so instead (UnsavedChanges).
// A record passed in is never changed.
class TodoRepository {
public:
    virtual ~TodoRepository() = default;

    // Every stored to-do, by ascending sortIndex.
    virtual std::vector<Todo> allTodos() = 0;
    // Stores each to-do of the list, replacing the one with the same id, else
    // adding it. The list is not the whole collection: to-dos not in it stay
    // stored unchanged.
    virtual void upsert(const std::vector<Todo>& todos) = 0;
    // Removes the to-do with that id; an unknown id is no error.
    virtual void deleteTodo(const Uuid& id) = 0;
};

} // namespace bramlo
