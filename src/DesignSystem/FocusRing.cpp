#include "DesignSystem/FocusRing.h"

#include "DesignSystem/BramloTheme.h"
#include "DesignSystem/ContinuousCorners.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QFocusEvent>
#include <QFocusFrame>
#include <QPainter>
#include <QPen>
#include <QPointer>

#include <vector>

namespace bramlo {
namespace {

// The pixels a ring stroked along `ring` covers, its antialiased edge included.
QRect ringExtent(const QPainterPath& ring) {
    const double reach = focusRingWidth / 2 + 1;
    return ring.boundingRect().adjusted(-reach, -reach, reach, reach).toAlignedRect();
}

// A focus frame only for the exclusion every accessibility bridge gives those:
// it sits among the control's ancestors' children without showing up as one.
class OutsideRing final : public QFocusFrame {
public:
    explicit OutsideRing(QWidget* host) : QFocusFrame(host) { setAttribute(Qt::WA_NoSystemBackground); }

    // The ring's path in this widget's coordinates.
    void setPath(const QPainterPath& path) {
        path_ = path;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        strokeFocusRing(painter, path_);
    }

private:
    QPainterPath path_;
};

// The control's rectangle in `host`'s coordinates.
QRectF controlIn(const QWidget& control, const QWidget& host) {
    return QRectF(QRect(control.mapTo(&host, QPoint(0, 0)), control.size()));
}

// The widget that draws the ring: the control's parent when the ring fits inside
// it, else the nearest ancestor it fits in; a window or a scrolled list's
// viewport ends the search, since what they cut off is cut off anyway.
QWidget* ringHost(const QWidget& control, const std::function<QPainterPath(const QRectF&)>& outline) {
    QWidget* host = control.parentWidget();
    while (host != nullptr) {
        const bool fits = host->rect().contains(ringExtent(outline(controlIn(control, *host))));
        const auto* scrolled = qobject_cast<const QAbstractScrollArea*>(host->parentWidget());
        const bool lastStop = host->isWindow() || (scrolled != nullptr && scrolled->viewport() == host);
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
            if (watched != control_) break;
            // A click shows where the pointer is already; the keyboard's way there has no such mark.
            // The window coming back gives the keyboard back as it was.
            if (const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                reason != Qt::ActiveWindowFocusReason)
                byPointer_ = reason == Qt::MouseFocusReason;
            if (!byPointer_) show();
            break;
        case QEvent::KeyPress:
            if (watched == control_ && byPointer_ && control_->hasFocus()) {
                byPointer_ = false;
                show();
            }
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
            if (watched == control_ && control_->hasFocus() && !byPointer_) show();
            break;
        default: break;
        }
        return false;
    }

private:
    void show() {
        hide();
        QWidget* host = ringHost(*control_, outline_);
        if (host == nullptr) return;
        if (!ring_) ring_ = new OutsideRing(host);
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
        const QPainterPath path = outline_(controlIn(*control_, *ring_->parentWidget()));
        const QRect extent = ringExtent(path);
        ring_->setGeometry(extent);
        ring_->setPath(path.translated(-QPointF(extent.topLeft())));
    }

    QWidget* control_;
    std::function<QPainterPath(const QRectF&)> outline_;
    QPointer<OutsideRing> ring_;
    // Whether the control has the keyboard from a click, and no key since.
    bool byPointer_ = false;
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

QPainterPath roundedRingAround(const QRectF& rect, double radius) {
    const QRectF around = rect.adjusted(-focusRingReach, -focusRingReach, focusRingReach, focusRingReach);
    return continuousRoundedBorder(around, radius + focusRingReach, focusRingWidth);
}

void drawFocusRingOutside(QWidget* control, std::function<QPainterPath(const QRectF& control)> outline) {
    new OutsideRingKeeper(control, std::move(outline));
}

} // namespace bramlo
