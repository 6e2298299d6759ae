// The update window following its model through each phase, offscreen.

#include "SettingsWindowTestSupport.h"

#include "BramloApp/settings/UpdateView.h"
#include "BramloApp/settings/UpdateWindow.h"

#include <QAccessible>

namespace bramlo::testing {
namespace {

// The default gives two notes, so the notes area has something to show; pass `{}` for a feed
// without notes.
UpdateFeed feed(std::vector<std::string> notes = {"Buddies blink more naturally", "Snooze remembers your choice"}) {
    return UpdateFeed{"1.4.2", "Bramlo-1.4.2.deb", std::string(64, 'a'), std::move(notes), std::nullopt};
}

// No network: a model whose download never gets past the trust rule.
std::shared_ptr<UpdateModel> model(UpdateModel::Phase phase) {
    // No downloads folder and an opener that always fails, so no phase can reach the file system
    // or open a link.
    UpdateModel::Environment environment;
    environment.server = BramloServer("bramlo.invalid");
    environment.downloadsFolder = [] { return std::optional<std::filesystem::path>(); };
    environment.opener = [](const QUrl&) { return false; };
    return UpdateModel::create(std::move(phase), std::move(environment));
}

// Titles are collected in the order `visibleButtons()` returns them, which the tests compare in
// full.
std::vector<QString> buttonTitles(const UpdateView& view) {
    std::vector<QString> titles;
    for (auto* button : view.visibleButtons()) titles.push_back(button->text());
    return titles;
}

// Reuses the settings fixture only for its shared setup and teardown.
class UpdateWindowTest : public SettingsWindowTest {};

TEST_F(UpdateWindowTest, EachPhaseShowsItsTextsAndButtons) {
    struct Case {
        UpdateModel::Phase phase;
        QString title;
        QString subtitle;
        bool notes;
        bool progress;
        bool ready;
        std::vector<QString> buttons;
    };
    const std::vector<Case> cases{
        {UpdateModel::Available{feed()},
         "A new Bramlo is ready",
         "Version 1.4.2 is available. You have 1.2.",
         true,
         false,
         false,
         {"Skip this version", "Remind me later", "Download update"}},
        {UpdateModel::Available{feed({})},
         "A new Bramlo is ready",
         "Version 1.4.2 is available. You have 1.2.",
         false,
         false,
         false,
         {"Skip this version", "Remind me later", "Download update"}},
        {UpdateModel::Downloading{feed()},
         "A new Bramlo is ready",
         "Version 1.4.2 is available. You have 1.2.",
         false,
         true,
         false,
         {}},
        {UpdateModel::Ready{"/tmp/Bramlo-1.4.2.deb"},
         "Almost done",
         "The update is in your Downloads folder.",
         false,
         false,
         true,
         {"Quit Bramlo"}},
        {UpdateModel::Error{"Something broke."}, "Update problem", "Something broke.", false, false, false, {"OK"}},
        {UpdateModel::Failed{},
         "Couldn’t check for updates",
         "Check your internet connection and try again.",
         false,
         false,
         false,
         {"OK"}},
        {UpdateModel::Failed{.noServer = true},
         "No update server",
         "This build of Bramlo doesn’t check a server for updates.",
         false,
         false,
         false,
         {"OK"}},
        {UpdateModel::UpToDate{},
         "You’re up to date",
         "Bramlo 1.2 is the newest version.",
         false,
         false,
         false,
         {"OK"}},
    };
    // Each case gets a new model and view, so no phase carries state over to the next.
    for (const auto& c : cases) {
        // Failures inside the loop are labelled with the case's title.
        SCOPED_TRACE(c.title.toStdString());
        // No quit callback, and "1.2" as the running version that the subtitles quote.
        UpdateView view(model(c.phase), {}, "1.2");
        view.show();
        EXPECT_EQ(view.title(), c.title);
        EXPECT_EQ(view.subtitle(), c.subtitle);
        EXPECT_EQ(view.showsNotes(), c.notes);
        EXPECT_EQ(view.showsProgress(), c.progress);
        EXPECT_EQ(view.showsReadyText(), c.ready);
        EXPECT_EQ(buttonTitles(view), c.buttons);
    }
}

TEST_F(UpdateWindowTest, ButtonsReachTheModelsCallbacks) {
    auto offer = model(UpdateModel::Available{feed()});
    std::vector<std::string> skipped;
    int closes = 0;
    int quits = 0;
    offer->onSkip = [&](const std::string& version) { skipped.push_back(version); };
    offer->onClose = [&] { ++closes; };
    UpdateView view(
        offer, [&] { ++quits; }, "1.2");
    view.show();
    // The first button is "Skip this version", which should hand the feed's version to `onSkip`.
    click(view.visibleButtons()[0]);
    EXPECT_EQ(skipped, std::vector<std::string>{"1.4.2"});
    // "Remind me later" only closes the window, so it reaches `onClose`.
    click(view.visibleButtons()[1]);
    EXPECT_EQ(closes, 1);

    auto ready = model(UpdateModel::Ready{"/tmp/Bramlo-1.4.2.deb"});
    UpdateView readyView(
        ready, [&] { ++quits; }, "1.2");
    readyView.show();
    // In the ready phase the only button is "Quit Bramlo", which calls the quit callback given to
    // the view, not anything on the model.
    click(readyView.visibleButtons()[0]);
    EXPECT_EQ(quits, 1);

    auto answer = model(UpdateModel::UpToDate{});
    answer->onClose = [&] { ++closes; };
    UpdateView answerView(answer, {}, "1.2");
    answerView.show();
    // Return triggers the view's default button, here "OK", which reaches `onClose` a second time.
    QTest::keyClick(&answerView, Qt::Key_Return);
    EXPECT_EQ(closes, 2);
}

TEST_F(UpdateWindowTest, TheViewFollowsItsModelsPhase) {
    // The feed points off the trusted domain: pressing Return (the download
    // button's key) ends in the untrusted message without any network access.
    UpdateFeed offered = feed();
    offered.url = "https://elsewhere.example/Bramlo.deb";
    auto offer = model(UpdateModel::Available{offered});
    UpdateView view(offer, {}, "1.2");
    view.show();
    QTest::keyClick(&view, Qt::Key_Return);
    // ASSERT, because the checks below read the error view and mean nothing if the phase did not
    // change.
    ASSERT_TRUE(std::holds_alternative<UpdateModel::Error>(offer->phase().value()));
    EXPECT_EQ(view.title(), "Update problem");
    EXPECT_EQ(view.subtitle(), QString::fromStdString(UpdateModel::untrustedMessage("bramlo.invalid")));
    EXPECT_EQ(buttonTitles(view), std::vector<QString>{"OK"});
    EXPECT_FALSE(view.showsNotes());
}

TEST_F(UpdateWindowTest, OneWindowShowsEachNewModel) {
    int quits = 0;
    UpdateWindow window([&] { ++quits; }, "1.2");
    // The window is made lazily, so there is none before the first `show`.
    EXPECT_EQ(window.window(), nullptr);
    window.show(model(UpdateModel::Available{feed()}));
    QWidget* shown = window.window();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->windowTitle(), "Bramlo Update");
    EXPECT_EQ(shown->size(), QSize(460, 380));
    EXPECT_TRUE(shown->isVisible());
    // A QPointer becomes null once the view it points to is deleted, which is checked after the
    // second show.
    const QPointer<UpdateView> first = window.view();

