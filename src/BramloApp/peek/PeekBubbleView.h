#pragma once

#include "BramloApp/peek/PeekViewModel.h"
#include "BuddyCore/BuddyGeometry.h"
#include "DesignSystem/SpringAnimator.h"
#include "Support/ChangeObservers.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QVariantAnimation;

namespace bramlo {

class BubbleContent;
class SpeechBubble;

// The bubble beside the buddy: the speech bubble with the content the model
// holds, on the side nearest the buddy and level with its face, appearing and
// going as the model's bubbleVisible says (scaling up from 0.86 and fading,
// or only fading under Reduce Motion). It reports the bubble's frame, so the
// panel takes clicks there and nowhere else around it.
class PeekBubbleView : public QWidget {
public:
    PeekBubbleView(PeekViewModel& model, double faceY, QWidget* parent = nullptr);
    ~PeekBubbleView() override;

    // The bubble's frames in this view (empty while no bubble shows).
    std::function<void(std::vector<Rect>)> onHitRegions;

    SpeechBubble* bubble() const { return bubble_; }
    BubbleContent* content() const { return content_; }
    const std::vector<Rect>& hitRegions() const { return regions_; }
    // How far the bubble has come in: 0 gone, 1 shown (passes 1 on the spring).
    double progress() const { return progress_; }
    bool isAnimating() const;
    // Ends a running transition where it is heading.
    void settle();
    // The clock the bubble's spring reads (the steady clock unless set), so
    // a test can step its growth frame by frame.
    void setSpringTimeSource(SpringAnimator::TimeSource now);
    // Presses the content's default button, when it has one; false otherwise.
    bool pressDefaultButton();
    // Puts the keyboard on the content's default button, when it has one.
    void focusDefaultButton();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void place();
    void visibilityChanged();
    void setProgress(double progress);
    void transitionFinished();
    void publish();
    QRect bubbleGeometry() const;

    PeekViewModel& model_;
    double faceY_;
    SpeechBubble* bubble_ = nullptr;
    BubbleContent* content_ = nullptr;
    std::vector<Rect> regions_;
    // End when the view goes, even if the model went first.
    std::vector<ChangeObservers::Observation> observations_;
    double progress_ = 0;
    double target_ = 0;
    QPixmap snapshot_;
    QImage shadow_;
    QRect shadowFor_;
    std::unique_ptr<SpringAnimator> spring_;
    QVariantAnimation* ease_ = nullptr;
};

} // namespace bramlo
