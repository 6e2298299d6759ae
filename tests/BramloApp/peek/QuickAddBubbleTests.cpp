// The quick-add bubble's preview row offscreen: the hint that shrinks before
// it gives way, and a changed preview coming in on its spring.

#include "TestSupport/RenderTestApp.h"

#include "BramloApp/peek/BubbleContents.h"
#include "BramloApp/peek/ShrinkingLine.h"
#include "DesignSystem/BramloFont.h"
#include "DesignSystem/SystemColors.h"

#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace bramlo::testing {
namespace {

class QuickAddBubbleTest : public ::testing::Test {
protected:
    void SetUp() override { ensureRenderTestApp(); }
};

TEST_F(QuickAddBubbleTest, TheHintShrinksToItsMinimumBeforeItGivesWay) {
    const QString hint = QStringLiteral("With a time it's a reminder, without one a to-do.");
    const QFont font = bramloFont(11);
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
        SCOPED_TRACE(c.width / natural);
        const ShrinkingLine::Fit fit = ShrinkingLine::fit(hint, font, c.width, 0.85);
        EXPECT_NEAR(fit.scale, c.scale, 1e-9);
        EXPECT_EQ(fit.text == hint, c.whole);
        if (!c.whole) {
            EXPECT_TRUE(fit.text.isEmpty() || fit.text.endsWith(QChar(0x2026))) << fit.text.toStdString();
            EXPECT_LE(QFontMetricsF(font).horizontalAdvance(fit.text) * fit.scale, c.width + 0.5);
        }
    }
}

TEST_F(QuickAddBubbleTest, APreviewThatChangesComesInOnItsSpringAndLeavesNoEffectBehind) {
    std::string text;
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
    auto effect = [&] { return content.findChild<QGraphicsOpacityEffect*>(); };
    EXPECT_EQ(effect(), nullptr) << "the first preview is simply there";

    text = "buy milk";
    content.refresh();
    ASSERT_NE(effect(), nullptr) << "a changed preview fades in";
    EXPECT_LT(effect()->opacity(), 0.5);
    EXPECT_TRUE(content.findChild<QWidget*>(QStringLiteral("QuickAddSubmitHint")));
    processEventsUntil([&] { return effect() == nullptr; });
    EXPECT_EQ(effect(), nullptr) << "settled: the row paints straight onto the bubble again";

    text = "buy milk and eggs"; // another to-do: another preview
    content.refresh();
    text = "";
    content.refresh(); // again before the first has settled
    ASSERT_NE(effect(), nullptr);
    processEventsUntil([&] { return effect() == nullptr; });
    EXPECT_NE(content.findChild<QWidget*>(QStringLiteral("QuickAddHint")), nullptr);
}

// The welcome promises only what works here: the key where Bramlo holds it,
// else the tray icon, else starting Bramlo again.
TEST_F(QuickAddBubbleTest, TheWelcomeNamesTheWayToQuickAddThatWorksHere) {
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
        for (const QLabel* label : welcome.findChildren<QLabel*>()) {
            QTextDocument document;
            document.setHtml(label->text());
            texts << document.toPlainText();
        }
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.hint))) << texts.join(" | ").toStdString();
        EXPECT_EQ(texts.filter(QStringLiteral("Alt+Space")).isEmpty(), c.route != QuickAddRoute::hotKey);
    }
}

} // namespace
} // namespace bramlo::testing
