// The Buddies tab's cards and the custom-buddy sheet, offscreen.

#include "SettingsWindowTestSupport.h"

#include "BramloApp/settings/CustomBuddyRequest.h"
#include "BramloApp/settings/CustomBuddyRequestView.h"
#include "BramloApp/settings/MoreBuddiesView.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace bramlo::testing {
namespace {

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
    const QRect last = custom->geometry();
    EXPECT_EQ(last.left() - cards.front()->geometry().left(), 4 * (104 + 12));
    EXPECT_LE(custom->mapTo(view.get(), QPoint(last.width(), 0)).x(), 620 - 22);
    EXPECT_EQ(MoreBuddiesView::tagline("nobody"), "");
}

TEST_F(SettingsWindowTest, TheRingFollowsTheStoredChoice) {
    settings.setSelectedBuddyID("nobody"); // names no offered buddy: the first is ringed
    auto view = makeView(SettingsView::Tab::buddies);
    view->show();
    const auto& cards = view->buddiesTab()->cards();
    auto ringed = [&] {
        std::vector<bool> selected;
        for (auto* card : cards) selected.push_back(card->isSelected());
        return selected;
    };
    EXPECT_EQ(ringed(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(cards[0]->accessibleName(), "Dav, selected");

    click(cards[2]);
    EXPECT_EQ(selectedBuddies, std::vector<std::string>{"zove"});
    EXPECT_EQ(ringed(), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(cards[0]->accessibleName(), "Dav");
    // The chosen card again: chosen again.
    click(cards[2]);
    EXPECT_EQ(selectedBuddies.size(), 2u);

    auto* custom = view->buddiesTab()->customCard();
    EXPECT_FALSE(custom->isSelected());
    EXPECT_EQ(custom->accessibleName(), "Custom");
    EXPECT_EQ(custom->objectName(), "BramloCustomBuddy");

    // A selection callback that stores nothing moves no ring.
    MoreBuddiesView bare("veda", buddies, Personality::calm, [](const std::string&) {}, {});
    click(bare.cards()[0]);
    EXPECT_TRUE(bare.cards()[1]->isSelected());
    EXPECT_FALSE(bare.cards()[0]->isSelected());
}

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

    EXPECT_FALSE(sheet->sendButton()->isEnabled());
    sheet->detailsEditor()->setPlainText(" \n\t \n");
    EXPECT_FALSE(sheet->sendButton()->isEnabled());
    // Return in the name field does nothing while sending is impossible.
    QTest::keyClick(sheet->nameField(), Qt::Key_Return);
    EXPECT_TRUE(tab->showsCustomRequest());
    EXPECT_TRUE(openedLinks.empty());

    sheet->nameField()->setText("  Pixel  ");
    sheet->detailsEditor()->setPlainText("  A tiny fox & a cape = 100% joy 🦊\nTalks softly.  ");
    EXPECT_TRUE(sheet->sendButton()->isEnabled());
    QTest::keyClick(sheet->nameField(), Qt::Key_Return);
    EXPECT_FALSE(tab->showsCustomRequest());
    ASSERT_EQ(openedLinks.size(), 1u);
    const auto expected = CustomBuddyRequest::mailURL("  Pixel  ",
                                                      "  A tiny fox & a cape = 100% joy 🦊\nTalks softly.  ");
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(openedLinks.front(), *expected);

    // Opened again: empty, and Escape closes it without sending.
    click(tab->customCard());
    ASSERT_TRUE(tab->showsCustomRequest());
    sheet = tab->customRequest();
    EXPECT_TRUE(sheet->nameField()->text().isEmpty());
    EXPECT_TRUE(sheet->detailsEditor()->toPlainText().isEmpty());
    sheet->detailsEditor()->setPlainText("Something");
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_FALSE(tab->showsCustomRequest());
    EXPECT_EQ(openedLinks.size(), 1u);

    click(tab->customCard());
    click(tab->customRequest()->cancelButton());
    EXPECT_FALSE(tab->showsCustomRequest());
    EXPECT_EQ(openedLinks.size(), 1u);
}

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
    EXPECT_TRUE(openedLinks.empty());
}

} // namespace
} // namespace bramlo::testing
