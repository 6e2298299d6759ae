// Pictures of the settings window's tabs, the update window's phases and the
// custom-buddy sheet, light and dark, to look at. They land in the build's
// render output; with BRAMLO_UPDATE_SCREENSHOTS=1 also in screenshots/ next to
// this file, where the committed ones live. The test itself only checks that
// each picture has the window's size and is more than a blank fill.

#include "SettingsWindowTestSupport.h"

#include "BramloApp/settings/CustomBuddyRequestView.h"
#include "BramloApp/settings/GeneralTab.h"
#include "BramloApp/settings/MoreBuddiesView.h"
#include "BramloApp/settings/SettingsWindowController.h"
#include "BramloApp/settings/UpdateView.h"
#include "BramloApp/settings/UpdateWindow.h"
#include "TestSupport/FakeMail.h"
#include "TestSupport/ImageComparison.h"
#include "TestSupport/TimeScale.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>

#include <set>

namespace bramlo::testing {
namespace {

int distinctColours(const QImage& image) {
    std::set<QRgb> colours;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); y += 2) {
        for (int x = 0; x < argb.width(); x += 2) colours.insert(argb.pixel(x, y));
    }
    return static_cast<int>(colours.size());
}

// Lets pending layout and show events run, as the program's event loop would
// before the window is first painted.
void settle() {
    for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
}

void keep(const QImage& image, const QString& name) {
    saveRenderOutput(image, name);
    if (qEnvironmentVariable("BRAMLO_UPDATE_SCREENSHOTS") == "1") {
        QDir().mkpath(BRAMLO_SCREENSHOT_DIR);
        image.save(QString(BRAMLO_SCREENSHOT_DIR) + "/" + name + ".png");
    }
    EXPECT_GT(distinctColours(image), 20) << name.toStdString() << " looks blank";
}

const char* schemeName(ColorScheme scheme) { return scheme == ColorScheme::dark ? "dark" : "light"; }

class SettingsScreenshots : public SettingsWindowTest, public ::testing::WithParamInterface<ColorScheme> {
protected:
    void SetUp() override {
        Appearance::shared().setColorSchemePreference(GetParam());
        QGuiApplication::setWindowIcon(QIcon(QString(BRAMLO_BUILD_RESOURCES_DIR) + "/Icons/AppIcon-" +
                                             (GetParam() == ColorScheme::dark ? "Dark" : "Light") + ".png"));
        registry->current = LoginItemState::enabled;
        launchAtLogin->refresh();
        // One row with a button, one coral badge, the rest allowed.
        notificationAccess = NotificationAccess::notDetermined;
        focusAccess = FocusAccess::unavailable;
    }
    QString name(const char* what) const { return QString("%1-%2").arg(what, schemeName(GetParam())); }
};

TEST_P(SettingsScreenshots, EachTab) {
    SettingsWindowController controller;
    const std::pair<SettingsView::Tab, const char*> tabs[] = {{SettingsView::Tab::general, "settings-general"},
                                                              {SettingsView::Tab::buddies, "settings-buddies"},
                                                              {SettingsView::Tab::about, "settings-about"}};
    for (const auto& [tab, what] : tabs) {
        controller.show(makeView(tab, HotKeyStatus::taken()).release());
        settle();
        const QImage image = controller.window()->grab().toImage();
        EXPECT_EQ(image.size(), QSize(620, 470));
        keep(image, name(what));
    }
    // The whole General tab, scrolled through in one picture.
    controller.show(makeView(SettingsView::Tab::general, HotKeyStatus::taken()).release());
    auto* general = static_cast<SettingsView*>(controller.content())->general();
    QWidget* content = general->widget();
    content->resize(general->viewport()->width(), content->sizeHint().height());
    QImage whole(content->size(), QImage::Format_ARGB32_Premultiplied);
    whole.fill(controller.window()->palette().color(QPalette::Window));
    content->render(&whole, {}, {}, QWidget::DrawChildren);
    keep(whole, name("settings-general-whole"));
}

// The General tab with the app icon list dropped open: the list is a window
// of its own, drawn onto the settings window where it stands.
TEST_P(SettingsScreenshots, AppIconListOpen) {
    SettingsWindowController controller;
    controller.show(makeView(SettingsView::Tab::general, HotKeyStatus::taken()).release());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller.window(), scaledTimeout(15000)));
    auto* icon = child<QComboBox>(*controller.window(), "BramloAppIconPicker");
    icon->showPopup();
    QWidget* list = icon->view()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list, scaledTimeout(15000)));
    settle();
    QImage image = controller.window()->grab().toImage();
    {
        QPainter painter(&image);
        painter.drawImage(list->mapToGlobal(QPoint()) - controller.window()->mapToGlobal(QPoint()),
                          list->grab().toImage());
    }
    icon->hidePopup();
    keep(image, name("settings-app-icon-list"));
}

TEST_P(SettingsScreenshots, UpdatePhases) {
    const UpdateFeed offered{"1.4.2",
                             "Bramlo-1.4.2.deb",
                             std::string(64, 'a'),
                             {"Buddies blink more naturally", "Snooze remembers how long you chose last time",
                              "The quick add understands “next Friday at noon”"},
                             std::nullopt};
    const std::pair<UpdateModel::Phase, const char*> phases[] = {
        {UpdateModel::Available{offered}, "update-available"},
        {UpdateModel::Downloading{offered}, "update-downloading"},
        {UpdateModel::Ready{"/home/user/Downloads/Bramlo-1.4.2.deb"}, "update-ready"},
        {UpdateModel::Error{UpdateModel::mismatchMessage}, "update-error"},
        {UpdateModel::Failed{}, "update-failed"},
        {UpdateModel::Failed{.noServer = true}, "update-no-server"},
        {UpdateModel::UpToDate{}, "update-uptodate"},
    };
    UpdateWindow window({}, "1.3.0");
    for (const auto& [phase, what] : phases) {
        window.show(UpdateModel::create(phase, {}));
        settle();
        const QImage image = window.window()->grab().toImage();
        EXPECT_EQ(image.size(), QSize(460, 380));
        keep(image, name(what));
    }
}

TEST_P(SettingsScreenshots, CustomBuddySheet) {
    FakeMail mail;
    CustomBuddyRequestView empty(mail.mail());
    empty.show();
    settle();
    keep(empty.grab().toImage(), name("custom-buddy-empty"));

    CustomBuddyRequestView filled(mail.mail());
    filled.nameField()->setText("Pixel");
    filled.detailsEditor()->setPlainText("A tiny orange fox in a green scarf.\nSpeaks softly, loves puns.");
    filled.show();
    settle();
    keep(filled.grab().toImage(), name("custom-buddy-filled"));

    // No mail program took the draft: the sheet stays, taller by the line that says so.
    mail.opens = false;
    filled.sendButton()->click();
    settle();
    keep(filled.grab().toImage(), name("custom-buddy-not-opened"));
}

INSTANTIATE_TEST_SUITE_P(Schemes, SettingsScreenshots, ::testing::Values(ColorScheme::light, ColorScheme::dark),
                         [](const auto& info) { return std::string(schemeName(info.param)); });

} // namespace
} // namespace bramlo::testing
