#pragma once

// Shared by the design-system tests: a fixture that leaves the process-wide
// appearance as it found it, and renders of widgets into images.

#include "DesignSystem/Appearance.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace bramlo::testing {

// Each test starts in the light scheme with every flag off and compositing on.
class AppearanceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    static void setScheme(ColorScheme scheme) { Appearance::shared().setColorSchemePreference(scheme); }
};

// The widget drawn on `backdrop` into an image of its size at the density.
QImage renderWidget(QWidget& widget, double devicePixelRatio, const QColor& backdrop);

// A busy, colourful backdrop that shows how much of it a translucent surface lets through.
void paintBackdrop(QPainter& painter, const QRectF& rect, ColorScheme scheme);

// Shows the window and makes it the active one, where widgets can have the keyboard.
bool showActive(QWidget& window);

} // namespace bramlo::testing
