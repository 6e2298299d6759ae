#pragma once

#include "DesignSystem/AppearanceColor.h"

#include <QFont>
#include <QWidget>

#include <vector>

namespace bramlo {

// A text that wraps to the width it is given and grows downwards, up to a
// number of lines (0: no limit); a longer text ends in an ellipsis on its
// last line. Reads to assistive technology as its text.
class BubbleText : public QWidget {
public:
    BubbleText(const QString& text, QFont font, AppearanceColor color, int maxLines = 0, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    void setText(const QString& text);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // How many lines the text takes at a width, before the limit.
    int lineCount(int width) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Lines {
        int width = -1;
        std::vector<QString> kept; // up to the limit, the last one elided when cut short
        int total = 0;             // before the limit
    };
    // Breaking is the expensive part (shaping, glyph metrics, colour emoji
    // bitmaps), and layouts and paints ask for the same width over and over:
    // the last width's lines are kept until the text changes.
    const Lines& linesAt(int width) const;

    QString text_;
    QFont font_;
    AppearanceColor color_;
    int maxLines_;
    mutable Lines lines_;
};

} // namespace bramlo
