#include "DesignSystem/SpringFade.h"

#include "DesignSystem/SpringAnimator.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace bramlo::SpringFade {
namespace {

// The animator of a fade this module started on `widget`, if one is on it.
SpringAnimator* runningFade(QWidget* widget) {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    return effect ? effect->findChild<SpringAnimator*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

void fadeIn(QWidget* widget, Spring spring) {
    SpringAnimator* fade = runningFade(widget);
    if (!fade) {
        auto* effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
        // The effect owns the animator, and they go together.
        fade = new SpringAnimator(
            spring, [effect](double v) { effect->setOpacity(std::clamp(v, 0.0, 1.0)); }, effect);
        // Queued: removing the effect deletes the animator, which must not
        // happen inside its own signal; and it may have started over since.
        QObject::connect(
            fade, &SpringAnimator::settled, widget,
            [widget, guarded = QPointer<SpringAnimator>(fade)] {
                if (guarded && !guarded->isAnimating() && runningFade(widget) == guarded)
                    widget->setGraphicsEffect(nullptr);
            },
            Qt::QueuedConnection);
    }
    fade->setSpring(spring);
    fade->jumpTo(0);
    fade->animateTo(1);
}

} // namespace bramlo::SpringFade
