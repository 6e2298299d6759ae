// The Buddies tab's cards and the custom-buddy sheet, offscreen.

#include "SettingsWindowTestSupport.h"

#include "BramloApp/settings/CustomBuddyRequest.h"
#include "BramloApp/settings/CustomBuddyRequestView.h"
#include "BramloApp/settings/MoreBuddiesView.h"
#include "BramloApp/settings/SegmentedPicker.h"
#include "BramloApp/settings/SettingsWindowController.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace bramlo::testing {
namespace {

// Expects exactly four offered buddies in a fixed order, each with its name, tagline, "Use <name>"
// tooltip and a 104×150 size, followed by the custom card.
TEST_F(SettingsWindowTest, CardsFitTheWindowInRegistryOrder) {
    auto view = makeView(SettingsView::Tab::buddies);
    view->show();
    const auto& cards = view->buddiesTab()->cards();
    ASSERT_EQ(cards.size(), 4u);
    const char* names[] = {"Dav", "Veda", "Dado", "Dezo"};
    const char* taglines[] = {"Your helpful little bot", "Your polished PA", "Night-owl dev buddy",
                              "Plans, reminds, keeps you calm"};
    for (std::size_t index = 0; index < cards.size(); ++index) {
        EXPECT_EQ(cards[index]->name(), names[index]);
        EXPECT_EQ(cards[index]->tagline(), taglines[index]);
        EXPECT_EQ(cards[index]->toolTip(), QString("Use ") + names[index]);
        EXPECT_EQ(cards[index]->size(), QSize(104, 150));
    }
    // Five cards and four gaps inside the tab's padding, all on screen.
    auto* custom = view->buddiesTab()->customCard();
    // Positions are mapped into the view, so both cards are measured in the same coordinates.
    const int first = cards.front()->mapTo(view.get(), QPoint(0, 0)).x();
    // Four steps of card width plus gap separate the first card's left edge from the custom
    // card's: 4 × (104 + 12) = 464.
    EXPECT_EQ(custom->mapTo(view.get(), QPoint(0, 0)).x() - first, 4 * (104 + 12));
    // The custom card's right edge must stay at or before x = 598, the 620-wide view less 22 of
    // padding.
    EXPECT_LE(custom->mapTo(view.get(), QPoint(custom->width(), 0)).x(), 620 - 22);
    // An unknown buddy ID has an empty tagline rather than an error.
    EXPECT_EQ(MoreBuddiesView::tagline("nobody"), "");
}

TEST_F(SettingsWindowTest, TheRingFollowsTheStoredChoice) {
    settings.setSelectedBuddyID("nobody"); // names no offered buddy: the first is ringed
    auto view = makeView(SettingsView::Tab::buddies);
    view->show();
    const auto& cards = view->buddiesTab()->cards();
    // Collects each card's ring, in card order.
    auto ringed = [&] {
        std::vector<bool> selected;
        for (auto* card : cards) selected.push_back(card->isSelected());
        return selected;
    };
    // Assistive technology hears the same: radio buttons, the ringed one checked.
    auto checked = [&] {
        std::vector<bool> states;
        for (auto* card : cards) {
            // Every card must be exposed as a checkable radio button; its checked state must match
            // the ring collected by ringed.
            QAccessibleInterface* element = QAccessible::queryAccessibleInterface(card);
            EXPECT_EQ(element->role(), QAccessible::RadioButton);
            EXPECT_TRUE(element->state().checkable);
            states.push_back(element->state().checked);
        }
        return states;
    };
    // The stored ID matches no card, so the first card is ringed.
    EXPECT_EQ(ringed(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(checked(), ringed());
    EXPECT_EQ(cards[0]->accessibleName(), "Dav");

    // The third card's ID is "zove", not its display name. The fixture's callback stores the
    // choice, so the ring moves.
    click(cards[2]);
    EXPECT_EQ(selectedBuddies, std::vector<std::string>{"zove"});
    EXPECT_EQ(ringed(), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(checked(), ringed());
    // The chosen card again: chosen again.
    click(cards[2]);
    // Clicking the already chosen card still calls the callback, so a second entry is recorded.
    EXPECT_EQ(selectedBuddies.size(), 2u);

    // The custom card stands outside the group: a plain button, never selected and not checkable.
    auto* custom = view->buddiesTab()->customCard();
    EXPECT_FALSE(custom->isSelected());
    EXPECT_EQ(custom->accessibleName(), "Custom");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(custom)->role(), QAccessible::Button);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(custom)->state().checkable);
    EXPECT_EQ(custom->objectName(), "BramloCustomBuddy");

    // A selection callback that stores nothing moves no ring.
    MoreBuddiesView bare("veda", buddies, Personality::calm, [](const std::string&) {}, {});
    click(bare.cards()[0]);
    EXPECT_TRUE(bare.cards()[1]->isSelected());
    EXPECT_FALSE(bare.cards()[0]->isSelected());
}

TEST_F(SettingsWindowTest, TheKeyboardMeetsTheBuddiesAsOneGroupOfChoices) {
    // Showing the view inside the controller's window and waiting for it to be active lets key
    // events reach the focused widget.
    SettingsWindowController controller;
    controller.show(makeView(SettingsView::Tab::buddies).release());
    ASSERT_TRUE(QTest::qWaitForWindowActive(controller.window()));
    auto* view = static_cast<SettingsView*>(controller.content());
    const auto& cards = view->buddiesTab()->cards();
    auto chosen = [&] {
        for (std::size_t index = 0; index < cards.size(); ++index)
            if (cards[index]->isSelected()) return int(index);
        return -1;
    };
    // Tab from the tab bar must land on the chosen card, here the first, rather than simply on the
    // next widget.
    view->tabBar()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(view->tabBar(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), cards[0]) << "Tab comes to the chosen card";
    struct Step {
        Qt::Key key;
        int card; // chosen and holding the keyboard after the key
    };
    // Right and Down step forward and Left and Up step back. Each step both chooses the card and
    // moves focus to it. A key pressed at either end does nothing.
    const Step steps[] = {{Qt::Key_Right, 1}, {Qt::Key_Down, 2},
                          {Qt::Key_Right, 3}, {Qt::Key_Right, 3}, // the last stays
                          {Qt::Key_Left, 2},  {Qt::Key_Up, 1},
                          {Qt::Key_Left, 0},  {Qt::Key_Up, 0}};
    for (const Step& step : steps) {
        SCOPED_TRACE(QKeySequence(step.key).toString().toStdString());
        QTest::keyClick(QApplication::focusWidget(), step.key);
        EXPECT_EQ(chosen(), step.card);
        EXPECT_EQ(QApplication::focusWidget(), cards[std::size_t(step.card)]);
    }
    // Eight keys give six entries: the Right at the last card and the Up at the first report
    // nothing.
    EXPECT_EQ(selectedBuddies, (std::vector<std::string>{"veda", "zove", "dezo", "zove", "veda", "dav"}))
        << "a key at either end chooses nothing";
    // Right chooses the second card; Tab then skips the rest of the group and goes to the custom
    // card.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), view->buddiesTab()->customCard()) << "Tab leaves the group";
    // Backtab re-enters the group at the chosen card, not at the last one.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), cards[1]) << "and comes back to its choice";
}

// Opens the sheet from the custom card, checks that sending needs real details, sends one draft,
// and checks that each later opening starts blank and can close without sending.
TEST_F(SettingsWindowTest, CustomSheetSendsOnlyWithDetailsAndStartsEmptyEachTime) {
    auto view = makeView(SettingsView::Tab::buddies);
    view->show();
    auto* tab = view->buddiesTab();
    click(tab->customCard());
    ASSERT_TRUE(tab->showsCustomRequest());
    CustomBuddyRequestView* sheet = tab->customRequest();
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->detailsEditor()->objectName(), "BramloCustomBuddyDetails");
    EXPECT_EQ(sheet->width(), CustomBuddyRequestView::sheetWidth);

    // Nothing typed yet; whitespace-only details below must keep the button disabled too.
    EXPECT_FALSE(sheet->sendButton()->isEnabled());
    sheet->detailsEditor()->setPlainText(" \n\t \n");
    EXPECT_FALSE(sheet->sendButton()->isEnabled());
    // Return in the name field does nothing while sending is impossible.
    QTest::keyClick(sheet->nameField(), Qt::Key_Return);
    EXPECT_TRUE(tab->showsCustomRequest());
    EXPECT_TRUE(mail.drafts.empty());

    // The name and details are padded. The expected URL is built from the same untrimmed strings,
    // so the sheet must pass the text on as typed and leave any trimming to CustomBuddyRequest.
    sheet->nameField()->setText("  Pixel  ");
    sheet->detailsEditor()->setPlainText("  A tiny fox & a cape = 100% joy 🦊\nTalks softly.  ");
    EXPECT_TRUE(sheet->sendButton()->isEnabled());
    QTest::keyClick(sheet->nameField(), Qt::Key_Return);
    // A successful send closes the sheet and records exactly one draft.
    EXPECT_FALSE(tab->showsCustomRequest());
    ASSERT_EQ(mail.drafts.size(), 1u);
    const auto expected = CustomBuddyRequest::mailURL("  Pixel  ",
                                                      "  A tiny fox & a cape = 100% joy 🦊\nTalks softly.  ",
                                                      mail.address);
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(mail.drafts.front(), *expected);

    // Opened again: empty, and Escape closes it without sending.
    click(tab->customCard());
    ASSERT_TRUE(tab->showsCustomRequest());
    // The sheet is fetched again because this opening may have built a new one; the old pointer is
    // not reused.
    sheet = tab->customRequest();
    EXPECT_TRUE(sheet->nameField()->text().isEmpty());
    EXPECT_TRUE(sheet->detailsEditor()->toPlainText().isEmpty());
    sheet->detailsEditor()->setPlainText("Something");
    // Escape closes the sheet and sends nothing: the draft count stays at one from before.
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_FALSE(tab->showsCustomRequest());
    EXPECT_EQ(mail.drafts.size(), 1u);

    click(tab->customCard());
    // Cancel behaves like Escape.
    click(tab->customRequest()->cancelButton());
    EXPECT_FALSE(tab->showsCustomRequest());
    EXPECT_EQ(mail.drafts.size(), 1u);
}

// "Send request" that leads nowhere keeps the sheet and everything typed in
// it, and a line says why: no mail program took the draft (xdg-open failed),
// or the build has no address for requests. Sent again once a mail program
// takes it, the sheet closes.
TEST_F(SettingsWindowTest, ARequestThatGoesNowhereKeepsTheSheetAndSaysWhy) {
    // Each case sets the address and whether the mail program answers that it opened. staysOpen is
    // the sheet state expected after the first press.
    struct Case {
        const char* name;
        std::string address;
        bool mailProgramOpens;
        bool staysOpen;
    };
    const std::vector<Case> cases{
        {"a mail program opens", "buddies@example.org", true, false},
        {"no mail program", "buddies@example.org", false, true},
        {"no address in this build", "buddies@bramlo.invalid", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mail recorder is reset for each case, so drafts from earlier cases do not count.
        mail = FakeMail();
        mail.address = c.address;
        mail.opens = c.mailProgramOpens;
        auto view = makeView(SettingsView::Tab::buddies);
        view->show();
        auto* tab = view->buddiesTab();
        // Opened directly instead of by a click on the card.
        tab->openCustomRequest();
        CustomBuddyRequestView* sheet = tab->customRequest();
        const int heightBefore = sheet->height();
        EXPECT_FALSE(sheet->problemLine()->isVisible());
        sheet->nameField()->setText("Pixel");
        sheet->detailsEditor()->setPlainText("A tiny fox\nin a cape");
        click(sheet->sendButton());

        // Only a reachable address produces a draft, whether or not a mail program then opens it.
        const bool hasAddress = CustomBuddyRequest::isReachable(c.address);
        EXPECT_EQ(mail.drafts.size(), hasAddress ? 1u : 0u);
        ASSERT_EQ(tab->showsCustomRequest(), c.staysOpen);
        if (!c.staysOpen) continue;
        EXPECT_EQ(sheet->nameField()->text(), "Pixel");
        EXPECT_EQ(sheet->detailsEditor()->toPlainText(), "A tiny fox\nin a cape");
        EXPECT_TRUE(sheet->problemLine()->isVisible());
        // A reachable address that stayed open means the mail program failed; an unreachable one
        // means the build has no address.
        const auto outcome = hasAddress ? CustomBuddyRequest::Outcome::notOpened
                                        : CustomBuddyRequest::Outcome::noAddress;
        // The line shows the same text that explanation returns for that outcome.
        EXPECT_EQ(sheet->problemLine()->text().toStdString(), CustomBuddyRequest::explanation(outcome, c.address));
        // The line fits: the sheet grew by it rather than squeezing the editor.
        EXPECT_GT(sheet->height(), heightBefore);
        // The label is at least as tall as its wrapped text needs at its width, so no line is
        // clipped.
        EXPECT_GE(sheet->problemLine()->height(), sheet->problemLine()->heightForWidth(sheet->problemLine()->width()));
        // The button stays enabled so the user can try again.
        EXPECT_TRUE(sheet->sendButton()->isEnabled());

        // With a working mail program the sheet closes only if the address is reachable. In the
        // no-address case it stays open.
        mail.opens = true;
        click(sheet->sendButton());
        EXPECT_EQ(tab->showsCustomRequest(), !hasAddress) << "sent again once a mail program takes it";
    }
}

// The answer comes later (xdg-open is still trying a program): a second press
// makes no second draft, and a sheet cancelled meanwhile stays closed.
TEST_F(SettingsWindowTest, ARequestAwaitingItsAnswerIsSentOnceAndMayBeCancelled) {
    // holdsAnswers keeps the opener's answer pending until answerNow, like a slow opener.
    mail.opens = false;
    mail.holdsAnswers = true;
    auto view = makeView(SettingsView::Tab::buddies);
    view->show();
    auto* tab = view->buddiesTab();
    tab->openCustomRequest();
    CustomBuddyRequestView* sheet = tab->customRequest();
    sheet->detailsEditor()->setPlainText("A cat");
    click(sheet->sendButton());
    // Return in the name field while the first send awaits its answer must not make a second
    // draft.
    QTest::keyClick(sheet->nameField(), Qt::Key_Return);
    EXPECT_EQ(mail.drafts.size(), 1u);
    EXPECT_TRUE(tab->showsCustomRequest());
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_FALSE(tab->showsCustomRequest());
    // Deferred deletions are flushed so the closed sheet is really destroyed. The late answer must
    // then neither reopen it nor send again.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    mail.answerNow();
    EXPECT_FALSE(tab->showsCustomRequest());
    EXPECT_EQ(mail.drafts.size(), 1u);
}

// In the details editor, Return inserts a newline: the sheet stays open and no draft is made.
TEST_F(SettingsWindowTest, ReturnInTheDetailsStartsANewLine) {
    auto view = makeView(SettingsView::Tab::buddies);
    view->show();
    auto* tab = view->buddiesTab();
    tab->openCustomRequest();
    auto* sheet = tab->customRequest();
    sheet->detailsEditor()->setPlainText("A cat");
    sheet->detailsEditor()->moveCursor(QTextCursor::End);
    QTest::keyClick(sheet->detailsEditor(), Qt::Key_Return);
    EXPECT_TRUE(tab->showsCustomRequest());
    EXPECT_EQ(sheet->detailsEditor()->toPlainText(), "A cat\n");
    EXPECT_TRUE(mail.drafts.empty());
}

} // namespace
} // namespace bramlo::testing
