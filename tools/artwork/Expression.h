#pragma once

#include <array>
#include <string_view>

namespace artgen {

// The five moods a buddy's artwork comes in. The order matches the order the
// program lists its expressions in, so loops over this array write the files
// in a stable order.
enum class Expression { Idle, Wave, Happy, Sad, Sleepy };

inline constexpr std::array kExpressions{Expression::Idle, Expression::Wave, Expression::Happy, Expression::Sad,
                                         Expression::Sleepy};

// The word the program appends to a buddy's prefix to find the image.
constexpr std::string_view expressionName(Expression e) {
    switch (e) {
    case Expression::Idle: return "idle";
    case Expression::Wave: return "wave";
    case Expression::Happy: return "happy";
    case Expression::Sad: return "sad";
    case Expression::Sleepy: return "sleepy";
    }
    return "idle";
}

} // namespace artgen