    // The position set before closing must still hold after the next show, because the same window
    // is reused.
    shown->move(70, 80);
    window.close();
    EXPECT_FALSE(shown->isVisible());
    window.show(model(UpdateModel::UpToDate{}));
    EXPECT_EQ(window.window(), shown);
    EXPECT_EQ(shown->pos(), QPoint(70, 80));
    EXPECT_EQ(window.view()->title(), "You’re up to date");
    // Flushes pending deferred deletes, so the first view's deletion has run before `first` is
    // tested.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    // The UpToDate model was given no `onClose`, so pressing OK must still work without one.
    click(window.view()->visibleButtons()[0]); // OK without a close callback: nothing breaks
}

TEST_F(UpdateWindowTest, TheWindowIsADialogReadWithItsButtonAndEscapeClosesIt) {
    UpdateWindow window([] {}, "1.2");
    const UpdateModel::Phase phases[] = {UpdateModel::Failed{}, UpdateModel::Error{"Something broke."},
                                         UpdateModel::UpToDate{}, UpdateModel::Available{feed()}};
    for (const UpdateModel::Phase& phase : phases) {
        window.show(model(phase));
        QWidget* shown = window.window();
        SCOPED_TRACE(window.view()->title().toStdString());
        // Keyboard focus and accessibility are read only once the window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(shown));
        QAccessibleInterface* top = QAccessible::queryAccessibleInterface(shown);
        ASSERT_NE(top, nullptr);
        // Either role is accepted, so the test does not depend on how the platform reports a
        // dialog.
        EXPECT_TRUE(top->role() == QAccessible::Dialog || top->role() == QAccessible::Window)
            << "role " << int(top->role());
        // What a reader says as the window opens: the button with the keyboard, and the message with it.
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        // Focus starts on the default button, so its accessible description is the first thing
        // read aloud and must carry the title and subtitle.
        EXPECT_EQ(focused, window.view()->defaultButton());
        const QString heard = QAccessible::queryAccessibleInterface(focused)->text(QAccessible::Description);
        EXPECT_TRUE(heard.contains(window.view()->title())) << heard.toStdString();
        EXPECT_TRUE(heard.contains(window.view()->subtitle())) << heard.toStdString();
        // Escape is sent to the focused button; the window must hide whatever the phase.
        QTest::keyClick(focused, Qt::Key_Escape);
        EXPECT_FALSE(shown->isVisible()) << "Escape closes the window";
    }
}

} // namespace
} // namespace bramlo::testing
