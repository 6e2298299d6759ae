/*
 * Shows the speech bubble beside the buddy and animates it in and out. It watches the view model:
 * a content or edge change rebuilds the bubble around a new content widget, a visibility change
 * starts a spring or a short ease, and quick add and welcome changes refresh the live content.
 * While animating, the real bubble is hidden and paintEvent draws a scaled, fading still of it
 * over a cached soft shadow; transitionFinished swaps the live widget back in. Hit regions go to
 * onHitRegions whenever the bubble's frame or visibility changes.
 */
#include "BramloApp/peek/PeekBubbleView.h"

#include "AppCore/Log.h"
#include "BramloApp/peek/BubbleContents.h"
#include "BramloApp/peek/PeekLayout.h"
#include "BramloApp/peek/SpeechBubble.h"
#include "DesignSystem/Appearance.h"
#include "DesignSystem/BramloTheme.h"
#include "DesignSystem/ContinuousCorners.h"
#include "DesignSystem/RetireLater.h"
#include "DesignSystem/SoftShadow.h"
#include "DesignSystem/SpringAnimator.h"
#include "Support/Date.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace bramlo {
namespace {

constexpr double startScale = 0.86;
constexpr double shadowRadius = 18;
constexpr double shadowOffsetY = 8;
constexpr double shadowOpacity = 0.18;
constexpr int easeMilliseconds = 150;

// A still of the bubble for its scale-and-fade. Drawn as a child, not as a
// window: QWidget::grab() paints the window background first, an opaque,
// square box around the rounded glass that would hide the dots.
QPixmap still(QWidget& bubble) {
    // Rendered without the window background into a transparent pixmap at the device pixel ratio,
    // so the still stays sharp with see-through corners.
    const double ratio = bubble.devicePixelRatioF();
    QPixmap pixmap(bubble.size() * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    bubble.render(&pixmap, QPoint(), QRegion(), QWidget::DrawChildren);
    return pixmap;
}

} // namespace

PeekBubbleView::PeekBubbleView(PeekViewModel& model, double faceY, QWidget* parent)
    : QWidget(parent), model_(model), faceY_(faceY) {
    setAttribute(Qt::WA_TranslucentBackground);
    // The spring drives progress between 0, hidden, and 1, shown; when it settles,
    // transitionFinished commits the end state.
    spring_ = std::make_unique<SpringAnimator>(BramloTheme::Motion::bouncy, [this](double v) { setProgress(v); });
    QObject::connect(spring_.get(), &SpringAnimator::settled, this, [this] { transitionFinished(); });

    auto watch = [this](const auto& value, std::function<void()> action) {
        observations_.push_back(value.watch(std::move(action)));
    };
    watch(model_.content(), [this] { rebuild(); });
    watch(model_.edge(), [this] { rebuild(); });
    watch(model_.bubbleVisible(), [this] { visibilityChanged(); });
    // New preview chips can change the content's height, so the bubble is placed again as well.
    watch(model_.quickAddText(), [this] {
        if (auto* quickAdd = dynamic_cast<QuickAddBubbleContent*>(content_)) quickAdd->refresh();
        place();
    });
    watch(model_.startAtLogin(), [this] {
        if (auto* welcome = dynamic_cast<WelcomeBubbleContent*>(content_)) welcome->refresh();
    });
    rebuild();
    // The first state is set without animation, shown or hidden at once as the model says.
    progress_ = target_ = *model_.bubbleVisible() ? 1 : 0;
    bubble_->setVisible(progress_ == 1);
    publish();
}

PeekBubbleView::~PeekBubbleView() = default;

void PeekBubbleView::rebuild() {
    // The new bubble keeps the old one's visibility, so content replaced mid-animation stays
    // hidden while the still is drawn.
    const bool wasVisible = bubble_ && bubble_->isVisible();
    // New content mostly comes from an answer given inside the old one (a
    // Snooze menu's item, Done): Qt is still in that widget's handler.
    retireLater(bubble_);
    bubble_ = nullptr;
    content_ = nullptr;
    // The callbacks capture the model's address, not this view, and read the model's state when
    // they run.
    PeekViewModel* model = &model_;
    const PeekContent& content = *model_.content();
    // Wraps a model callback by reference: a click runs whatever the model holds at that moment,
    // and nothing when it is unset.
    auto callback = [](const std::function<void()>& f) {
        return [&f] {
            if (f) f();
        };
    };

    if (const auto* due = content.as<PeekContent::ReminderDue>()) {
        content_ = new ReminderBubbleContent(
            due->reminder, due->line, due->more, Date::now(), callback(model->onDone),
            [model](SnoozeOption option) {
                if (model->onSnooze) model->onSnooze(option);
            },
            callback(model->onOpen));
    } else if (content.as<PeekContent::Summary>() || content.as<PeekContent::Missed>()) {
        // Summary and Missed are both offered as a "Show me" or "Later" choice over their own
        // line.
        const std::string& line = content.as<PeekContent::Summary>() ? content.as<PeekContent::Summary>()->line
                                                                     : content.as<PeekContent::Missed>()->line;
        content_ = new ChoiceBubbleContent(line, QStringLiteral("Show me"), QStringLiteral("Later"),
                                           callback(model->onShowMe), callback(model->onLater));
    } else if (const auto* welcome = content.as<PeekContent::Welcome>()) {
        content_ = new WelcomeBubbleContent(
            welcome->line, model->quickAddRoute, [model] { return *model->startAtLogin(); },
            [model](bool on) { model->setStartAtLogin(on); },
            [model] {
                if (model->onWelcomeContinue) model->onWelcomeContinue(*model->startAtLogin());
            });
    } else if (const auto* quickAdd = content.as<PeekContent::QuickAdd>()) {
        content_ = new QuickAddBubbleContent(
            quickAdd->prompt, [model] { return *model->quickAddText(); },
            [model](const std::string& text) { model->setQuickAddText(std::string(text)); },
            [model](const std::string& text) -> std::optional<QuickAddResult> {
                if (!model->preview) return std::nullopt;
                return model->preview(text);
            },
            [model] {
                if (model->onQuickAddSubmit) model->onQuickAddSubmit(*model->quickAddText());
            },
            callback(model->onCancel));
    } else {
        content_ = new MessageBubbleContent(content.as<PeekContent::Message>()->text);
    }
    // On the left edge the bubble points to its leading side, on any other edge to its trailing
    // side.
    const auto pointsTo = *model_.edge() == PeekEdge::left ? SpeechBubble::PointsTo::leading
                                                           : SpeechBubble::PointsTo::trailing;
    bubble_ = new SpeechBubble(pointsTo, content_, this);
    bubble_->setVisible(wasVisible);
    place();
}

QRect PeekBubbleView::bubbleGeometry() const {
    const QSize size = bubble_->sizeHint();
    const double top = PeekGeometry::bubbleTop(*model_.edge(), height(), size.height(), faceY_);
    // On the right edge the bubble sits flush right; room is clamped at 0, so a bubble wider than
    // the view starts at x = 0.
    const int room = std::max(0, width() - size.width());
    const int x = *model_.edge() == PeekEdge::left ? 0 : room;
    return {x, static_cast<int>(std::round(top)), size.width(), size.height()};
}

void PeekBubbleView::place() {
    if (!bubble_) return;
    bubble_->setGeometry(bubbleGeometry());
    publish();
    update();
}

void PeekBubbleView::resizeEvent(QResizeEvent*) { place(); }

bool PeekBubbleView::event(QEvent* event) {
    // The bubble changed its height: place it again about the buddy's face.
    if (event->type() == QEvent::LayoutRequest && bubble_ && bubble_->geometry() != bubbleGeometry()) place();
    return QWidget::event(event);
}

void PeekBubbleView::visibilityChanged() {
    const bool visible = *model_.bubbleVisible();
    target_ = visible ? 1 : 0;
    // The spring starts from wherever progress is now: reversing at 0.4 runs back from 0.4 instead
    // of jumping.
    spring_->jumpTo(progress_);
    if (ease_) {
        ease_->stop();
        ease_->deleteLater();
        ease_ = nullptr;
    }
    // Hit regions follow the model at once: a hide drops the region before the fade, a show adds
    // it while the still is growing.
    publish();
    const BubbleAnimation animation = model_.bubbleAnimation();
    if (animation == BubbleAnimation::none) {
        setProgress(target_);
        transitionFinished();
        return;
    }
    // Shown just long enough to render a still, then hidden, so its live buttons take no clicks
    // until transitionFinished.
    bubble_->setVisible(true);
    snapshot_ = still(*bubble_);
    bubble_->setVisible(false);
    if (animation == BubbleAnimation::bouncy && !Appearance::shared().reduceMotion()) {
        spring_->animateTo(target_);
        return;
    }
    ease_ = new QVariantAnimation(this);
    ease_->setStartValue(progress_);
    ease_->setEndValue(target_);
    ease_->setDuration(easeMilliseconds);
    // Bouncy under reduce motion falls through to this 150 ms ease; easeIn uses InQuad, every
    // other animation that gets here OutQuad.
    ease_->setEasingCurve(animation == BubbleAnimation::easeIn ? QEasingCurve::InQuad : QEasingCurve::OutQuad);
    QObject::connect(ease_, &QVariantAnimation::valueChanged, this,
                     [this](const QVariant& v) { setProgress(v.toDouble()); });
    QObject::connect(ease_, &QVariantAnimation::finished, this, [this] { transitionFinished(); });
    ease_->start();
}

void PeekBubbleView::setProgress(double progress) {
    progress_ = progress;
    update();
}

void PeekBubbleView::transitionFinished() {
    progress_ = target_;
    snapshot_ = QPixmap();
    // The live bubble returns only when fully shown; after a hide nothing is drawn, since
    // paintEvent skips progress 0.
    bubble_->setVisible(target_ == 1);
    update();
    // Until now a still of the bubble was drawn, growing: nothing in it took a
    // click. Someone reading the log of a lost click can tell when it could.
    if (target_ == 1) Log::peek().info("Bubble out; its buttons take clicks");
}

bool PeekBubbleView::isAnimating() const {
    return spring_->isAnimating() || (ease_ && ease_->state() == QAbstractAnimation::Running);
}

void PeekBubbleView::setSpringTimeSource(SpringAnimator::TimeSource now) { spring_->setTimeSource(std::move(now)); }

void PeekBubbleView::settle() {
    if (!isAnimating()) return;
    spring_->jumpTo(target_);
    if (ease_) ease_->stop();
    transitionFinished();
}

void PeekBubbleView::publish() {
    std::vector<Rect> regions;
    if (*model_.bubbleVisible() && bubble_) {
        const QRect frame = bubbleGeometry();
        regions.push_back({double(frame.x()), double(frame.y()), double(frame.width()), double(frame.height())});
    }
    // The callback fires only on a change: at most one rectangle, in this view's coordinates,
    // while the model says the bubble is visible.
    if (regions == regions_) return;
    regions_ = regions;
    if (onHitRegions) onHitRegions(regions_);
}

bool PeekBubbleView::pressDefaultButton() {
    // Returns false when nothing was pressed: no content, a hidden bubble, or content with no
    // default button, such as quick add or a message.
    if (!content_ || !*model_.bubbleVisible()) return false;
    QAbstractButton* button = content_->defaultButton();
    if (!button) return false;
    button->click();
    return true;
}

void PeekBubbleView::focusDefaultButton() {
    if (!content_) return;
    if (QAbstractButton* button = content_->defaultButton()) button->setFocus(Qt::TabFocusReason);
}

void PeekBubbleView::paintEvent(QPaintEvent*) {
    if (!bubble_ || progress_ <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect frame = bubble_->geometry();
    const bool scaling = !Appearance::shared().reduceMotion() && !snapshot_.isNull();
    // Scales from 0.86 to 1 with progress, so 0.5 gives 0.93; with reduce motion or no still it
    // only fades.
    const double scale = scaling ? startScale + (1 - startScale) * progress_ : 1;
    // The scale pivots on the middle of the bubble's side on the model's edge; right() + 1 because
    // QRect::right is inclusive.
    const QPointF anchor = *model_.edge() == PeekEdge::left ? QPointF(frame.left(), frame.center().y())
                                                            : QPointF(frame.right() + 1, frame.center().y());
    painter.translate(anchor);
    painter.scale(scale, scale);
    painter.translate(-anchor);
    // Opacity is clamped to [0, 1], since progress from the spring may pass its ends.
    painter.setOpacity(std::clamp(progress_, 0.0, 1.0));

    // The card's shadow, left out under the glass so it never clouds it.
    const QRect card = bubble_->cardRect().translated(frame.topLeft());
    // The shadow image is made again only when the card's size changes, not when it merely moves.
    if (shadowFor_.size() != card.size() || shadow_.isNull()) {
        shadow_ = softShadow(continuousRoundedRect(QRectF(QPointF(0, 0), card.size()), BramloTheme::Radius::bubble),
                             QColor::fromRgbF(0, 0, 0, shadowOpacity), shadowRadius, devicePixelRatioF());
        shadowFor_ = card;
    }
    const double padding = softShadowPadding(shadowRadius);
    QPainterPath outside;
    // Everything outside the card's rounded shape, grown 100 px on each side so the whole shadow
    // image lies inside the clip.
    outside.addRect(QRectF(rect()).adjusted(-100, -100, 100, 100));
    outside = outside.subtracted(continuousRoundedRect(QRectF(card), BramloTheme::Radius::bubble));
    painter.save();
    painter.setClipPath(outside);
    // Offset by the blur padding so the blur surrounds the card, then 8 px down.
    painter.drawImage(QPointF(card.x() - padding, card.y() - padding + shadowOffsetY), shadow_);
    painter.restore();

    // The still is drawn only during a transition; once settled, the live child bubble paints
    // itself over the shadow.
    if (!snapshot_.isNull()) painter.drawPixmap(frame.topLeft(), snapshot_);
}

} // namespace bramlo
