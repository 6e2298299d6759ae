// The quick-add bubble's preview row offscreen: the hint that shrinks before
// it gives way, and a changed preview coming in on its spring.

#include "TestSupport/RenderTestApp.h"

#include "BramloApp/peek/BubbleContents.h"
#include "BramloApp/peek/ShrinkingLine.h"
#include "BramloApp/peek/SpeechBubble.h"
#include "AppCore/ReminderFormat.h"
#include "DesignSystem/BramloChip.h"
#include "DesignSystem/BramloTheme.h"
#include "DesignSystem/BramloFont.h"
#include "DesignSystem/SystemColors.h"

#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace bramlo::testing {
namespace {

// Runs ensureRenderTestApp before every test here, so the application exists before any bubble
// contents, chip or label is built.
class QuickAddBubbleTest : public ::testing::Test {
protected:
    void SetUp() override { ensureRenderTestApp(); }
};

// The table pins the fitting rule for a minimum scale of 0.85. While width/natural is at least
// 0.85, the text stays whole and is scaled by that ratio, capped at 1. For example, width
// natural*0.9 gives scale 0.9. Below 0.85 the scale stops at 0.85 and the text is cut instead:
// width natural*0.6 gives scale 0.85 and a shortened text.
TEST_F(QuickAddBubbleTest, TheHintShrinksToItsMinimumBeforeItGivesWay) {
    const QString hint = QStringLiteral("With a time it's a reminder, without one a to-do.");
    const QFont font = bramloFont(11);
    // Every case width is a multiple of this measured width, so the table holds whatever the font
    // reports.
    const double natural = QFontMetricsF(font).horizontalAdvance(hint);
    struct Case {
        double width;
        double scale;
        bool whole;
    } cases[] = {
        {natural + 10, 1, true},      {natural, 1, true},           {natural * 0.9, 0.9, true},
        {natural * 0.85, 0.85, true}, {natural * 0.6, 0.85, false}, {0, 0.85, false},
    };
    for (const Case& c : cases) {
        // The ratio in the trace names the failing row, e.g. 0.6 for the first cut case.
        SCOPED_TRACE(c.width / natural);
        // The last argument is the smallest scale fit may use, which is why 0.85 appears as the
        // floor in the expected scales.
        const ShrinkingLine::Fit fit = ShrinkingLine::fit(hint, font, c.width, 0.85);
        // The scale is a ratio of doubles, so it is compared with a tolerance rather than exactly.
        EXPECT_NEAR(fit.scale, c.scale, 1e-9);
        EXPECT_EQ(fit.text == hint, c.whole);
        if (!c.whole) {
            // A cut text ends in the ellipsis character U+2026, or is empty, which the zero-width
            // row needs.
            EXPECT_TRUE(fit.text.isEmpty() || fit.text.endsWith(QChar(0x2026))) << fit.text.toStdString();
            // The cut text, drawn at its scale, must fit the given width; half a pixel of slack
            // absorbs rounding in the measurement.
            EXPECT_LE(QFontMetricsF(font).horizontalAdvance(fit.text) * fit.scale, c.width + 0.5);
        }
    }
}

// Expects no opacity effect for the first preview, one that starts faint right after the preview
// changes, and none once the spring has settled.
TEST_F(QuickAddBubbleTest, APreviewThatChangesComesInOnItsSpringAndLeavesNoEffectBehind) {
    std::string text;
    // The contents read and write the typed text through the two lambdas. The parser turns any
    // non-empty text into a to-do and empty text into no result, and no result shows the hint row.
    QuickAddBubbleContent content(
        "What should I remember?", [&] { return text; }, [&](std::string t) { text = std::move(t); },
        [](const std::string& t) -> std::optional<QuickAddResult> {
            if (t.empty()) return std::nullopt;
            return QuickAddResult::todo(t);
        },
        {}, {});
    content.resize(300, 120);
    content.show();
    QWidget* hint = content.findChild<QWidget*>(QStringLiteral("QuickAddHint"));
    ASSERT_NE(hint, nullptr) << "no text yet: the hint";
    // Searched afresh on each call, because the effect appears and disappears as previews change.
    auto effect = [&] { return content.findChild<QGraphicsOpacityEffect*>(); };
    // Nothing has changed yet, so the opening hint is shown without a fade.
    EXPECT_EQ(effect(), nullptr) << "the first preview is simply there";

    text = "buy milk";
    // refresh reads the text again through the getter and rebuilds the preview from the parser's
    // to-do.
    content.refresh();
    ASSERT_NE(effect(), nullptr) << "a changed preview fades in";
    // The fade has only begun, so opacity is still under half.
    EXPECT_LT(effect()->opacity(), 0.5);
    EXPECT_TRUE(content.findChild<QWidget*>(QStringLiteral("QuickAddSubmitHint")));
    // Runs the event loop until the spring ends and the effect has been removed.
    processEventsUntil([&] { return effect() == nullptr; });
    EXPECT_EQ(effect(), nullptr) << "settled: the row paints straight onto the bubble again";

    // Two changes in quick succession: the second refresh lands while the first fade is still
    // running. It must still end with no effect left and the hint back, because empty text parses
    // to no result.
    text = "buy milk and eggs"; // another to-do: another preview
    content.refresh();
    text = "";
    content.refresh(); // again before the first has settled
    ASSERT_NE(effect(), nullptr);
    processEventsUntil([&] { return effect() == nullptr; });
    EXPECT_NE(content.findChild<QWidget*>(QStringLiteral("QuickAddHint")), nullptr);
}

// The due date whose phrase is widest on a chip, among every day of the
// coming year at the widest times of day, and the widest repeat chip.
Date widestDueDate() {
    // Tries each of the next 0 to 370 days at 10:58, 12:58, 22:58 and 23:58, and keeps the due
    // date whose alarm chip reports the widest size hint. The comparison is strict, so on a tie
    // the first date found wins.
    const ZonedCalendar calendar = ZonedCalendar::current();
    const Date now = Date::now();
    // Returned only if no candidate chip reports a width above zero.
    Date widest = now + 60;
    int widestWidth = 0;
    for (int day = 0; day <= 370; ++day) {
        const std::optional<Date> then = calendar.addingDays(now, day);
        // Days the calendar cannot add are skipped rather than ending the search.
        if (!then) continue;
        const DateComponents c = calendar.components(*then);
        for (const int hour : {10, 12, 22, 23}) {
            const std::optional<Date> due = calendar.date(c.year, c.month, c.day, hour, 58, 0);
            // Times that cannot be built, or that are not after now, are skipped, so only future
            // dates compete.
            if (!due || *due <= now) continue;
            const BramloChip chip(QString::fromStdString(ReminderFormat::when(*due)), QStringLiteral("alarm"),
                                  BramloTheme::tealInk());
            if (chip.sizeHint().width() > widestWidth) {
                widestWidth = chip.sizeHint().width();
                widest = *due;
            }
        }
    }
    return widest;
}

// With the widest date, the widest repeat rule and high priority, every chip
// and the "add" hint show whole inside the bubble: the row wraps and the
// bubble grows with it, also when the text changes while the bubble shows.
TEST_F(QuickAddBubbleTest, ChipsShowWholeWithTheLongestDateAndTheBubbleGrowsForThem) {
    // Starts with the monthly rule. The loop swaps in any rule whose repeat chip is strictly wider
    // than the current one's, so longest ends with the widest repeat chip.
    ReminderDraft longest{"pay rent", std::nullopt, widestDueDate(), RepeatRule::monthly, true};
    for (const RepeatRule rule : {RepeatRule::daily, RepeatRule::weekdays, RepeatRule::weekly, RepeatRule::monthly}) {
        if (BramloChip(BubbleTexts::repeatChip(rule), QStringLiteral("repeat"), BramloTheme::tealInk())
                .sizeHint()
                .width() >
            BramloChip(BubbleTexts::repeatChip(longest.repeatRule), QStringLiteral("repeat"), BramloTheme::tealInk())
                .sizeHint()
                .width())
            longest.repeatRule = rule;
    }
    std::string text;
    // The parser turns "milk" into a to-do and any other non-empty text into the same longest
    // reminder, so the wording of the long sentence below does not matter.
    auto* content = new QuickAddBubbleContent(
        "What should I remember?", [&] { return text; }, [&](std::string t) { text = std::move(t); },
        [&](const std::string& t) -> std::optional<QuickAddResult> {
            if (t.empty()) return std::nullopt;
            if (t == "milk") return QuickAddResult::todo(t);
            return QuickAddResult::reminder(longest);
        },
        {}, {});
    SpeechBubble bubble(SpeechBubble::PointsTo::trailing, content);
    bubble.show();
    processEventsUntil([&] { return bubble.isVisible(); });
    // Height while the hint shows; the baseline that "milk" must match and the reminder must
    // exceed.
    const int oneLine = bubble.height();

    // Going milk, then the reminder, then milk again checks that the bubble grows and then shrinks
    // back while it stays visible.
    for (const char* typed : {"milk", "pay rent every month on the 30th at 10:58 pm !", "milk"}) {
        SCOPED_TRACE(typed);
        text = typed;
        content->refresh();
        // Laying out again happens in the event loop.
        for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
        // The bubble must have taken its new size hint, not kept its size from before the change.
        ASSERT_EQ(bubble.size(), bubble.sizeHint());
        const QRect inside = content->rect();
        const auto chips = content->findChildren<BramloChip*>();
        ASSERT_FALSE(chips.isEmpty());
        for (const BramloChip* chip : chips) {
            // A chip narrower than its size hint would be drawn truncated.
            EXPECT_GE(chip->width(), chip->sizeHint().width()) << chip->text().toStdString() << " is cut short";
            const QRect where(chip->mapTo(content, QPoint(0, 0)), chip->size());
            EXPECT_TRUE(inside.contains(where)) << chip->text().toStdString() << " lies outside the bubble";
        }
        const auto* add = content->findChild<QLabel*>(QStringLiteral("QuickAddSubmitHint"));
        ASSERT_NE(add, nullptr);
        EXPECT_TRUE(inside.contains(QRect(add->mapTo(content, QPoint(0, 0)), add->size())));
        EXPECT_GE(add->width(), add->sizeHint().width());
        // A to-do row fits on one line as high as the hint. The reminder's chips need a second
        // line, so the bubble must be taller.
        if (std::string(typed) == "milk") EXPECT_EQ(bubble.height(), oneLine) << "one line is as high as the hint";
        else EXPECT_GT(bubble.height(), oneLine) << "the chips took a second line";
    }
}

// The welcome promises only what works here: the key where Bramlo holds it,
// else the tray icon, else starting Bramlo again.
TEST_F(QuickAddBubbleTest, TheWelcomeNamesTheWayToQuickAddThatWorksHere) {
    // Each route pairs with the exact plain sentence the welcome must show for it.
    const struct {
        QuickAddRoute route;
        const char* hint;
    } cases[] = {
        {QuickAddRoute::hotKey, "Press Alt+Space anytime to tell me something to remember."},
        {QuickAddRoute::trayIcon, "Click my icon in the tray anytime to tell me something to remember."},
        {QuickAddRoute::relaunch, "Open Bramlo again anytime to tell me something to remember."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hint);
        WelcomeBubbleContent welcome("Hi! I'm Dav.", c.route, [] { return false; }, {}, {});
        QStringList texts;
        // Labels may hold rich text. Each one goes through QTextDocument to get plain text, so
        // markup does not hide the sentence from the match.
        for (const QLabel* label : welcome.findChildren<QLabel*>()) {
            QTextDocument document;
            document.setHtml(label->text());
            texts << document.toPlainText();
        }
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.hint))) << texts.join(" | ").toStdString();
        // The shortcut is named in some label exactly when the route is hotKey, and in none for
        // the other routes.
        EXPECT_EQ(texts.filter(QStringLiteral("Alt+Space")).isEmpty(), c.route != QuickAddRoute::hotKey);
    }
}

} // namespace
} // namespace bramlo::testing
