// The peek on a real X server under openbox with a compositor: the window where
// it belongs on each edge, clicks passing through outside the buddy and the
// bubble, the buddy waving at the pointer, and quick add typed with xdotool.
// Screenshots of each peek go to the build's output folder, and over the
// committed ones with BRAMLO_UPDATE_SCREENSHOTS=1.
#include "BramloApp/peek/BubbleContents.h"
#include "BramloApp/peek/PeekBubbleView.h"
#include "BramloApp/peek/PeekCharacterView.h"
#include "BramloApp/peek/PeekPanel.h"
#include "BramloApp/peek/PeekPanelController.h"
#include "BramloApp/peek/SpeechBubble.h"
#include "BuddyCore/BuddyArtwork.h"
#include "BuddyCore/qt/QtArtworkDecoder.h"
#include "BuddyCore/qt/QtFrameClock.h"
#include "TestSupport/Reminders.h"
#include "TestSupport/TemporaryFolder.h"
#include "TestSupport/TimeScale.h"
#include "characters/BuddyRoster/BuddyRoster.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>

namespace bramlo {
namespace {

template <typename Predicate>
bool waitUntil(Predicate done, int timeoutMs = 8000) {
    QDeadlineTimer deadline(testing::scaledTimeout(timeoutMs));
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void spin(int ms) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

int run(const std::string& command) { return std::system(command.c_str()); }

std::string at(QPoint p) { return std::to_string(p.x()) + " " + std::to_string(p.y()); }

// A window behind the peek that counts the clicks reaching it, painted in a
// soft desktop-like gradient so that the screenshots show the glass as a
// person would see it.
class Backdrop final : public QWidget {
public:
    int clicks = 0;
    Backdrop() {
        setWindowTitle(QStringLiteral("Backdrop"));
        setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    }

protected:
    void mousePressEvent(QMouseEvent*) override { ++clicks; }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, width(), height());
        gradient.setColorAt(0, QColor(0x9ec5e8));
        gradient.setColorAt(0.6, QColor(0xc9b8e8));
        gradient.setColorAt(1, QColor(0xf2c4a8));
        painter.fillRect(rect(), gradient);
    }
};

class PeekDesktopTest : public ::testing::Test {
protected:
    PeekDesktopTest() {
        installQtArtworkDecoder();
        BuddyArtwork::setSearchDirectories({});
        backdrop.show();
        waitUntil([&] { return backdrop.isVisible() && backdrop.windowHandle()->isExposed(); });
        PeekPanelController::Environment environment{
            [] { return std::make_unique<QtFrameClock>(); },
            [] { return Date::now(); },
            [](Date) { return 14; },
            [](std::uint64_t bound) { return std::uint64_t(3) % bound; },
        };
        controller = std::make_unique<PeekPanelController>(registry.resolve("dav"), settings, false, panel, timer,
                                                           std::move(environment));
    }

    PeekViewModel& model() { return controller->model(); }

    // The buddy rests and the bubble has settled.
    bool settled() {
        return waitUntil([&] {
            return controller->animator()->state() == BuddyState::idle && panel.bubbleView() &&
                   *model().bubbleVisible() && !panel.bubbleView()->isAnimating() && panel.isVisible();
        });
    }

    QImage screenshot(const QString& name) {
        spin(300);
        const QRect frame = panel.frameGeometry();
        const QString file = QDir(QStringLiteral(BRAMLO_PEEK_OUTPUT_DIR)).filePath(name + ".png");
        QDir().mkpath(QStringLiteral(BRAMLO_PEEK_OUTPUT_DIR));
        const std::string command = "import -window root -crop " + std::to_string(frame.width() + 40) + "x" +
                                    std::to_string(frame.height() + 40) + "+" + std::to_string(frame.x() - 20) + "+" +
                                    std::to_string(frame.y() - 20) + " +repage '" + file.toStdString() + "'";
        EXPECT_EQ(run(command), 0) << command;
        if (qEnvironmentVariableIsSet("BRAMLO_UPDATE_SCREENSHOTS")) {
            const QString committed = QDir(QStringLiteral(BRAMLO_PEEK_SCREENSHOT_DIR)).filePath(name + ".png");
            QFile::remove(committed);
            QFile::copy(file, committed);
        }
        return QImage(file);
    }

