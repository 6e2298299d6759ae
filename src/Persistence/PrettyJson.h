#pragma once

#include "Support/JsonCoding.h"

#include <string>
#include <string_view>
#include <vector>

namespace bramlo {

// Writes JSON as the Mac version of the program writes its data file, so the
// two are byte for byte alike: one member or element per line, two spaces of
// indent per level, `"key" : value`, keys in ascending order at every level,
// "/" escaped as "\/", an empty array as "[", a blank line and "]", no newline
// at the end. Numbers are the shortest text that reads back as the same
// double, with no ".0" on whole numbers (792000000, 792000000.5); exponent
// form only below 0.0001 or above 2^53 in magnitude.
//
// A document can be written piece by piece, so that a large one needn't exist
// as one tree in memory first. Throws CodingError for a string that is not
// valid UTF-8 or a number that is not finite: either would give a file that
// could never be read back.
class PrettyJsonWriter {
public:
    void beginObject();
    // Starts the next member; keys must come in ascending byte order.
    void member(std::string_view key);
    void endObject();

    void beginArray();
    // Starts the next element.
    void element();
    void endArray();

    // A whole value in place of a member's or element's value (objects'
    // members in ascending key order).
    void value(const Json::Value& value);
    // A string, number or boolean in place of a member's or element's value,
    // written as value() writes the same Json::Value.
    void string(std::string_view text);
    void number(double value);
    void boolean(bool value);

    // A writer that goes on inside an array `depth` levels down (the
    // document's outermost value being the first level), for elements of an
    // array written in runs by several writers and joined in order:
    // `afterElements` when other elements come before this writer's first.
    static PrettyJsonWriter insideArray(std::size_t depth, bool afterElements);
    // The array being written holds elements written by other writers.
    void elementsWrittenElsewhere();

    std::string& text() { return out_; }

private:
    struct Level {
        bool isEmpty = true;
        std::string lastKey;
    };
    void open(char bracket);
    void next();
    void close(char bracket);

    std::string out_;
    std::vector<Level> levels_;
};

// The whole document in that form.
std::string prettyPrinted(const Json::Value& document);

} // namespace bramlo
