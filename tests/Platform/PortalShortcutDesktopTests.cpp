// The quick-add key on a Wayland-looking session (XDG_SESSION_TYPE=wayland),
// bound through the fake desktop portal's GlobalShortcuts on the private bus:
// the session and the binding it asks for, the trigger the desktop reports,
// presses, the portal refusing, and (BRAMLO_NO_PORTAL) no portal at all.
#include "Platform/linux/HotKey.h"

#include "PlatformTestApp.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace bramlo {
namespace {

using testing::processEventsFor;
using testing::processEventsUntil;
using Status = HotKey::Status;

// Calls a member of the fake portal's control object over the session bus, blocking up to 15
// seconds; a reply that is not a normal reply is recorded as a non-fatal failure, and the reply's
// arguments are returned either way.
[[maybe_unused]] QVariantList portal(const QString& member, const QVariantList& arguments = {}) {
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.portal.Desktop", "/org/bramlo/Control",
                                                       "org.bramlo.FakePortal", member);
    call.setArguments(arguments);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 15000);
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    return reply.arguments();
}

struct PortalShortcutTest : ::testing::Test {
    // HotKey is steered onto the portal path by the session type, so it is set before each test
    // and unset after, leaving no session type for later tests.
    void SetUp() override { qputenv("XDG_SESSION_TYPE", "wayland"); }
    void TearDown() override { qunsetenv("XDG_SESSION_TYPE"); }
};

#ifndef BRAMLO_NO_PORTAL

TEST_F(PortalShortcutTest, ThePortalBindsAltSpaceAndItsPressesOpenQuickAdd) {
    // The fake portal keeps its refusal flag between tests, so each test sets it first; the
    // refusing test also sets it back at its end.
    portal("RefuseShortcuts", {false});
    portal("SetTrigger", {QStringLiteral("Alt+Space")});
    HotKey hotKey;
    int presses = 0;
    hotKey.setOnPress([&] { ++presses; });
    // Not active before the desktop has said yes.
    EXPECT_EQ(hotKey.registerKey(), Status::failed(HotKey::waylandSession));
    EXPECT_EQ(hotKey.displayTrigger(), "Alt+Space");
    ASSERT_TRUE(processEventsUntil([&] { return hotKey.status() == Status::active(); }));

    const QJsonArray bound = QJsonDocument::fromJson(portal("Shortcuts").value(0).toString().toUtf8()).array();
    ASSERT_EQ(bound.size(), 1);
    EXPECT_EQ(bound[0].toObject().value("id").toString(), "quick-add");
    // The binding asks in the portal's own spelling, ALT+space, while displayTrigger shows
    // Alt+Space.
    EXPECT_EQ(bound[0].toObject().value("preferred_trigger").toString(), "ALT+space");
    EXPECT_EQ(bound[0].toObject().value("description").toString(), "Open Bramlo's quick add");

    portal("Activate", {QStringLiteral("quick-add")});
    ASSERT_TRUE(processEventsUntil([&] { return presses == 1; }));
    // An id other than quick-add must not count; 200 ms of events with no press shows it was
    // ignored.
    portal("Activate", {QStringLiteral("someone-else")});
    processEventsFor(200);
    EXPECT_EQ(presses, 1) << "another shortcut of the session is not ours";

    // Registering again keeps the one binding; letting go stops the presses.
    EXPECT_EQ(hotKey.registerKey(), Status::active());
    // Still one session after the second registerKey, so registering again reuses the session
    // instead of opening another.
    EXPECT_EQ(portal("Sessions").value(0).toStringList().size(), 1);
    hotKey.unregisterKey();
    portal("Activate", {QStringLiteral("quick-add")});
    processEventsFor(200);
    EXPECT_EQ(presses, 1);
}

TEST_F(PortalShortcutTest, TheTriggerTheDesktopChoseIsTheOneShown) {
    portal("RefuseShortcuts", {false});
    portal("SetTrigger", {QStringLiteral("Ctrl+Alt+B")});
    HotKey hotKey;
    hotKey.registerKey();
    ASSERT_TRUE(processEventsUntil([&] { return hotKey.status() == Status::active(); }));
    // The trigger shown is the one the fake portal reports, here Ctrl+Alt+B, not the Alt+Space
    // asked for.
    EXPECT_EQ(hotKey.displayTrigger(), "Ctrl+Alt+B");
}

TEST_F(PortalShortcutTest, AShortcutThePortalRefusesStaysFailed) {
    portal("RefuseShortcuts", {true});
    HotKey hotKey;
    int presses = 0;
    hotKey.setOnPress([&] { ++presses; });
    hotKey.registerKey();
    ASSERT_TRUE(processEventsUntil([&] { return hotKey.status() == Status::failed(HotKey::portalRefused); }));
    // A refused key still shows the trigger it asked for.
    EXPECT_EQ(hotKey.displayTrigger(), "Alt+Space");
    portal("Activate", {QStringLiteral("quick-add")});
    processEventsFor(200);
    EXPECT_EQ(presses, 0);
    portal("RefuseShortcuts", {false});
}

#else

TEST_F(PortalShortcutTest, WithoutAPortalTheKeyStaysFailed) {
    HotKey hotKey;
    // Without a portal the immediate status matches the portal case; only the later events differ.
    EXPECT_EQ(hotKey.registerKey(), Status::failed(HotKey::waylandSession));
    processEventsFor(300); // the portal's absence is learnt meanwhile
    EXPECT_EQ(hotKey.status(), Status::failed(HotKey::waylandSession));
}

#endif

} // namespace
} // namespace bramlo
