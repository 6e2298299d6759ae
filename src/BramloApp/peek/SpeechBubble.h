#pragma once

#include <QWidget>

namespace bramlo {

class GlassSurface;

// The frame of every peek content: a 300-pixel glass card (radius 22) holding
// the content with 16 pixels at the sides and 14 above and below, and a trail
// of two glass dots on the side the buddy stands, the small one nearest it.
// The card's shadow is drawn by the view that holds the bubble, since it falls
// outside the bubble's frame.
class SpeechBubble : public QWidget {
public:
    enum class PointsTo { leading, trailing };

    static constexpr int cardWidth = 300;
    static constexpr int spacing = 6;
    static constexpr int bigDot = 11;
    static constexpr int smallDot = 6;
    static constexpr int dotSpacing = 4;
    static constexpr int totalWidth = cardWidth + spacing + bigDot + dotSpacing + smallDot; // 327

    SpeechBubble(PointsTo pointsTo, QWidget* content, QWidget* parent = nullptr);

    PointsTo pointsTo() const { return pointsTo_; }
    QWidget* content() const { return content_; }
    GlassSurface* card() const { return card_; }
    // The card within the bubble.
    QRect cardRect() const;

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int cardHeight() const;

    PointsTo pointsTo_;
    QWidget* content_;
    GlassSurface* card_;
    GlassSurface* big_;
    GlassSurface* small_;
};

} // namespace bramlo
