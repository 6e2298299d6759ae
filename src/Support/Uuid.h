#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace bramlo {

// A 128-bit identifier. New ones are random (version 4) from the kernel's
// random source. The text form is 36 upper-case hex digits in groups 8-4-4-4-12;
// parsing accepts either case and nothing else.
class Uuid {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    constexpr Uuid() = default; // all zero
    constexpr explicit Uuid(const Bytes& bytes) : bytes_(bytes) {}

    static Uuid random();
    static std::optional<Uuid> parse(std::string_view text);

    std::string string() const;
    const Bytes& bytes() const { return bytes_; }

    constexpr auto operator<=>(const Uuid&) const = default;

private:
    Bytes bytes_{};
};

void PrintTo(const Uuid& id, std::ostream* os);

} // namespace bramlo

template <>
struct std::hash<bramlo::Uuid> {
    std::size_t operator()(const bramlo::Uuid& id) const noexcept;
};
