#pragma once

// Strict readers and writers for the JSON forms of our records.
//
// nlohmann::json is lenient where our data file must not be: it converts 3.5
// to 3 for an integer field and writes NaN as null. These helpers check the
// JSON type of every field and report a readable CodingError instead.

#include "Support/Date.h"
#include "Support/Uuid.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace bramlo {

// A document or record that doesn't have the expected shape.
class CodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace Json {

using Value = nlohmann::json;

// Required fields: a missing key or a value of another JSON type throws.
std::string requireString(const Value& object, std::string_view key);
bool requireBool(const Value& object, std::string_view key);
Uuid requireUuid(const Value& object, std::string_view key);
Date requireDate(const Value& object, std::string_view key);
// An integer: rejects fractions (3.5), booleans and values outside the 64-bit range.
long long requireInteger(const Value& object, std::string_view key);

// Optional fields: absent or null give nothing; any other type throws.
std::optional<std::string> optionalString(const Value& object, std::string_view key);
std::optional<Date> optionalDate(const Value& object, std::string_view key);

// A date as a JSON number; a NaN or infinite date can't be written and throws.
Value dateValue(Date date);

// Throws unless the value is a JSON object.
void requireObject(const Value& value, std::string_view what);

} // namespace Json
} // namespace bramlo
