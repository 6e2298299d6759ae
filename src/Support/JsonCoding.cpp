/*
 * Reads typed fields from parsed JSON objects and throws CodingError with a message naming the key
 * whenever a field is missing or has the wrong JSON type. Required readers look up the key through
 * field, which throws on a missing key. Optional readers go through optionalField, which treats an
 * absent key and a JSON null alike as nothing. Dates are a finite number of reference seconds,
 * checked by dateFrom on reading and by dateValue on writing.
 */
#include "Support/JsonCoding.h"

#include <cmath>

namespace bramlo::Json {
namespace {

std::string quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

const Value& field(const Value& object, std::string_view key) {
    const auto it = object.find(key);
    if (it == object.end()) throw CodingError("The key " + quoted(key) + " is missing.");
    return *it;
}

[[noreturn]] void wrongType(std::string_view key, const char* expected, const Value& value) {
    // Declared noreturn, so a reader that ends in this call, as requireInteger does, needs no
    // return after it.
    throw CodingError("The value of " + quoted(key) + " should be " + expected + " but is " + value.type_name() + ".");
}

// A null result covers both a missing key and an explicit null, so optional readers never tell
// them apart.
const Value* optionalField(const Value& object, std::string_view key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

Date dateFrom(std::string_view key, const Value& value) {
    if (!value.is_number()) wrongType(key, "a number of seconds", value);
    const double seconds = value.get<double>();
    // A Value built in code can hold NaN or infinity, and this check refuses it.
    if (!std::isfinite(seconds)) throw CodingError("The date in " + quoted(key) + " is out of range.");
    return Date::fromReferenceSeconds(seconds);
}

} // namespace

void requireObject(const Value& value, std::string_view what) {
    if (!value.is_object())
        throw CodingError(std::string(what) + " should be a JSON object but is " + value.type_name() + ".");
}

std::string requireString(const Value& object, std::string_view key) {
    const Value& value = field(object, key);
    if (!value.is_string()) wrongType(key, "a string", value);
    return value.get<std::string>();
}

bool requireBool(const Value& object, std::string_view key) {
    const Value& value = field(object, key);
    if (!value.is_boolean()) wrongType(key, "true or false", value);
    return value.get<bool>();
}

Uuid requireUuid(const Value& object, std::string_view key) {
    const std::string text = requireString(object, key);
    const auto id = Uuid::parse(text);
    if (!id) throw CodingError("The value of " + quoted(key) + " is not a UUID: \"" + text + "\".");
    return *id;
}

Date requireDate(const Value& object, std::string_view key) { return dateFrom(key, field(object, key)); }

long long requireInteger(const Value& object, std::string_view key) {
    const Value& value = field(object, key);
    // Only unsigned storage can go past the signed range: 18446744073709551615, for example, is
    // held unsigned and rejected here.
    if (value.is_number_integer()) {
        // Unsigned values above the signed range don't fit.
        if (value.is_number_unsigned() &&
            value.get<unsigned long long>() > static_cast<unsigned long long>(INT64_MAX)) {
            throw CodingError("The number in " + quoted(key) + " is out of range.");
        }
        return value.get<long long>();
    }
    if (value.is_number_float()) {
        // A whole number written with an exponent or ".0" is still an integer (3.0, 1e2).
        const double d = value.get<double>();
        // The bound stays below 2^63 (about 9.22e18), so the cast can't overflow. For example, 1e2
        // gives 100, while 3.5 fails the floor test.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.2e18) return static_cast<long long>(d);
        throw CodingError("The value of " + quoted(key) + " should be a whole number but is " + value.dump() + ".");
    }
    // Booleans, strings, arrays and objects end here.
    wrongType(key, "a whole number", value);
}

std::optional<std::string> optionalString(const Value& object, std::string_view key) {
    const Value* value = optionalField(object, key);
    if (value == nullptr) return std::nullopt;
    if (!value->is_string()) wrongType(key, "a string", *value);
    return value->get<std::string>();
}

std::optional<Date> optionalDate(const Value& object, std::string_view key) {
    const Value* value = optionalField(object, key);
    if (value == nullptr) return std::nullopt;
    return dateFrom(key, *value);
}

Value dateValue(Date date) {
    const double seconds = date.referenceSeconds();
    // Without this check nlohmann would write NaN as null, and requireDate would then reject the
    // file when it reads it back.
    if (!std::isfinite(seconds)) throw CodingError("A date that is not a finite number can't be written.");
    return Value(seconds);
}

} // namespace bramlo::Json
