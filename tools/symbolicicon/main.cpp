// bramlo-symbolic-icon FILE: writes the tray's symbolic icon, Bramlo's glyph
// as one even-odd SVG path on a 16-unit canvas. Desktops that recolour
// symbolic icons paint it in their panel's colour.
#include "BuddyRender/MenuBarGlyph.h"
#include "characters/BramloCharacter/BramloCharacter.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <type_traits>
#include <variant>

namespace {

constexpr double side = 16;

// Prints three decimals, then drops trailing zeros and a bare point. For example, 2.500 becomes
// "2.5" and 3.000 becomes "3". A small negative value prints as "-0.000" and ends up as "0".
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    std::string result = text;
    while (result.back() == '0') result.pop_back();
    if (result.back() == '.') result.pop_back();
    return result == "-0" ? "0" : result;
}

std::string point(bramlo::Point p) { return number(p.x) + " " + number(p.y); }

std::string pathData(const bramlo::BuddyPath& path) {
    std::ostringstream data;
    for (const auto& element : path.elements()) {
        std::visit(
            [&](const auto& e) {
                using E = std::decay_t<decltype(e)>;
                // Each element maps to its absolute SVG command letter, with control points
                // written before the end point. Any other element closes the subpath with Z.
                if constexpr (std::is_same_v<E, bramlo::BuddyPath::MoveTo>) data << "M" << point(e.to);
                else if constexpr (std::is_same_v<E, bramlo::BuddyPath::LineTo>) data << "L" << point(e.to);
                else if constexpr (std::is_same_v<E, bramlo::BuddyPath::QuadTo>)
                    data << "Q" << point(e.control) << " " << point(e.to);
                else if constexpr (std::is_same_v<E, bramlo::BuddyPath::CubicTo>)
                    data << "C" << point(e.control1) << " " << point(e.control2) << " " << point(e.to);
                else data << "Z";
            },
            element);
    }
    return data.str();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: bramlo-symbolic-icon FILE\n", stderr);
        return 2;
    }
    const double inset = bramlo::MenuBarGlyph::inset;
    // The glyph fills a square inset from every edge of the 16-unit canvas by the menu bar glyph's
    // inset. For example, an inset of 1 gives a 14-unit box at (1,1).
    const auto glyph = bramlo::BramloCharacter::glyph(bramlo::Rect{inset, inset, side - 2 * inset, side - 2 * inset});
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    // Under the evenodd rule, nested subpaths of the single path cut holes instead of filling
    // solid.
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\">\n"
        << "  <path fill=\"#2e3436\" fill-rule=\"evenodd\" d=\"" << pathData(glyph) << "\"/>\n"
        << "</svg>\n";
    // Closing flushes the buffered SVG first, so a failed write shows in the stream state checked
    // next.
    out.close();
    if (!out) {
        std::fprintf(stderr, "bramlo-symbolic-icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
