#pragma once

namespace bramlo {

// Teaches Qt's accessibility how to present the design system's controls
// (roles and states that their base classes don't give). Idempotent; every
// control calls it when it is made.
void installBramloAccessibility();

} // namespace bramlo
