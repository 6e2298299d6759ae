#include "Todos/TodoJson.h"

namespace bramlo {

json::Value toJson(const Todo& todo) {
    json::Value out = json::Value::object();
    out["id"] = todo.id.string();
    out["title"] = todo.title;
    out["isDone"] = todo.isDone;
    if (todo.doneAt) out["doneAt"] = json::dateValue(*todo.doneAt);
    if (todo.dueDate) out["dueDate"] = json::dateValue(*todo.dueDate);
    out["sortIndex"] = todo.sortIndex;
    out["createdAt"] = json::dateValue(todo.createdAt);
    return out;
}

Todo todoFromJson(const json::Value& value) {
    json::requireObject(value, "A to-do");
    Todo todo;
    todo.id = json::requireUuid(value, "id");
    todo.title = json::requireString(value, "title");
    todo.isDone = json::requireBool(value, "isDone");
    todo.doneAt = json::optionalDate(value, "doneAt");
    todo.dueDate = json::optionalDate(value, "dueDate");
    todo.sortIndex = json::requireInteger(value, "sortIndex");
    todo.createdAt = json::requireDate(value, "createdAt");
    return todo;
}

} // namespace bramlo
