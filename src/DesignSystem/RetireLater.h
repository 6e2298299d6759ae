#pragma once

// Taking a part of a view away while Qt may still be inside one of its
// handlers.
//
// A view that swaps a part of itself in answer to that part's own signal (a
// menu's action, a button's click, a field's Return) must not delete the old
// part there and then: Qt carries on in the handler that emitted the signal
// (a QMenu finishing its mouse release, a button repainting itself) and would
// write into freed memory. The allocator notices much later, far from the
// cause, and sanitizers that don't instrument Qt never do.

class QWidget;

namespace bramlo {

// Hides `widget`, takes it out of its parent's layout and deletes it once
// control is back in the event loop. Safe when its parent goes first (the
// parent takes it along, and the pending deletion is dropped with it), and
// with nothing (does nothing).
void retireLater(QWidget* widget);

} // namespace bramlo
