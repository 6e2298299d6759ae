// Our StatusNotifierItem as a host reads it, off the bus (the desktop tests
// put it on one, with the fake watcher and with the real xfce4-panel).
#include "Platform/linux/StatusNotifierItem.h"
#include "Platform/linux/StatusNotifierItemAdaptor.h"

#include "PlatformTestApp.h"

#include <QColor>
#include <QIcon>
#include <QPixmap>

#include <gtest/gtest.h>

namespace bramlo {
namespace {

struct StatusNotifierItemTest : ::testing::Test {
    StatusNotifierItem item{QStringLiteral("bramlo"), QStringLiteral("Bramlo"),
                            QDBusConnection(QStringLiteral("no bus"))};
    StatusNotifierItemAdaptor& adaptor = *item.findChild<StatusNotifierItemAdaptor*>();
    // How often each signal that tells a host to read again went out.
    int newTitle = 0;
    int newToolTip = 0;
    int newIcon = 0;

    void SetUp() override {
        QObject::connect(&adaptor, &StatusNotifierItemAdaptor::NewTitle, [this] { ++newTitle; });
        QObject::connect(&adaptor, &StatusNotifierItemAdaptor::NewToolTip, [this] { ++newToolTip; });
        QObject::connect(&adaptor, &StatusNotifierItemAdaptor::NewIcon, [this] { ++newIcon; });
    }
};

// xfce4-panel shows the title where the tool tip is empty, and shows it again
// the moment it is told the tool tip changed, under the pointer that has just
// clicked: the title goes and comes back with the tool tip.
TEST_F(StatusNotifierItemTest, TheTitleGoesAndComesBackWithTheToolTip) {
    struct Step {
        const char* toolTip;
        const char* title;
        int titleSignals;
        int toolTipSignals;
    };
    const Step steps[] = {
        {"Bramlo — 2 overdue", "Bramlo", 1, 1},
        {"Bramlo — 3 overdue", "Bramlo", 1, 2},
        {"Bramlo — 3 overdue", "Bramlo", 1, 2}, // nothing changed, nothing said
        {"", "", 2, 3},                         // the menu panel opens
        {"Bramlo — all clear", "Bramlo", 3, 4}, // and closes
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.toolTip);
        item.setToolTip(QString::fromUtf8(step.toolTip));
        EXPECT_EQ(adaptor.title(), QString::fromUtf8(step.title));
        const SniToolTip sent = adaptor.toolTip();
        EXPECT_EQ(sent.title, QString::fromUtf8(step.toolTip));
        EXPECT_TRUE(sent.text.isEmpty());
        EXPECT_TRUE(sent.iconName.isEmpty());
        EXPECT_EQ(newTitle, step.titleSignals);
        EXPECT_EQ(newToolTip, step.toolTipSignals);
    }
    EXPECT_EQ(adaptor.id(), "bramlo");
    EXPECT_EQ(adaptor.status(), "Active");
    EXPECT_EQ(adaptor.category(), "ApplicationStatus");
    EXPECT_FALSE(adaptor.itemIsMenu());
}

// Pictures go as ARGB32 in network byte order at the sizes trays draw, with
// the name beside them when there is one; each change is announced.
TEST_F(StatusNotifierItemTest, TheIconGoesAsPicturesAndByName) {
    QPixmap picture(48, 48);
    picture.fill(QColor(0x12, 0x34, 0x56, 0xff));
    item.setIcon(QIcon(picture), QString());
    EXPECT_EQ(newIcon, 1);
    EXPECT_EQ(adaptor.iconName(), "");
    const SniPixmaps pixmaps = adaptor.iconPixmap();
    std::vector<int> sides;
    for (const SniPixmap& pixmap : pixmaps) {
        sides.push_back(pixmap.width);
        EXPECT_EQ(pixmap.height, pixmap.width);
        ASSERT_EQ(pixmap.argb.size(), pixmap.width * pixmap.height * 4);
        EXPECT_EQ(pixmap.argb.left(4), QByteArray("\xff\x12\x34\x56", 4)) << pixmap.width;
    }
    EXPECT_EQ(sides, (std::vector<int>{16, 22, 24, 32, 48}));

    QPixmap other(48, 48);
    other.fill(Qt::white);
    item.setIcon(QIcon(other), QStringLiteral("bramlo-symbolic"));
    EXPECT_EQ(newIcon, 2);
    EXPECT_EQ(adaptor.iconName(), "bramlo-symbolic");
    EXPECT_EQ(adaptor.iconPixmap().front().argb.left(4), QByteArray("\xff\xff\xff\xff", 4)) << "drawn again";

    item.setIcon(QIcon(), QString());
    EXPECT_TRUE(adaptor.iconPixmap().isEmpty());
}

// A host's left click (Activate) and right click (ContextMenu) are clicks;
// a middle click and the wheel are not.
TEST_F(StatusNotifierItemTest, ActivateAndContextMenuAreClicks) {
    int clicks = 0;
    item.onClick = [&] { ++clicks; };
    adaptor.Activate(100, 1060);
    adaptor.ContextMenu(100, 1060);
    adaptor.SecondaryActivate(100, 1060);
    adaptor.Scroll(120, QStringLiteral("vertical"));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(item.geometry(), QRect());
}

// Without a bus the item stays off it, and says so, and the program goes on.
TEST_F(StatusNotifierItemTest, WithoutABusNothingIsRegistered) {
    EXPECT_FALSE(StatusNotifierItem::hostPresent(QDBusConnection(QStringLiteral("no bus"))));
    item.show();
    item.setToolTip(QStringLiteral("Bramlo — all clear"));
    EXPECT_EQ(item.toolTip(), "Bramlo — all clear");
}

} // namespace
} // namespace bramlo
