// The bubble answering, offscreen, with real clicks and keys: an answer whose
// handler puts new content into the bubble (as the program's reactions do)
// must leave the widget that sent it alive until control is back in the event
// loop, since Qt is still inside that widget's handler (a QMenu finishing its
// mouse release, a button its click); then the old content goes.

#include "TestSupport/RenderTestApp.h"
#include "TestSupport/Reminders.h"

#include "BramloApp/peek/BubbleContents.h"
#include "BramloApp/peek/PeekBubbleView.h"
#include "BramloApp/peek/PeekViewModel.h"
#include "BramloApp/peek/SpeechBubble.h"
#include "TestSupport/TimeScale.h"

#include <QAbstractButton>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bramlo::testing {
namespace {

class PeekBubbleViewTest : public ::testing::Test {
protected:
    void SetUp() override { ensureRenderTestApp(); }

    // The view showing `content` with its bubble out.
    void show(PeekContent content) {
        model.setContent(std::move(content));
        model.setBubbleVisible(true);
        view.emplace(model, 80.0);
        view->resize(360, 300);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&*view, scaledTimeout(15000)));
    }

    // Called by every answer: the reaction replaces the content there and then,
    // and whether the widget that sent the answer survived it is noted.
    void react(const std::string& answer) {
        answers.push_back(answer);
        model.setContent(PeekContent::message("Okay!"));
        senderAliveAfterReaction = !sender.isNull();
    }

    PeekViewModel model;
    std::optional<PeekBubbleView> view;
    QPointer<QWidget> sender;
    std::vector<std::string> answers;
    std::optional<bool> senderAliveAfterReaction;
};

void clickCentre(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

TEST_F(PeekBubbleViewTest, EachSnoozeOptionPickedWithTheMouseOutlivesTheReactionItCauses) {
    for (const SnoozeOption option : allCases<SnoozeOption>) {
        SCOPED_TRACE(std::string(title(option)));
        answers.clear();
        senderAliveAfterReaction.reset();
        ASSERT_NO_FATAL_FAILURE(show(PeekContent::reminder(reminderAt(Date::now() - 60), "Time to stretch!", 0)));
        model.onSnooze = [&](SnoozeOption picked) { react(std::string(title(picked))); };
        auto* content = dynamic_cast<ReminderBubbleContent*>(view->content());
        ASSERT_NE(content, nullptr);
        QMenu* menu = content->snoozeMenu();
        sender = menu;

        clickCentre(content->findChild<QAbstractButton*>(QStringLiteral("Snooze")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, scaledTimeout(15000)));
        QAction* item = menu->actions().at(static_cast<qsizetype>(option));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());

        ASSERT_EQ(answers, std::vector<std::string>{std::string(title(option))});
        EXPECT_EQ(senderAliveAfterReaction, true) << "the menu was deleted inside its own mouse release";
        EXPECT_NE(dynamic_cast<MessageBubbleContent*>(view->content()), nullptr) << "the reaction shows at once";
        EXPECT_TRUE(QTest::qWaitFor([&] { return sender.isNull(); }, scaledTimeout(15000)))
            << "the old content never went";
        EXPECT_TRUE(view->bubble()->isVisible());
    }
}