    void saveScreenshot(const QImage& image, const QString& name) {
        const QString file = QDir(QStringLiteral(BRAMLO_PEEK_OUTPUT_DIR)).filePath(name + ".png");
        QDir().mkpath(QStringLiteral(BRAMLO_PEEK_OUTPUT_DIR));
        EXPECT_TRUE(image.save(file)) << file.toStdString();
        if (qEnvironmentVariableIsSet("BRAMLO_UPDATE_SCREENSHOTS")) {
            const QString committed = QDir(QStringLiteral(BRAMLO_PEEK_SCREENSHOT_DIR)).filePath(name + ".png");
            QFile::remove(committed);
            QFile::copy(file, committed);
        }
    }

    QPoint global(QWidget* widget, QPoint local) { return widget->mapToGlobal(local); }

    Reminder reminder() {
        Reminder r = testing::reminderAt(Date::now() - 420, "UTC", RepeatRule::weekdays, "Stand-up with the team");
        r.note = "Room 4B, bring the sprint notes";
        return r;
    }

    testing::TemporaryFolder folder;
    AppSettings settings{std::make_shared<SettingsStore>(folder.path() / "settings.json")};
    BuddyRegistry registry = BuddyRoster::registry();
    Backdrop backdrop;
    PeekPanel panel;
    QtPeekTimer timer;
    std::unique_ptr<PeekPanelController> controller;
};

TEST_F(PeekDesktopTest, AReminderPeeksFromEachEdgeWhereExpectedAndClicksPassAroundIt) {
    int done = 0;
    model().onDone = [&] { ++done; };
    for (const PeekEdge edge : allCases<PeekEdge>) {
        SCOPED_TRACE(std::string(rawValue(edge)));
        settings.setPeekEdge(edge);
        run("xdotool mousemove 5 5");
        controller->showReminder(reminder(), edge == PeekEdge::bottom ? 0 : 2);
        ASSERT_TRUE(settled());

        const PeekLayout layout = PeekLayout::make(*controller->character(), edge, *settings.personality());
        const Rect expected = PeekGeometry::panelFrame(edge, panel.screens(), layout.panel);
        ASSERT_TRUE(waitUntil([&] {
            return panel.geometry() ==
                   QRect(int(expected.x), int(expected.y), int(expected.width), int(expected.height));
        })) << "at "
            << panel.geometry().x() << "," << panel.geometry().y();
        screenshot(QStringLiteral("reminder-%1").arg(QString::fromUtf8(rawValue(edge).data())));

        // Outside the buddy and the bubble, but inside the window: the click goes through.
        const QPoint corner = global(&panel, edge == PeekEdge::left ? QPoint(panel.width() - 3, panel.height() - 3)
                                                                    : QPoint(3, panel.height() - 3));
        const int before = backdrop.clicks;
        ASSERT_EQ(run("xdotool mousemove " + at(corner) + " click 1"), 0);
        EXPECT_TRUE(waitUntil([&] { return backdrop.clicks == before + 1; })) << "the click did not pass through";

        // On Done: the bubble takes it.
        QAbstractButton* doneButton = panel.bubbleView()->content()->defaultButton();
        ASSERT_NE(doneButton, nullptr);
        const QPoint onDone = global(doneButton, doneButton->rect().center());
        ASSERT_EQ(run("xdotool mousemove " + at(onDone) + " click 1"), 0);
        EXPECT_TRUE(waitUntil([&] { return done == 1; }));
        EXPECT_EQ(backdrop.clicks, before + 1);
        done = 0;

        controller->dismiss();
        ASSERT_TRUE(waitUntil([&] { return !controller->isBusy(); }));
        EXPECT_FALSE(panel.isVisible());
    }
}

TEST_F(PeekDesktopTest, APeekAppearingUnderARestingPointerTakesItsClick) {
    int done = 0;
    model().onDone = [&] { ++done; };
    run("xdotool mousemove 5 5");
    controller->showReminder(reminder(), 0);
    ASSERT_TRUE(settled());
    QAbstractButton* doneButton = panel.bubbleView()->content()->defaultButton();
    ASSERT_NE(doneButton, nullptr);
    const QPoint onDone = global(doneButton, doneButton->rect().center());
    controller->dismiss();
    ASSERT_TRUE(waitUntil([&] { return !controller->isBusy(); }));

    // The pointer waits where Done will be and never moves again.
    ASSERT_EQ(run("xdotool mousemove " + at(onDone)), 0);
    spin(300);
    const int before = backdrop.clicks;
    controller->showReminder(reminder(), 0);
    ASSERT_TRUE(settled());
    ASSERT_EQ(run("xdotool click 1"), 0);
    EXPECT_TRUE(waitUntil([&] { return done == 1; }));
    EXPECT_EQ(backdrop.clicks, before);
    // Left showing: the controller goes before the panel and takes the views
    // that watch its model down with it.
}

TEST_F(PeekDesktopTest, ThePointerArrivingMakesTheRestingBuddyWaveOnce) {
    run("xdotool mousemove 5 5");
    controller->showSummary(VoiceContext::launchSummary(3, 1));
    ASSERT_TRUE(settled());
    screenshot(QStringLiteral("summary-right"));
    int waves = 0;
    controller->animator()->onTransition = [&,
                                            previous = controller->animator()->onTransition](const BuddyTransition& t) {
        if (t.to == BuddyState::wave) ++waves;
        previous(t);
    };
    QWidget* body = panel.characterView()->hitArea();
    ASSERT_EQ(run("xdotool mousemove " + at(global(body, body->rect().center())) + " sleep 0.1 mousemove_relative 5 5"),
              0);
    EXPECT_TRUE(waitUntil([&] { return waves == 1; }));
    EXPECT_TRUE(waitUntil([&] { return controller->animator()->state() == BuddyState::idle; }));
    spin(300);
    EXPECT_EQ(waves, 1) << "one wave per entry";
    controller->dismiss();
    waitUntil([&] { return !controller->isBusy(); });
}

TEST_F(PeekDesktopTest, QuickAddTakesTheKeyboardPreviewsAndSubmitsOrCancels) {
    model().preview = [](std::string_view text) -> std::optional<QuickAddResult> {
        if (text.empty()) return std::nullopt;
        if (text.find("5pm") != std::string_view::npos)
            return QuickAddResult::reminder({"call bank", std::nullopt, Date::now() + 86400, RepeatRule::none, false});
        return QuickAddResult::todo(std::string(text));
    };
    std::vector<std::string> submitted;
    int cancels = 0;
    model().onQuickAddSubmit = [&](const std::string& text) { submitted.push_back(text); };
    model().onCancel = [&] {
        ++cancels;
        controller->dismiss();
    };

    controller->showQuickAdd();
    ASSERT_TRUE(settled());
    auto* content = dynamic_cast<QuickAddBubbleContent*>(panel.bubbleView()->content());
    ASSERT_NE(content, nullptr);
    ASSERT_TRUE(waitUntil([&] { return content->field()->hasFocus() && panel.isActiveWindow(); }))
        << "the field never got the keyboard";
    screenshot(QStringLiteral("quickadd-empty"));

    ASSERT_EQ(run("xdotool type --delay 20 'buy milk'"), 0);
    ASSERT_TRUE(waitUntil([&] { return *model().quickAddText() == "buy milk"; }));
    EXPECT_TRUE(waitUntil([&] { return content->findChild<QWidget*>(QStringLiteral("QuickAddSubmitHint")); }));
    ASSERT_EQ(run("xdotool type --delay 20 ' 5pm'"), 0);
    ASSERT_TRUE(waitUntil([&] { return *model().quickAddText() == "buy milk 5pm"; }));
    screenshot(QStringLiteral("quickadd-typed"));
    ASSERT_EQ(run("xdotool key Return"), 0);
    ASSERT_TRUE(waitUntil([&] { return submitted.size() == 1; }));
    EXPECT_EQ(submitted[0], "buy milk 5pm");

    ASSERT_EQ(run("xdotool key Escape"), 0);
    ASSERT_TRUE(waitUntil([&] { return cancels == 1; }));
    ASSERT_TRUE(waitUntil([&] { return !controller->isBusy(); }));
    EXPECT_FALSE(panel.isVisible());
}

TEST_F(PeekDesktopTest, WhatIsTypedWhileTheBuddyComesInReachesTheField) {
    std::vector<std::string> submitted;
    model().onQuickAddSubmit = [&](const std::string& text) {
        submitted.push_back(text);
        controller->dismiss();
    };
    controller->showQuickAdd();
    // As soon as the panel has the keyboard, long before the bubble is out.
    ASSERT_TRUE(waitUntil([&] { return panel.isActiveWindow(); }));
    ASSERT_FALSE(*model().bubbleVisible());
    ASSERT_EQ(run("xdotool type --delay 20 'stretch in 5'"), 0);
    ASSERT_TRUE(settled());
    auto* content = dynamic_cast<QuickAddBubbleContent*>(panel.bubbleView()->content());
    ASSERT_NE(content, nullptr);
    ASSERT_TRUE(waitUntil([&] { return content->field()->hasFocus(); }));
    EXPECT_EQ(content->field()->text(), QStringLiteral("stretch in 5"));
    // The field carries on where the early keys stopped.
    ASSERT_EQ(run("xdotool type --delay 20 ' min' && xdotool key Return"), 0);
    ASSERT_TRUE(waitUntil([&] { return submitted.size() == 1; }));
    EXPECT_EQ(submitted[0], "stretch in 5 min");
    waitUntil([&] { return !controller->isBusy(); });
}

// The window the window manager has as active, as xdotool reads it. Through
// popen, not QProcess, whose child reaping memcheck takes for an error.
unsigned long activeWindow() {
    FILE* xdotool = ::popen("xdotool getactivewindow 2>/dev/null", "r");
    if (xdotool == nullptr) return 0;
    unsigned long window = 0;
    if (std::fscanf(xdotool, "%lu", &window) != 1) window = 0;
    ::pclose(xdotool);
    return window;
}

// A keyboard user's way through a reminder peek under a window manager: the
// peek is handed the keyboard, Tab moves among its buttons, and Escape gives
// the keyboard back to the window that had it while the reminder stays,
// unanswered. While it has the keyboard its time-out doesn't run; once the
// keyboard is back, it does. Handed over again and swapped for quick add,
// Escape there ends the peek and the keyboard goes back to that window too.
TEST_F(PeekDesktopTest, EscapeGivesTheKeyboardBackToTheWindowThatHadIt) {
    int answers = 0;
    model().onDone = [&] { ++answers; };
    model().onSnooze = [&](SnoozeOption) { ++answers; };
    model().onOpen = [&] { ++answers; };
    int cancels = 0;
    model().onCancel = [&] {
        ++cancels;
        controller->dismiss();
    };
    const auto backdropHasTheKeyboard = [&] { return backdrop.isActiveWindow() && activeWindow() == backdrop.winId(); };
    run("xdotool mousemove 5 5");
    backdrop.activateWindow();
    ASSERT_TRUE(waitUntil(backdropHasTheKeyboard)) << "the test window never had the keyboard";
    const Reminder shown = reminder();
    controller->showReminder(shown, 0);
    ASSERT_TRUE(settled());
    EXPECT_TRUE(backdropHasTheKeyboard()) << "a peek never takes the keyboard by itself";

    controller->takeKeyboard();
    QAbstractButton* done = panel.bubbleView()->content()->defaultButton();
    ASSERT_TRUE(waitUntil([&] { return panel.isActiveWindow() && done->hasFocus(); }));
    EXPECT_TRUE(waitUntil([&] { return !timer.isActive(); })) << "the peek's time ran while it had the keyboard";
    ASSERT_EQ(run("xdotool key Tab"), 0);
    ASSERT_TRUE(waitUntil([&] { return !done->hasFocus() && panel.focusWidget(); }));
    ASSERT_EQ(run("xdotool key Escape"), 0);
    EXPECT_TRUE(waitUntil(backdropHasTheKeyboard)) << "the keyboard stayed with the peek";
    EXPECT_FALSE(panel.isActiveWindow());
    EXPECT_TRUE(timer.isActive()) << "the peek's time didn't run again";
    spin(300);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(controller->animator()->state(), BuddyState::idle);
    EXPECT_EQ(controller->unansweredReminder(), shown);
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(cancels, 0);
    // Keys now reach the window that had them, not the peek's buttons.
    ASSERT_EQ(run("xdotool key Return"), 0);
    spin(300);
    EXPECT_EQ(answers, 0);

    controller->takeKeyboard();
    ASSERT_TRUE(waitUntil([&] { return panel.isActiveWindow(); })) << "handed over a second time";
    controller->showQuickAdd();
    ASSERT_TRUE(settled());
    auto* quickAdd = dynamic_cast<QuickAddBubbleContent*>(panel.bubbleView()->content());
    ASSERT_NE(quickAdd, nullptr);
    ASSERT_TRUE(waitUntil([&] { return quickAdd->field()->hasFocus() && panel.isActiveWindow(); }));
    ASSERT_EQ(run("xdotool key Escape"), 0);
    ASSERT_TRUE(waitUntil([&] { return cancels == 1 && !controller->isBusy(); }));
    EXPECT_TRUE(waitUntil(backdropHasTheKeyboard)) << "the keyboard did not go back as quick add left";
}

// A backdrop pixel a compositor shows through an empty part of the panel: the
// gradient is never grey, so a grey pixel there is something the peek painted.
bool isGreyAndLight(QRgb pixel) {
    const int high = std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
    const int low = std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)});
    return high - low < 12 && low > 190;
}

