#pragma once

// How a part's area is filled: a flat colour, a linear or radial gradient, or
// an artwork image.

#include "BuddyCore/BuddyGeometry.h"
#include "BuddyCore/RGBA.h"

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace bramlo {

class BuddyPaint {
public:
    struct Solid {
        RGBA color;
        bool operator==(const Solid&) const = default;
    };
    // Through the colours, evenly spaced, from `from` to `to` in canvas coordinates.
    struct Linear {
        std::vector<RGBA> colors;
        Point from;
        Point to;
        bool operator==(const Linear&) const = default;
    };
    struct Radial {
        std::vector<RGBA> colors;
        Point center;
        double startRadius = 0;
        double endRadius = 0;
        bool operator==(const Radial&) const = default;
    };
    // The artwork image of that name, drawn into the part's bounds, flipped left
    // to right when mirrored.
    struct Image {
        std::string name;
        bool mirrored = false;
        bool operator==(const Image&) const = default;
    };

    using Kind = std::variant<Solid, Linear, Radial, Image>;

    static BuddyPaint solid(RGBA color) { return BuddyPaint(Solid{color}); }
    static BuddyPaint linear(std::vector<RGBA> colors, Point from, Point to) {
        return BuddyPaint(Linear{std::move(colors), from, to});
    }
    static BuddyPaint radial(std::vector<RGBA> colors, Point center, double startRadius, double endRadius) {
        return BuddyPaint(Radial{std::move(colors), center, startRadius, endRadius});
    }
    static BuddyPaint image(std::string name, bool mirrored) { return BuddyPaint(Image{std::move(name), mirrored}); }

    const Kind& kind() const { return kind_; }
    // The payload when the paint is of that kind, else null.
    template <typename T>
    const T* as() const {
        return std::get_if<T>(&kind_);
    }

    // Paints of different kinds are never equal, even when they would draw alike.
    bool operator==(const BuddyPaint&) const = default;

private:
    explicit BuddyPaint(Kind kind) : kind_(std::move(kind)) {}

    Kind kind_;
};

} // namespace bramlo
