#include "BuddyCore/DeterministicMath.h"

#include <cmath>
#include <limits>

namespace bramlo::DeterministicMath {
namespace {

// The classic minimax kernels on [-pi/4, pi/4] and a three-part Cody-Waite
// reduction by pi/2 (each part has 33 significant bits, so multiplying it by a
// quadrant count below 2^19 is exact). Only IEEE additions, subtractions and
// multiplications are used, in a fixed order, and the library is built
// without contraction, so every machine computes the same bits.

constexpr double invPio2 = 6.36619772367581382433e-01;
constexpr double pio2_1 = 1.57079632673412561417e+00;
constexpr double pio2_1t = 6.07710050650619224932e-11;
constexpr double pio2_2 = 6.07710050630396597660e-11;
constexpr double pio2_2t = 2.02226624879595063154e-21;
constexpr double pio2_3 = 2.02226624871116645580e-21;
constexpr double pio2_3t = 8.47842766036889956997e-32;

constexpr double maxReducible = 823549.6; // about 2^19 * pi/2
constexpr double turn = 4 * pio2_1;       // folds huge arguments, deterministically

constexpr double s1 = -1.66666666666666324348e-01;
constexpr double s2 = 8.33333333332248946124e-03;
constexpr double s3 = -1.98412698298579493134e-04;
constexpr double s4 = 2.75573137070700676789e-06;
constexpr double s5 = -2.50507602534068634195e-08;
constexpr double s6 = 1.58969099521155010221e-10;

constexpr double c1 = 4.16666666666666019037e-02;
constexpr double c2 = -1.38888888888741095749e-03;
constexpr double c3 = 2.48015872894767294178e-05;
constexpr double c4 = -2.75573143513906633035e-07;
constexpr double c5 = 2.08757232129817482790e-09;
constexpr double c6 = -1.13596475577881948265e-11;

// sin(x + y) for |x + y| <= pi/4, y the tail of the reduced argument.
double kernelSin(double x, double y) {
    const double z = x * x;
    const double v = z * x;
    const double r = s2 + z * (s3 + z * (s4 + z * (s5 + z * s6)));
    return x - ((z * (0.5 * y - v * r) - y) - v * s1);
}

// cos(x + y) for |x + y| <= pi/4.
double kernelCos(double x, double y) {
    const double z = x * x;
    const double r = z * (c1 + z * (c2 + z * (c3 + z * (c4 + z * (c5 + z * c6)))));
    const double hz = 0.5 * z;
    const double w = 1.0 - hz;
    return w + (((1.0 - w) - hz) + (z * r - x * y));
}

struct Reduced {
    long quadrant;
    double head;
    double tail;
};

// Whether x - n * pi/2 cancelled more than `bits` leading bits, so that the
// next, finer slice of pi/2 is needed.
bool cancelled(int exponentOfX, double reduced, int bits) {
    return reduced == 0 || exponentOfX - std::ilogb(reduced) > bits;
}

// x - n * pi/2 as head + tail. Each slice is subtracted only when the previous
// one cancelled most of the argument; then the subtraction is exact and the
// next slice adds the precision that was lost.
Reduced reduce(double x) {
    const double n = std::round(x * invPio2);
    const int exponent = std::ilogb(x);
    double r = x - n * pio2_1;
    double w = n * pio2_1t;
    double y = r - w;
    if (cancelled(exponent, y, 16)) {
        double t = r;
        w = n * pio2_2;
        r = t - w;
        w = n * pio2_2t - ((t - r) - w);
        y = r - w;
        if (cancelled(exponent, y, 49)) {
            t = r;
            w = n * pio2_3;
            r = t - w;
            w = n * pio2_3t - ((t - r) - w);
            y = r - w;
        }
    }
    return {static_cast<long>(n), y, (r - y) - w};
}

} // namespace

double sin(double x) {
    if (!std::isfinite(x)) return std::numeric_limits<double>::quiet_NaN();
    if (std::abs(x) < 0x1p-27) return x; // sin x == x to double precision
    if (std::abs(x) > maxReducible) x = std::fmod(x, turn);
    const Reduced r = reduce(x);
    switch (r.quadrant & 3) {
    case 0: return kernelSin(r.head, r.tail);
    case 1: return kernelCos(r.head, r.tail);
    case 2: return -kernelSin(r.head, r.tail);
    default: return -kernelCos(r.head, r.tail);
    }
}

} // namespace bramlo::DeterministicMath
