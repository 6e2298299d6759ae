#pragma once

// Qt learns which widget is under the pointer only when the pointer moves.
// Widgets made, moved or deleted under a still pointer keep what it last
// told them: a row that went on showing its hover controls after it moved
// away, the row that took its place showing none and its Delete not there to
// click. Retracing tells the window's widgets afresh where the pointer is, as
// if it had just come in.

class QWidget;

namespace bramlo {

// Does nothing while another pop-up (a row's menu) has the pointer, while a
// button is held (a click or a drag), or while the pointer is outside `window`.
void retracePointer(QWidget* window);

} // namespace bramlo
