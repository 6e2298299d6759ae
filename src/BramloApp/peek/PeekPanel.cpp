#include "BramloApp/peek/PeekPanel.h"

#include "BramloApp/peek/PeekBubbleView.h"
#include "BramloApp/peek/PeekCharacterView.h"
#include "DesignSystem/DesignSystemAccessibility.h"
#include "Platform/linux/FloatingPanelX11.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QVariantAnimation>
#include <QWindow>

#include <cmath>

namespace bramlo {
namespace {

QRect toQRect(const Rect& r) {
    const int x0 = static_cast<int>(std::floor(r.minX()));
    const int y0 = static_cast<int>(std::floor(r.minY()));
    const int x1 = static_cast<int>(std::ceil(r.maxX()));
    const int y1 = static_cast<int>(std::ceil(r.maxY()));
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect fromQRect(const QRect& r) { return {double(r.x()), double(r.y()), double(r.width()), double(r.height())}; }

// Where announcements come from. Qt's AT-SPI bridge drops QAccessible::Alert,
// so the text reaches a screen reader the way desktop notifications do: as a
// notification that appears (its "showing" state turns on) with the text as
// its name. It paints nothing and takes no clicks.
class Announcer final : public QWidget {
public:
    explicit Announcer(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

    void say(const QString& text) {
        // Hidden first, so that every announcement is a new appearance, even of the same words.
        hide();
        setAccessibleName(text);
        show();
        raise();
    }
};

class AnnouncerAccessible final : public QAccessibleWidget {
public:
    explicit AnnouncerAccessible(QWidget* announcer) : QAccessibleWidget(announcer, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return widget()->accessibleName();
        return QAccessibleWidget::text(t);
    }
};

const QLatin1String announcerName("BramloAnnouncement");

// Found by name: the announcer has no class of its own in Qt's eyes.
QAccessibleInterface* announcerFactory(const QString& className, QObject* object) {
    if (className != QLatin1String("QWidget") || !object || object->objectName() != announcerName) return nullptr;
    return new AnnouncerAccessible(static_cast<QWidget*>(object));
}

} // namespace

PeekPanel::PeekPanel(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("BramloPeekPanel"));
    setWindowTitle(QStringLiteral("Bramlo"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setFocusPolicy(Qt::NoFocus);
    listAsWindow(this);
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(announcerFactory);
        return true;
    }();
    (void)factoryInstalled;
    announcer_ = new Announcer(this);
    announcer_->setObjectName(announcerName);
    announcer_->setGeometry(0, 0, 1, 1);
    winId();
    x11_ = std::make_unique<FloatingPanelX11>(windowHandle());
    x11_->setInputRegion(std::vector<QRect>{});
}

PeekPanel::~PeekPanel() = default;

void PeekPanel::setHandlers(Handlers handlers) { handlers_ = std::move(handlers); }

void PeekPanel::setContent(const PeekLayout& layout, std::shared_ptr<BuddyAnimator> animator, PeekViewModel& model,
                           std::function<void()> onCharacterTap) {
    delete content_;
    content_ = new QWidget(this);
    content_->setGeometry(0, 0, static_cast<int>(layout.panel.width), static_cast<int>(layout.panel.height));
    const Rect& hit = layout.stageHitRect;
    characterView_ = new PeekCharacterView(std::move(animator), BuddyStage::peek(layout.edge),
                                           QRectF(hit.x, hit.y, hit.width, hit.height), std::move(onCharacterTap),
                                           content_);
    characterView_->setGeometry(toQRect(layout.characterFrame));
    bubbleView_ = new PeekBubbleView(model, layout.faceY, content_);
    bubbleView_->onHitRegions = [this](std::vector<Rect> regions) {
        if (handlers_.bubbleRegionsChanged) handlers_.bubbleRegionsChanged(std::move(regions));
    };
    bubbleView_->setGeometry(toQRect(layout.bubbleFrame));
    content_->show();
    resize(content_->size());
}

PeekGeometry::ScreenSnapshot PeekPanel::screens() const {
    PeekGeometry::ScreenSnapshot snapshot;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size(); ++i) {
        snapshot.frames.push_back(fromQRect(screens[i]->geometry()));
        snapshot.availableFrames.push_back(fromQRect(screens[i]->availableGeometry()));
        if (screens[i] == QGuiApplication::primaryScreen()) snapshot.primary = i;
    }
    const QPoint pointer = QCursor::pos();
    snapshot.pointer = Point{double(pointer.x()), double(pointer.y())};
    return snapshot;
}

void PeekPanel::setFrame(const Rect& frame) { setGeometry(toQRect(frame)); }

void PeekPanel::setAcceptsFocus(bool accepts) {
    // On the platform window: QWidget::setWindowFlag would hide the panel.
    windowHandle()->setFlag(Qt::WindowDoesNotAcceptFocus, !accepts);
    setAttribute(Qt::WA_X11DoNotAcceptFocus, !accepts);
}

void PeekPanel::orderFront(bool makeKey) {
    if (makeKey) {
        // Where the keyboard goes back to when the peek is done with it.
        if (!hasKeyboard()) x11_->rememberFocus();
        keyboardGivenBack_ = false;
        setAcceptsFocus(true);
    } else if (!hasKeyboard()) {
        setAcceptsFocus(false);
    }
    if (!isVisible()) {
        x11_->prepareBeforeMap();
        show();
    }
    raise();
    if (makeKey) {
        // After the map, with a timestamp the window manager takes as recent.
        QTimer::singleShot(0, this, [this] {
            x11_->activate();
            activateWindow();
            // A bubble without a field of its own starts the keyboard on its first button.
            if (!focusWidget() && bubbleView_) bubbleView_->focusDefaultButton();
        });
    }
}

void PeekPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    QTimer::singleShot(0, this, [this] { x11_->applyAfterMap(); });
}

void PeekPanel::fadeIn(double fromOpacity, double seconds) {
    if (fade_) {
        fade_->stop();
        fade_->deleteLater();
        fade_ = nullptr;
    }
    if (seconds <= 0 || fromOpacity >= 1) {
        setWindowOpacity(1);
        return;
    }
    setWindowOpacity(fromOpacity);
    fade_ = new QVariantAnimation(this);
    fade_->setStartValue(fromOpacity);
    fade_->setEndValue(1.0);
    fade_->setDuration(static_cast<int>(seconds * 1000));
    QObject::connect(fade_, &QVariantAnimation::valueChanged, this,
                     [this](const QVariant& value) { setWindowOpacity(value.toDouble()); });
    fade_->start();
}

void PeekPanel::setInputRegion(const std::optional<std::vector<Rect>>& rects) {
    std::optional<std::vector<QRect>> region;
    if (rects) {
        region.emplace();
        for (const Rect& r : *rects) region->push_back(toQRect(r));
    }
    if (region == inputRegion_) return;
    inputRegion_ = region;
    x11_->setInputRegion(region);
}

void PeekPanel::announce(const std::string& text) {
    lastAnnouncement_ = QString::fromStdString(text);
    static_cast<Announcer*>(announcer_)->say(lastAnnouncement_);
    // Still raised as an alert, for bridges that forward it.
    QAccessibleEvent alert(announcer_, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void PeekPanel::giveKeyboardBack() {
    if (!hasKeyboard()) return;
    // The next hand-over starts on the first button again.
    if (QWidget* focused = focusWidget()) focused->clearFocus();
    x11_->giveFocusBack();
    keyboardGivenBack_ = true;
    setAcceptsFocus(false);
    reportKeyboard();
}

void PeekPanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) reportKeyboard();
}

void PeekPanel::reportKeyboard() {
    const bool has = hasKeyboard();
    if (has == reportedKeyboard_) return;
    reportedKeyboard_ = has;
    if (handlers_.keyboardChanged) handlers_.keyboardChanged(has);
}

// The window of `popup` when it is not one of the peek's own (its Snooze menu).
QWindow* PeekPanel::openedFromElsewhere(QWidget* popup) const {
    for (QWidget* w = popup; w != nullptr; w = w->parentWidget())
        if (w == this) return nullptr;
    return popup ? popup->windowHandle() : nullptr;
}

void PeekPanel::orderOut() {
    if (fade_) fade_->stop();
    if (isActiveWindow()) {
        if (QWidget* focused = focusWidget()) focused->clearFocus();
    }
    // Before the unmap, so that the keyboard goes back to the window that had
    // it rather than wherever the window manager, or X without one, lets it fall.
    // A pop-up of the program opened meanwhile (the menu panel, by Open) takes
    // it on instead: with the keyboard gone to another program, Qt would
    // close that pop-up. A window manager leaves the keyboard with the peek
    // when the pop-up opens, since it manages no pop-ups.
    x11_->giveFocusBack(openedFromElsewhere(QApplication::activePopupWidget()));
    keyboardGivenBack_ = false;
    setAcceptsFocus(false);
    hide();
    reportedKeyboard_ = false;
    delete content_;
    content_ = nullptr;
    characterView_ = nullptr;
    bubbleView_ = nullptr;
}

void PeekPanel::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    if (handlers_.pointerEntered) handlers_.pointerEntered();
}

