#pragma once

// Sine computed by our own code, so animation values are the same bits on
// every machine. The C library picks its sin at run time by processor (with
// and without fused multiply-add), and the variants may differ in the last bit.

namespace bramlo::DeterministicMath {

// Within one unit in the last place of the true sine for |x| up to about
// 820 000; beyond that the argument is first folded into one turn, which
// stays deterministic but loses the argument's low bits. NaN for NaN and
// infinities.
double sin(double x);

} // namespace bramlo::DeterministicMath
