#pragma once

// One line of text that, short of room, first shrinks its font down to a
// minimum scale and only then gives way at the end with an ellipsis.

#include "DesignSystem/AppearanceColor.h"

#include <QFont>
#include <QString>
#include <QWidget>

namespace bramlo {

class ShrinkingLine final : public QWidget {
public:
    // How the text fits a width: the scale of its font and what shows.
    struct Fit {
        double scale;
        QString text;
    };
    static Fit fit(const QString& text, const QFont& font, double width, double minimumScale);

    ShrinkingLine(const QString& text, const QFont& font, AppearanceColor color, double minimumScale,
                  QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    // How the text shows at the current width.
    Fit shown() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    AppearanceColor color_;
    double minimumScale_;
};

} // namespace bramlo
