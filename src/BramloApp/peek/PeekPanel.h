#pragma once

#include "BramloApp/peek/PeekViewModel.h"
#include "BramloApp/peek/PeekWindow.h"

#include <QWidget>

#include <memory>
#include <optional>

class QKeyEvent;
class QVariantAnimation;

namespace bramlo {

class FloatingPanelX11;
class PeekBubbleView;
class PeekCharacterView;

// The peek's floating window: frameless, translucent, above other windows, on
// every desktop, out of taskbars and pagers, and shown without taking the
// keyboard unless the controller asks for it. It hosts the buddy and the
// bubble side by side and lets clicks through outside its input region.
class PeekPanel final : public QWidget, public PeekWindow {
public:
    explicit PeekPanel(QWidget* parent = nullptr);
    ~PeekPanel() override;

    void setHandlers(Handlers handlers) override;
    bool hasContent() const override { return content_ != nullptr; }
    void setContent(const PeekLayout& layout, std::shared_ptr<BuddyAnimator> animator, PeekViewModel& model,
                    std::function<void()> onCharacterTap) override;
    PeekGeometry::ScreenSnapshot screens() const override;
    void setFrame(const Rect& frame) override;
    void orderFront(bool makeKey) override;
    bool hasKeyboard() const override { return isActiveWindow() && !keyboardGivenBack_; }
    void giveKeyboardBack() override;
    void fadeIn(double fromOpacity, double seconds) override;
    void setInputRegion(const std::optional<std::vector<Rect>>& rects) override;
    void announce(const std::string& text) override;
    void orderOut() override;

    PeekCharacterView* characterView() const { return characterView_; }
    PeekBubbleView* bubbleView() const { return bubbleView_; }
    // The input region as last set, in logical pixels; none is the whole window.
    const std::optional<std::vector<QRect>>& inputRegion() const { return inputRegion_; }
    // The text of the latest announcement.
    const QString& lastAnnouncement() const { return lastAnnouncement_; }

    // What a key pressed on the panel itself (no field has the keyboard)
    // means to the controller: none for keys a line edit wouldn't take.
    static std::optional<Keystroke> keystroke(const QKeyEvent& event);

protected:
    void showEvent(QShowEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void reportKeyboard();
    void setAcceptsFocus(bool accepts);
    QWindow* openedFromElsewhere(QWidget* popup) const;

    Handlers handlers_;
    std::unique_ptr<FloatingPanelX11> x11_;
    QWidget* content_ = nullptr;
    PeekCharacterView* characterView_ = nullptr;
    PeekBubbleView* bubbleView_ = nullptr;
    QWidget* announcer_ = nullptr;
    QVariantAnimation* fade_ = nullptr;
    std::optional<std::vector<QRect>> inputRegion_ = std::vector<QRect>{};
    QString lastAnnouncement_;
    // Qt learns that the window lost the keyboard only a moment after the
    // X server moved it; a hot key pressed meanwhile must find it given back.
    bool keyboardGivenBack_ = false;
    // What the controller was told last.
    bool reportedKeyboard_ = false;
};

// The controller's timer on the Qt event loop.
class QtPeekTimer final : public PeekTimer {
public:
    QtPeekTimer();
    ~QtPeekTimer() override;
    void start(double seconds, std::function<void()> fire) override;
    void cancel() override;
    // Whether a shot is pending.
    bool isActive() const;

private:
    std::unique_ptr<class QTimer> timer_;
    std::function<void()> fire_;
};

} // namespace bramlo
