#pragma once

// Where a window draws text, found by painting it once into a paint engine
// that keeps nothing but the text it is asked to draw: whatever draws it (a
// label, a button, a list's row, a custom control's own paint event) is
// found the same way, without knowing the control.

#include <QRect>
#include <QString>

#include <vector>

class QWidget;

namespace bramlo::testing {

struct DrawnText {
    QString text;
    // The line's box (advance by ascent plus descent) in the window's logical
    // pixels, cut to what the painter could draw into.
    QRect rect;
    // WCAG's large text: 24 px and more, or bold from 18.66 px.
    bool large = false;
};

// Every text `window` draws as it is now, children included. Pieces drawn
// one after another on one line (a text set a character at a time) come as
// one. Graphics effects are set aside while the texts are found, so that each
// is found where the window shows it.
std::vector<DrawnText> textsDrawnBy(QWidget* window);

} // namespace bramlo::testing
