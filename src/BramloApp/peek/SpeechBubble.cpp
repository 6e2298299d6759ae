#include "BramloApp/peek/SpeechBubble.h"

#include "DesignSystem/BramloTheme.h"
#include "DesignSystem/DesignSystemAccessibility.h"
#include "DesignSystem/GlassSurface.h"

#include <QEvent>
#include <QLayout>
#include <QVBoxLayout>

namespace bramlo {
namespace {

constexpr int padX = 16;
constexpr int padY = 14;

} // namespace

SpeechBubble::SpeechBubble(PointsTo pointsTo, QWidget* content, QWidget* parent)
    : QWidget(parent), pointsTo_(pointsTo), content_(content) {
    card_ = new GlassSurface(BramloTheme::Radius::bubble, std::nullopt, this);
    auto* layout = new QVBoxLayout(card_);
    layout->setContentsMargins(padX, padY, padX, padY);
    layout->setSpacing(0);
    layout->addWidget(content_);
    big_ = new GlassSurface(bigDot / 2.0, std::nullopt, this);
    small_ = new GlassSurface(smallDot / 2.0, std::nullopt, this);
    // The dots are decoration; the bubble reads as its content.
    hideFromAccessibility(big_);
    hideFromAccessibility(small_);
    setObjectName(QStringLiteral("BramloBubble"));
    resize(sizeHint());
}

int SpeechBubble::cardHeight() const { return card_->layout()->totalHeightForWidth(cardWidth); }

QSize SpeechBubble::sizeHint() const { return {totalWidth, cardHeight()}; }

bool SpeechBubble::event(QEvent* event) {
    // The content grew or shrank (the quick-add preview wrapping onto a second
    // line): the card follows, and whoever placed the bubble hears of it.
    if (event->type() == QEvent::LayoutRequest && size() != sizeHint()) {
        resize(sizeHint());
        updateGeometry();
    }
    return QWidget::event(event);
}

QRect SpeechBubble::cardRect() const {
    const int x = pointsTo_ == PointsTo::leading ? totalWidth - cardWidth : 0;
    return {x, 0, cardWidth, height()};
}

void SpeechBubble::resizeEvent(QResizeEvent*) {
    const QRect card = cardRect();
    card_->setGeometry(card);
    const int middle = height() / 2;
    if (pointsTo_ == PointsTo::leading) {
        // Small dot first, nearest the buddy on the left.
        small_->setGeometry(0, middle - smallDot / 2, smallDot, smallDot);
        big_->setGeometry(smallDot + dotSpacing, middle - bigDot / 2, bigDot, bigDot);
    } else {
        big_->setGeometry(cardWidth + spacing, middle - bigDot / 2, bigDot, bigDot);
        small_->setGeometry(cardWidth + spacing + bigDot + dotSpacing, middle - smallDot / 2, smallDot, smallDot);
    }
}

} // namespace bramlo
