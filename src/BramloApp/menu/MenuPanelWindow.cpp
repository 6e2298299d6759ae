/*
 * Wraps the panel's content in a frameless Qt popup whose geometry is the content's card plus an
 * equal margin on every side. Callers hand over content with setContent, read contentFittingSize,
 * then place the card with setContentFrame, which grows the window by margin() and puts the
 * content at (margin, margin). With a compositor, paintEvent fills the margin with a cached soft
 * shadow. Without one, the margin is zero and updateShape masks the window to the card's rounded
 * outline. shown and hidden are emitted after Qt's own show and hide handling.
 */
#include "BramloApp/menu/MenuPanelWindow.h"

#include "DesignSystem/Appearance.h"
#include "DesignSystem/ContinuousCorners.h"
#include "DesignSystem/DesignSystemAccessibility.h"
#include "DesignSystem/SoftShadow.h"

#include <QHideEvent>
#include <QLayout>
#include <QPainter>

#include <cmath>

namespace bramlo {

MenuPanelWindow::MenuPanelWindow()
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint) {
    setObjectName(QStringLiteral("BramloMenuPanelWindow"));
    setWindowTitle(QStringLiteral("Bramlo"));
    setAttribute(Qt::WA_TranslucentBackground);
    // A pop-up, which Qt keeps from assistive technology unless told.
    listAsWindow(this);
}

// With a compositor this is 14 + 4 = 18 px: room for the blur, plus its downward offset. It is
// read afresh on each call.
int MenuPanelWindow::margin() const {
    // Without a compositor the margin would show black: the card fills the window then.
    return Appearance::shared().compositingActive() ? shadowRadius + shadowOffsetY : 0;
}

void MenuPanelWindow::setContent(QWidget* content) {
    dropContent();
    content_ = content;
    if (content == nullptr) return;
    // Reparenting makes the window the content's Qt parent, so the content is deleted with it.
    content->setParent(this);
    content->move(margin(), margin());
    content->show();
}

void MenuPanelWindow::dropContent() {
    // content_ is a QPointer, so it is already null if the content was deleted elsewhere.
    if (!content_) return;
    QWidget* old = content_;
    // Cleared before hiding, so paint, shape and size code that runs meanwhile sees no content.
    content_ = nullptr;
    old->hide();
    // Later, not now: the closing may come from inside one of its own handlers.
    old->setParent(nullptr);
    old->deleteLater();
}

Size MenuPanelWindow::contentFittingSize() {
    if (!content_) return {};
    // Polishing and activating the layout now make sizeHint reflect the style and current children
    // before the window is shown. For example, a hint of 300x420 with min and max width 352 gives
    // 352x420.
    content_->ensurePolished();
    if (content_->layout() != nullptr) content_->layout()->activate();
    // The content's own fixed width (the view's 352 px) wins over what its layout would like.
    const QSize size = content_->sizeHint().expandedTo(content_->minimumSize()).boundedTo(content_->maximumSize());
    return {double(size.width()), double(size.height())};
}

Rect MenuPanelWindow::contentFrame() const {
    // The inverse of setContentFrame: the window less the margin on each side.
    const QRect frame = geometry().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    return {double(frame.x()), double(frame.y()), double(frame.width()), double(frame.height())};
}

void MenuPanelWindow::setContentFrame(const Rect& frame) {
    const int m = margin();
    const QRect card(int(std::lround(frame.x)), int(std::lround(frame.y)), int(std::lround(frame.width)),
                     int(std::lround(frame.height)));
    // For example, frame (100, 50, 352, 400) with margin 18 gives window (82, 32, 388, 436) and
    // content at (18, 18).
    setGeometry(card.marginsAdded(QMargins(m, m, m, m)));
    if (content_) content_->setGeometry(m, m, card.width(), card.height());
    updateShape();
}

void MenuPanelWindow::updateShape() {
    // A mask only when there is no shadow margin. With a margin, the translucent window's alpha
    // shapes the card instead.
    if (margin() == 0 && content_) {
        setMask(continuousRoundedRegion(QRect(QPoint(0, 0), size()), cornerRadius));
    } else {
        clearMask();
    }
}

void MenuPanelWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateShape();
}

void MenuPanelWindow::paintEvent(QPaintEvent*) {
    const int m = margin();
    if (m == 0 || !content_) return;
    const QRectF card(content_->geometry());
    const double ratio = devicePixelRatioF();
    // The shadow is rebuilt only when the card size or the device pixel ratio changes, or no image
    // exists yet. It is darker on a dark appearance (alpha 110 against 60).
    if (shadowFor_ != card.size().toSize() || shadow_.isNull() || shadow_.devicePixelRatio() != ratio) {
        QPainterPath shape = continuousRoundedRect(QRectF(QPointF(0, 0), card.size()), cornerRadius);
        shadow_ = softShadow(shape, QColor(0, 0, 0, Appearance::shared().isDark() ? 110 : 60), shadowRadius, ratio);
        shadowFor_ = card.size().toSize();
    }
    QPainter painter(this);
    const double padding = softShadowPadding(shadowRadius);
    // Drawn up and left of the card by the shadow padding, and shifted down by shadowOffsetY.
    painter.drawImage(QPointF(card.x() - padding, card.y() - padding + shadowOffsetY), shadow_);
}

void MenuPanelWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    emit shown();
}

void MenuPanelWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    emit hidden();
}

} // namespace bramlo
