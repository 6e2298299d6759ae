#include "Support/BoundedJsonParse.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace bramlo::Json {
namespace {

// What each piece of a tree costs in the heap with libstdc++ and glibc's
// allocator (a block's header included), rounded up: the estimate only has
// to keep the real figure within the limit's reach.
constexpr std::size_t slotBytes = 48;         // a value in an array, with the old block while it grows
constexpr std::size_t arrayBytes = 32;        // the vector an array value owns
constexpr std::size_t objectBytes = 64;       // the map an object value owns
constexpr std::size_t memberBytes = 96;       // a map node: links, key and value
constexpr std::size_t stringBytes = 48;       // the string a string value owns
constexpr std::size_t shortStringLength = 15; // longer texts get a block of their own

std::size_t textBytes(std::size_t length) { return length > shortStringLength ? length + 24 : 0; }

// Builds the tree as nlohmann's own DOM parser does, counting what it costs.
class BoundedBuilder {
public:
    explicit BoundedBuilder(const ParseLimits& limits) : limits_(limits) {}

    Value& result() { return root_; }

    bool null() { return place(Value(nullptr), 0); }
    bool boolean(bool value) { return place(Value(value), 0); }
    bool number_integer(Value::number_integer_t value) { return place(Value(value), 0); }
    bool number_unsigned(Value::number_unsigned_t value) { return place(Value(value), 0); }
    bool number_float(Value::number_float_t value, const Value::string_t&) { return place(Value(value), 0); }
    bool string(Value::string_t& value) {
        const std::size_t cost = stringBytes + textBytes(value.size());
        return place(Value(std::move(value)), cost);
    }
    bool binary(Value::binary_t& value) { return place(Value(std::move(value)), stringBytes + value.size()); }

    bool start_object(std::size_t) { return open(Value::value_t::object, objectBytes); }
    bool key(Value::string_t& name) {
        charge(memberBytes + textBytes(name.size()));
        member_ = &(*stack_.back())[name];
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(Value::value_t::array, arrayBytes); }
    bool end_array() { return close(); }

    template <typename Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& error) {
        throw error;
    }

private:
    void charge(std::size_t bytes) {
        used_ += bytes;
        if (used_ > limits_.maximumTreeBytes) {
            throw CodingError("The document would take more than " + std::to_string(limits_.maximumTreeBytes) +
                              " bytes of memory to read.");
        }
    }

    // The new value's place: the root, the next element of an array, or the
    // member whose key came last.
    Value* insert(Value value) {
        if (stack_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Value& parent = *stack_.back();
        if (parent.is_array()) {
            charge(slotBytes);
            auto& elements = parent.get_ref<Value::array_t&>();
            elements.push_back(std::move(value));
            return &elements.back();
        }
        *member_ = std::move(value);
        return member_;
    }

    bool place(Value value, std::size_t cost) {
        charge(cost);
        insert(std::move(value));
        return true;
    }

    bool open(Value::value_t type, std::size_t cost) {
        if (stack_.size() >= limits_.maximumDepth) {
            throw CodingError("The document is nested deeper than " + std::to_string(limits_.maximumDepth) +
                              " levels.");
        }
        charge(cost);
        stack_.push_back(insert(Value(type)));
        return true;
    }

    bool close() {
        stack_.pop_back();
        return true;
    }

    ParseLimits limits_;
    Value root_;
    std::vector<Value*> stack_;
    Value* member_ = nullptr;
    std::size_t used_ = 0;
};

} // namespace

Value parseBounded(std::string_view text, const ParseLimits& limits) {
    BoundedBuilder builder(limits);
    Value::sax_parse(text.begin(), text.end(), &builder);
    return std::move(builder.result());
}

std::size_t treeBytesFor(std::size_t textBytes, std::size_t ceiling) {
    constexpr std::size_t perTextByte = 7;
    constexpr std::size_t floor = 1 << 20; // small documents need no counting of their own
    if (textBytes > ceiling / perTextByte) return ceiling;
    return std::min(ceiling, std::max(floor, textBytes * perTextByte));
}

} // namespace bramlo::Json