// While the bubble comes in (scaled and faded, drawn from a still of itself),
// nothing but its glass and its soft shadow may show: no opaque box around the
// rounded card and the two dots. Checked on the screen as the compositor shows
// it, in the strip beside the card above and below the dots, on every frame
// while the bubble is almost fully in.
TEST_F(PeekDesktopTest, WhileTheBubbleComesInOnlyTheGlassShows) {
    run("xdotool mousemove 5 5");
    settings.setPeekEdge(PeekEdge::right);
    controller->showReminder(reminder(), 1);
    ASSERT_TRUE(waitUntil([&] { return panel.isVisible() && panel.bubbleView(); }));
    const QImage backdropImage = backdrop.grab().toImage();
    // The bubble's spring runs on a clock of its own that moves one screen
    // frame at each of its ticks, and a tick comes at most once between two
    // looks: every stretch of its growth is seen, however long a busy machine
    // holds the test between them.
    auto springTime = std::make_shared<SpringAnimator::Clock::time_point>(SpringAnimator::Clock::now());
    panel.bubbleView()->setSpringTimeSource([springTime] { return *springTime += std::chrono::milliseconds(16); });

    int framesChecked = 0;
    int worstGrey = 0;
    QImage worstFrame;
    // Its spring ticks once a look at most, so the looks take as long as the growth has frames.
    const auto lookedAtEveryFrame = [&] {
        PeekBubbleView* view = panel.bubbleView();
        if (!view || !*model().bubbleVisible()) return false;
        if (!view->isAnimating()) return true;
        if (view->progress() < 0.9) return false;
        // The strip between the card and the bubble's edge on the buddy's side,
        // clear of the dots in the middle; inside the view, which clips the bubble.
        const QRect frame(view->mapToGlobal(view->bubble()->geometry().topLeft()), view->bubble()->size());
        const QRect visible(view->mapToGlobal(QPoint(0, 0)), view->size());
        const int middle = frame.center().y();
        const int reach = frame.height() * 2 / 5;
        const QRect area = frame.adjusted(-40, -40, 40, 40);
        QScreen* screen = QGuiApplication::primaryScreen();
        const QImage shot = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
        const double ratio = shot.devicePixelRatio();
        int sampled = 0;
        int grey = 0;
        for (int x = frame.x() + SpeechBubble::cardWidth + 6; x < frame.right() - 1; ++x) {
            for (int y = middle - reach; y <= middle + reach; ++y) {
                if (std::abs(y - middle) < 12 || !visible.contains(x, y)) continue;
                const QPoint inShot((x - area.x()) * ratio, (y - area.y()) * ratio);
                const QPoint inBackdrop = backdrop.mapFromGlobal(QPoint(x, y)) * backdropImage.devicePixelRatio();
                if (!shot.rect().contains(inShot) || !backdropImage.rect().contains(inBackdrop)) continue;
                EXPECT_FALSE(isGreyAndLight(backdropImage.pixel(inBackdrop))) << "the backdrop itself is grey";
                ++sampled;
                grey += isGreyAndLight(shot.pixel(inShot)) ? 1 : 0;
            }
        }
        if (sampled == 0) return false;
        ++framesChecked;
        if (worstFrame.isNull() || grey * 100 / sampled > worstGrey) {
            worstGrey = grey * 100 / sampled;
            worstFrame = shot;
        }
        return false;
    };
    const bool settledIn = waitUntil(lookedAtEveryFrame, 30000);
    ASSERT_TRUE(settledIn) << "the bubble never came to rest";
    ASSERT_GT(framesChecked, 0) << "no frame caught while the bubble came in";
    const bool doubled = QGuiApplication::primaryScreen()->devicePixelRatio() > 1.5;
    saveScreenshot(worstFrame, doubled ? QStringLiteral("bubble-coming-in@2x") : QStringLiteral("bubble-coming-in"));
    EXPECT_LT(worstGrey, 10) << worstGrey << "% of the strip beside the card showed an opaque light fill";
    controller->dismiss();
    waitUntil([&] { return !controller->isBusy(); });
}