void PeekPanel::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (handlers_.pointerLeft) handlers_.pointerLeft();
}

void PeekPanel::keyPressEvent(QKeyEvent* event) {
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (isReturn && bubbleView_ && bubbleView_->pressDefaultButton()) {
        event->accept();
        return;
    }
    // Only keys that reached no field: a line edit hands Return and Escape on
    // to its parents after acting on them itself. Escape also from a button
    // (the quick-add field keeps its own), so that it always leaves the peek.
    const std::optional<Keystroke> key = keystroke(*event);
    const bool forUs = key && (!focusWidget() || key->kind == Keystroke::Kind::cancel);
    if (forUs && handlers_.keystroke) {
        handlers_.keystroke(*key);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

std::optional<PeekWindow::Keystroke> PeekPanel::keystroke(const QKeyEvent& event) {
    using Kind = Keystroke::Kind;
    switch (event.key()) {
    case Qt::Key_Backspace: return Keystroke{Kind::erase, {}};
    case Qt::Key_Return:
    case Qt::Key_Enter: return Keystroke{Kind::submit, {}};
    case Qt::Key_Escape: return Keystroke{Kind::cancel, {}};
    default: break;
    }
    // Text keys only, not shortcuts: what a line edit would insert.
    const QString text = event.text();
    if (text.isEmpty() || (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) return std::nullopt;
    for (const char32_t c : text.toUcs4()) {
        if (!QChar::isPrint(c)) return std::nullopt;
    }
    return Keystroke{Kind::text, text.toStdString()};
}

QtPeekTimer::QtPeekTimer() : timer_(std::make_unique<QTimer>()) {
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::CoarseTimer);
    QObject::connect(timer_.get(), &QTimer::timeout, [this] {
        auto fire = std::move(fire_);
        fire_ = nullptr;
        if (fire) fire();
    });
}

QtPeekTimer::~QtPeekTimer() = default;

void QtPeekTimer::start(double seconds, std::function<void()> fire) {
    fire_ = std::move(fire);
    timer_->start(static_cast<int>(std::lround(seconds * 1000)));
}

bool QtPeekTimer::isActive() const { return timer_->isActive(); }

void QtPeekTimer::cancel() {
    timer_->stop();
    fire_ = nullptr;
}

} // namespace bramlo