TEST_F(PeekBubbleViewTest, EveryButtonAndKeyThatAnswersOutlivesTheReactionItCauses) {
    struct Case {
        const char* name;
        PeekContent content;
        // Points `sender` at the widget that sends the answer, then presses it.
        std::function<void(BubbleContent&, QPointer<QWidget>& sender)> press;
    };
    auto defaultButton = [](BubbleContent& content, QPointer<QWidget>& sender) {
        sender = content.defaultButton();
        clickCentre(sender);
    };
    auto snoozeByKeyboard = [](BubbleContent& content, QPointer<QWidget>& sender) {
        QMenu* menu = static_cast<ReminderBubbleContent&>(content).snoozeMenu();
        sender = menu;
        clickCentre(content.findChild<QAbstractButton*>(QStringLiteral("Snooze")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, scaledTimeout(15000)));
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    };
    auto returnInQuickAdd = [](BubbleContent& content, QPointer<QWidget>& sender) {
        QuickAddField* field = static_cast<QuickAddBubbleContent&>(content).field();
        sender = field;
        QTest::keyClicks(field, QStringLiteral("buy milk"));
        QTest::keyClick(field, Qt::Key_Return);
    };
    const Reminder due = reminderAt(Date::now() - 60);
    const Case cases[] = {
        {"Done", PeekContent::reminder(due, "Time to stretch!", 2), defaultButton},
        {"Snooze", PeekContent::reminder(due, "Time to stretch!", 0), snoozeByKeyboard},
        {"Show me", PeekContent::summary("Two reminders are waiting."), defaultButton},
        {"Let's go", PeekContent::welcome("Hi, I'm Dav!"), defaultButton},
        {"Return", PeekContent::quickAdd("What should I remember?"), returnInQuickAdd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        senderAliveAfterReaction.reset();
        ASSERT_NO_FATAL_FAILURE(show(c.content));
        model.onDone = [&] { react("Done"); };
        model.onSnooze = [&](SnoozeOption) { react("Snooze"); };
        model.onShowMe = [&] { react("Show me"); };
        model.onWelcomeContinue = [&](bool) { react("Let's go"); };
        model.onQuickAddSubmit = [&](const std::string&) { react("Return"); };

        ASSERT_NO_FATAL_FAILURE(c.press(*view->content(), sender));
        // Quick add submits on the next turn of the loop, after the field's key handling.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.empty(); }, scaledTimeout(15000)));
        EXPECT_EQ(answers, std::vector<std::string>{c.name});
        EXPECT_EQ(senderAliveAfterReaction, true) << "the sender was deleted inside its own handler";
        EXPECT_NE(dynamic_cast<MessageBubbleContent*>(view->content()), nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return sender.isNull(); }, scaledTimeout(15000)))
            << "the old content never went";
    }
}

// As the panel's menus: from the keyboard the Snooze menu opens with its first
// item highlighted, which a screen reader then reads; from the pointer, with
// nothing highlighted.
TEST_F(PeekBubbleViewTest, TheSnoozeMenuOpensOnItsFirstItemFromTheKeyboardOnly) {
    struct Case {
        const char* name;
        std::function<void(QAbstractButton*)> press;
        const char* highlighted;
    };
    const Case cases[] = {
        {"Space", [](QAbstractButton* b) { QTest::keyClick(b, Qt::Key_Space); }, "5 minutes"},
        {"a click", [](QAbstractButton* b) { clickCentre(b); }, "nothing"},
        {"assistive technology's Press", [](QAbstractButton* b) { b->click(); }, "5 minutes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(show(PeekContent::reminder(reminderAt(Date::now() - 60), "Time to stretch!", 0)));
        auto* content = dynamic_cast<ReminderBubbleContent*>(view->content());
        ASSERT_NE(content, nullptr);
        QMenu* menu = content->snoozeMenu();
        c.press(content->findChild<QAbstractButton*>(QStringLiteral("Snooze")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, scaledTimeout(15000)));
        EXPECT_EQ(menu->activeAction() ? menu->activeAction()->text().toStdString() : "nothing", c.highlighted);
        menu->close();
    }
}

TEST_F(PeekBubbleViewTest, ContentReplacedManyTimesBeforeTheLoopRunsLeavesOnlyTheLastOne) {
    ASSERT_NO_FATAL_FAILURE(show(PeekContent::message("One")));
    for (int i = 0; i < 5; ++i) model.setContent(PeekContent::message("again " + std::to_string(i)));
    // The bubbles are the view's only child widgets.
    auto bubbles = [&] { return view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly); };
    auto shown = [&] {
        const QList<QWidget*> all = bubbles();
        return std::count_if(all.begin(), all.end(), [](const QWidget* w) { return w->isVisible(); });
    };
    EXPECT_EQ(shown(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bubbles().size() == 1; }, scaledTimeout(15000)));
    EXPECT_EQ(bubbles().value(0), view->bubble());

    // Retired bubbles still waiting when the view goes are taken along with it.
    model.setContent(PeekContent::message("last"));
    view.reset();
}

} // namespace
} // namespace bramlo::testing