// From the moment the window is mapped until the bubble comes out, the bubble's
// column of the window shows only what lies behind it: no black or grey first
// frame before the translucency is in place.
TEST_F(PeekDesktopTest, TheWindowsFirstFramesShowWhatLiesBehindIt) {
    run("xdotool mousemove 5 5");
    settings.setPeekEdge(PeekEdge::right);
    const QImage backdropImage = backdrop.grab().toImage();
    // The share of `area` (global) where the screen shows something other than the backdrop.
    auto percentOff = [&](const QRect& area) -> std::optional<int> {
        const QImage shot =
            QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
        const double ratio = shot.devicePixelRatio();
        int off = 0;
        int sampled = 0;
        for (int y = 0; y < area.height(); y += 3) {
            for (int x = 0; x < area.width(); x += 3) {
                const QPoint inShot(x * ratio, y * ratio);
                const QPoint inBackdrop = backdrop.mapFromGlobal(area.topLeft() + QPoint(x, y)) *
                                          backdropImage.devicePixelRatio();
                if (!shot.rect().contains(inShot) || !backdropImage.rect().contains(inBackdrop)) continue;
                const QRgb seen = shot.pixel(inShot);
                const QRgb behind = backdropImage.pixel(inBackdrop);
                ++sampled;
                const int difference = std::abs(qRed(seen) - qRed(behind)) + std::abs(qGreen(seen) - qGreen(behind)) +
                                       std::abs(qBlue(seen) - qBlue(behind));
                if (difference > 24) ++off;
            }
        }
        if (sampled == 0) return std::nullopt;
        return off * 100 / sampled;
    };
    // Where the window will open; first the compositor must show the backdrop there.
    const PeekLayout layout = PeekLayout::make(*controller->character(), PeekEdge::right, *settings.personality());
    const Rect frame = PeekGeometry::panelFrame(PeekEdge::right, panel.screens(), layout.panel);
    const QRect column(int(frame.x), int(frame.y), SpeechBubble::cardWidth - 20, int(frame.height));
    ASSERT_TRUE(waitUntil([&] { return percentOff(column).value_or(100) < 2; })) << "the backdrop never showed";

    controller->showReminder(reminder(), 1);
    ASSERT_TRUE(panel.isVisible());
    ASSERT_EQ(panel.geometry().topLeft(), column.topLeft());
    int framesChecked = 0;
    int worstOff = 0;
    const bool bubbleOut = waitUntil([&] {
        if (*model().bubbleVisible() || !panel.bubbleView()) return true;
        const std::optional<int> off = percentOff(column);
        if (!off) return false;
        ++framesChecked;
        worstOff = std::max(worstOff, *off);
        return false;
    });
    ASSERT_TRUE(bubbleOut) << "the bubble never came out";
    ASSERT_GT(framesChecked, 0) << "no frame caught before the bubble came out";
    EXPECT_LT(worstOff, 2) << worstOff << "% of the column differed from what lies behind it";
    controller->dismiss();
    waitUntil([&] { return !controller->isBusy(); });
}

