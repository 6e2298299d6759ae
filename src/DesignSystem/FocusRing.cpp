#include "DesignSystem/FocusRing.h"

#include "DesignSystem/BramloTheme.h"

#include <QEvent>
#include <QFocusFrame>
#include <QPainter>
#include <QPen>
#include <QPointer>

#include <cmath>
#include <vector>

namespace bramlo {
namespace {

// Room around the control for the ring and its antialiased edge.
const int outsideMargin = static_cast<int>(std::ceil(focusRingReach));

// A focus frame only for the exclusion every accessibility bridge gives those:
// it sits among the control's ancestors' children without showing up as one.
class OutsideRing final : public QFocusFrame {
public:
    OutsideRing(QWidget* host, std::function<QPainterPath(const QRectF&)> outline)
        : QFocusFrame(host), outline_(std::move(outline)) {
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF control = QRectF(rect()).adjusted(outsideMargin, outsideMargin, -outsideMargin, -outsideMargin);
        strokeFocusRing(painter, outline_(control));
    }

private:
    std::function<QPainterPath(const QRectF&)> outline_;
};

// The widget that draws the ring: the control's parent when the ring fits inside
// it, else the nearest ancestor it fits in; a window or a scrolled list's
// viewport ends the search, since what they cut off is cut off anyway.
QWidget* ringHost(const QWidget& control) {
    QWidget* host = control.parentWidget();
    while (host != nullptr) {
        const QRect ring(control.mapTo(host, QPoint(0, 0)), control.size());
        const bool fits =
            host->rect().contains(ring.adjusted(-outsideMargin, -outsideMargin, outsideMargin, outsideMargin));
        const bool lastStop = host->isWindow() || host->objectName() == QLatin1String("qt_scrollarea_viewport");
        if (fits || lastStop || host->parentWidget() == nullptr) return host;
        host = host->parentWidget();
    }
    return nullptr;
}

// Watches the control and keeps its ring round it, shown while it has the keyboard.
class OutsideRingKeeper final : public QObject {
public:
    OutsideRingKeeper(QWidget* control, std::function<QPainterPath(const QRectF&)> outline)
        : QObject(control), control_(control), outline_(std::move(outline)) {
        control->installEventFilter(this);
        if (control->hasFocus()) show();
    }

    ~OutsideRingKeeper() override {
        // The ring belongs to an ancestor of the control, which may outlive it.
        if (ring_) ring_->deleteLater();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::FocusIn:
            if (watched == control_) show();
            break;
        case QEvent::FocusOut:
        case QEvent::Hide:
            if (watched == control_) hide();
            break;
        // The control, or a widget between it and the ring's host, moved.
        case QEvent::Move:
        case QEvent::Resize:
            if (ring_ && ring_->isVisible()) place();
            break;
        case QEvent::ParentChange:
            if (watched == control_ && control_->hasFocus()) show();
            break;
        default: break;
        }
        return false;
    }

private:
    void show() {
        hide();
        QWidget* host = ringHost(*control_);
        if (host == nullptr) return;
        if (!ring_) ring_ = new OutsideRing(host, outline_);
        if (ring_->parentWidget() != host) ring_->setParent(host);
        for (QWidget* w = control_->parentWidget(); w && w != host; w = w->parentWidget()) {
            w->installEventFilter(this);
            between_.push_back(w);
        }
        place();
        ring_->raise();
        ring_->show();
    }

    void hide() {
        for (const QPointer<QWidget>& w : between_)
            if (w) w->removeEventFilter(this);
        between_.clear();
        if (ring_) ring_->hide();
    }

    void place() {
        QWidget* host = ring_->parentWidget();
        const QRect control(control_->mapTo(host, QPoint(0, 0)), control_->size());
        ring_->setGeometry(control.adjusted(-outsideMargin, -outsideMargin, outsideMargin, outsideMargin));
    }

    QWidget* control_;
    std::function<QPainterPath(const QRectF&)> outline_;
    QPointer<OutsideRing> ring_;
    // The widgets between the control and the ring's host, whose moves move the control.
    std::vector<QPointer<QWidget>> between_;
};

} // namespace

const AppearanceColor& focusRingColor() {
    static const AppearanceColor color(colorFromHex(0x0A6058), colorFromHex(0x5FE0D3));
    return color;
}

void strokeFocusRing(QPainter& painter, const QPainterPath& outline) {
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(focusRingColor().resolved(), focusRingWidth));
    painter.drawPath(outline);
    painter.restore();
}

QPainterPath ellipseRingAround(const QRectF& rect) {
    const double grow = focusRingGap + focusRingWidth / 2;
    QPainterPath ring;
    ring.addEllipse(rect.adjusted(-grow, -grow, grow, grow));
    return ring;
}

void drawFocusRingOutside(QWidget* control, std::function<QPainterPath(const QRectF& control)> outline) {
    new OutsideRingKeeper(control, std::move(outline));
}

} // namespace bramlo
