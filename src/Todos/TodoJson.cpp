#include "Todos/TodoJson.h"

namespace bramlo {

Json::Value toJson(const Todo& todo) {
    Json::Value out = Json::Value::object();
    out["id"] = todo.id.string();
    out["title"] = todo.title;
    out["isDone"] = todo.isDone;
    if (todo.doneAt) out["doneAt"] = Json::dateValue(*todo.doneAt);
    if (todo.dueDate) out["dueDate"] = Json::dateValue(*todo.dueDate);
    out["sortIndex"] = todo.sortIndex;
    out["createdAt"] = Json::dateValue(todo.createdAt);
    return out;
}

Todo todoFromJson(const Json::Value& value) {
    Json::requireObject(value, "A to-do");
    Todo todo;
    todo.id = Json::requireUuid(value, "id");
    todo.title = Json::requireString(value, "title");
    todo.isDone = Json::requireBool(value, "isDone");
    todo.doneAt = Json::optionalDate(value, "doneAt");
    todo.dueDate = Json::optionalDate(value, "dueDate");
    todo.sortIndex = Json::requireInteger(value, "sortIndex");
    todo.createdAt = Json::requireDate(value, "createdAt");
    return todo;
}

} // namespace bramlo