TEST(PeekPanelKeystrokes, AreWhatALineEditWouldTake) {
    using Kind = PeekWindow::Keystroke::Kind;
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        std::optional<Kind> kind;
    } cases[] = {
        {Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), Kind::text},
        {Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"), Kind::text},
        {Qt::Key_Eacute, Qt::NoModifier, QStringLiteral("\u00e9"), Kind::text},
        {0, Qt::NoModifier, QString::fromUtf8("\xf0\x9f\x98\x80"), Kind::text}, // an emoji: two UTF-16 units
        {Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"), std::nullopt},
        {Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"), std::nullopt},
        {Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"), std::nullopt},
        {Qt::Key_Left, Qt::NoModifier, QString(), std::nullopt},
        {Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"), Kind::erase},
        {Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), Kind::submit},
        {Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r"), Kind::submit},
        {Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"), Kind::cancel},
    };
    for (const Case& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.text);
        const std::optional<PeekWindow::Keystroke> key = PeekPanel::keystroke(event);
        SCOPED_TRACE(c.text.toStdString());
        ASSERT_EQ(key.has_value(), c.kind.has_value());
        if (!key) continue;
        EXPECT_EQ(key->kind, *c.kind);
        EXPECT_EQ(key->text, c.kind == Kind::text ? c.text.toStdString() : std::string());
    }
}

TEST_F(PeekDesktopTest, TheWelcomeAndMessageBubblesAndTheAnnouncement) {
    settings.setPeekEdge(PeekEdge::left);
    controller->showSummary(VoiceContext::welcome());
    ASSERT_TRUE(settled());
    screenshot(QStringLiteral("welcome-left"));
    EXPECT_TRUE(panel.lastAnnouncement().startsWith(QStringLiteral("Bramlo: ")));
    EXPECT_EQ(panel.objectName(), QStringLiteral("BramloPeekPanel"));
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("Bramlo"));
    ASSERT_NE(panel.findChild<QWidget*>(QStringLiteral("BramloBubble")), nullptr);
    ASSERT_NE(panel.findChild<QWidget*>(QStringLiteral("BramloCharacter")), nullptr);
    controller->react("All set. See you soon!", true);
    spin(400);
    screenshot(QStringLiteral("message-left"));
    ASSERT_TRUE(waitUntil([&] { return !controller->isBusy(); }));
}

} // namespace
} // namespace bramlo

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
