#include "Persistence/StoreContents.h"

#include "Persistence/PrettyJson.h"
#include "Support/BoundedJsonParse.h"
#include "Reminders/ReminderJson.h"
#include "Todos/TodoJson.h"

#include <algorithm>
#include <exception>
#include <span>
#include <thread>

namespace bramlo {
namespace {

Json::Value& requireArray(Json::Value& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) throw CodingError(std::string("The key \"") + key + "\" is missing.");
    if (!it->is_array()) {
        throw CodingError(std::string("The value of \"") + key + "\" should be an array but is " + it->type_name() +
                          ".");
    }
    return *it;
}

// Names the element in the message, so a person can find it in the file.
template <typename Record, typename Decode>
std::vector<Record> decodeEach(Json::Value& array, const char* key, Decode decode) {
    std::vector<Record> records;
    records.reserve(array.size());
    for (std::size_t i = 0; i < array.size(); ++i) {
        try {
            records.push_back(decode(array[i]));
        } catch (const CodingError& error) {
            throw CodingError(std::string("Element ") + std::to_string(i) + " of \"" + key + "\": " + error.what());
        }
        array[i] = nullptr; // its tree is no longer needed
    }
    return records;
}

// Room for the tree of the longest data file as we write it, and with the
// text itself well under a gigabyte.
constexpr std::size_t largestTree = std::size_t(640) << 20;

// The reminder as value(toJson(reminder)) writes it, members in the same
// ascending order, without building the tree first: the tree's allocations
// were most of the cost of rewriting a large file.
void writeReminder(PrettyJsonWriter& writer, const Reminder& r) {
    const auto date = [&](const char* key, Date value) {
        writer.member(key);
        writer.number(value.referenceSeconds());
    };
    const auto text = [&](const char* key, std::string_view value) {
        writer.member(key);
        writer.string(value);
    };
    writer.beginObject();
    date("anchorDate", r.anchorDate);
    if (r.completedAt) date("completedAt", *r.completedAt);
    date("createdAt", r.createdAt);
    date("dueDate", r.dueDate);
    text("id", r.id.string());
    writer.member("isHighPriority");
    writer.boolean(r.isHighPriority);
    if (r.lastPresentedAt) date("lastPresentedAt", *r.lastPresentedAt);
    if (r.note) text("note", *r.note);
    text("repeatRule", rawValue(r.repeatRule));
    if (r.snoozedUntil) date("snoozedUntil", *r.snoozedUntil);
    text("timeZoneID", r.timeZoneID);
    text("title", r.title);
    writer.endObject();
}

// Reminders as elements of the file's "reminders" array, each after the
// separator it has there; `afterOthers` when reminders come before them.
std::string encodeReminderRun(std::span<const Reminder> reminders, bool afterOthers) {
    PrettyJsonWriter writer = PrettyJsonWriter::insideArray(2, afterOthers);
    writer.text().reserve(400 * reminders.size());
    for (const Reminder& reminder : reminders) {
        writer.element();
        writeReminder(writer, reminder);
    }
    return std::move(writer.text());
}

// One text per run, in order. A run that could not get a thread of its own
// is encoded on the calling thread instead; the first failure, in file
// order, is the one thrown.
std::vector<std::string> encodeReminderRuns(const std::vector<Reminder>& reminders, std::size_t threads) {
    const std::size_t runs = std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(reminders.size(), 1));
    std::vector<std::string> texts(runs);
    std::vector<std::exception_ptr> errors(runs);
    const auto encodeRun = [&](std::size_t i) {
        const std::size_t first = reminders.size() * i / runs;
        const std::size_t last = reminders.size() * (i + 1) / runs;
        try {
            texts[i] = encodeReminderRun(std::span(reminders).subspan(first, last - first), first > 0);
        } catch (...) {
            errors[i] = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    // Room first: a thread left unjoined while an error passes ends the program.
    helpers.reserve(runs - 1);
    for (std::size_t i = 1; i < runs; ++i) {
        try {
            helpers.emplace_back(encodeRun, i);
        } catch (...) {
            encodeRun(i);
        }
    }
    encodeRun(0);
    for (std::thread& helper : helpers) helper.join();
    for (const std::exception_ptr& error : errors) {
        if (error) std::rethrow_exception(error);
    }
    return texts;
}

} // namespace

std::vector<std::string> encodeStoreContentsInParts(const StoreContents& contents, std::size_t threads) {
    // Record by record into text: a tree of the whole file would cost more
    // in allocations than the writing itself.
    std::vector<std::string> parts;
    PrettyJsonWriter writer;
    writer.beginObject();
    writer.member("reminders");
    writer.beginArray();
    parts.push_back(std::move(writer.text()));
    writer.text() = std::string();
    for (std::string& run : encodeReminderRuns(contents.reminders, threads)) parts.push_back(std::move(run));
    if (!contents.reminders.empty()) writer.elementsWrittenElsewhere();
    writer.endArray();
    writer.member("todos");
    writer.beginArray();
    for (const Todo& todo : contents.todos) {
        writer.element();
        writer.value(toJson(todo));
    }
    writer.endArray();
    writer.member("version");
    writer.value(Json::Value(contents.version));
    writer.endObject();
    parts.push_back(std::move(writer.text()));
    return parts;
}

std::string encodeStoreContents(const StoreContents& contents) {
    std::string text;
    for (const std::string& part : encodeStoreContentsInParts(contents, 1)) text += part;
    return text;
}

Json::Value parseStoreDocument(std::string_view text) {
    try {
        return Json::parseBounded(text, {64, Json::treeBytesFor(text.size(), largestTree)});
    } catch (const Json::Value::exception& error) {
        throw CodingError(std::string("The data is not valid JSON: ") + error.what());
    }
}

StoreContents decodeStoreContents(std::string_view text) { return decodeStoreDocument(parseStoreDocument(text)); }

StoreContents decodeStoreDocument(Json::Value document) {
    Json::requireObject(document, "The data file");
    StoreContents contents;
    contents.version = Json::requireInteger(document, "version");
    contents.reminders = decodeEach<Reminder>(requireArray(document, "reminders"), "reminders", reminderFromJson);
    contents.todos = decodeEach<Todo>(requireArray(document, "todos"), "todos", todoFromJson);
    return contents;
}

void checkEncodable(const Reminder& reminder) { prettyPrinted(toJson(reminder)); }
void checkEncodable(const Todo& todo) { prettyPrinted(toJson(todo)); }

} // namespace bramlo
