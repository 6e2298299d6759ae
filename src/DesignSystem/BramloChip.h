#pragma once

// A small capsule tag: an optional symbol and a short text in the tint, on a
// faint wash of the same tint. Digits keep one width, so counts and times do
// not wobble as they change.

#include "DesignSystem/AppearanceColor.h"
#include "DesignSystem/BramloSymbol.h"

#include <QWidget>

#include <optional>

namespace bramlo {

class BramloChip : public QWidget {
    Q_OBJECT

public:
    static constexpr int capsuleHeight = 20;
    static constexpr int horizontalPadding = 7;
    static constexpr int spacing = 4;
    static constexpr int textPixelSize = 11;
    static constexpr int symbolPixelSize = 9;

    // `systemImage` names a symbol of the icon set ("alarm", "repeat"); a name
    // the set does not have shows the text alone.
    BramloChip(const QString& text, std::optional<QString> systemImage, AppearanceColor tint,
               QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    std::optional<BramloSymbol> symbol() const { return symbol_; }
    const AppearanceColor& tint() const { return tint_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    std::optional<BramloSymbol> symbol_;
    AppearanceColor tint_;
};

} // namespace bramlo
