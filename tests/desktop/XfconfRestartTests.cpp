// xfconfd ending in the middle of a session, under Debian's real xfconfd on
// the private bus, which starts it again when it is called (as a desktop's
// bus does). Nothing else in these sessions calls xfconf: when xfconfd comes
// back, the program's own read brought it back. Each change must reach the
// system monitor and, through it, the delivery rule in Focus mode.
#include "DesktopTest.h"

#include "Platform/linux/DesktopAppearance.h"
#include "Platform/linux/SystemMonitor.h"
#include "Platform/linux/XfconfProperty.h"
#include "Reminders/DeliveryPolicy.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace bramlo {
namespace {

using testing::waitUntil;

const QString xfconf = QStringLiteral("org.xfce.Xfconf");

class FixedIdleTime : public IdleTime {
public:
    std::optional<double> seconds() override { return 0.0; }
};

void run(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

void setDoNotDisturb(bool on) {
    run(std::string("xfconf-query -c xfce4-notifyd -p /do-not-disturb -n -t bool -s ") + (on ? "true" : "false"));
}

bool xfconfdRuns() { return QDBusConnection::sessionBus().interface()->isServiceRegistered(xfconf); }

// Gone, or a zombie its parent hasn't collected yet.
bool processEnded(uint pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) == "Z";
}

// Ends xfconfd as the system would when it is idle, and waits until it has
// left the bus and ended (it writes its settings out as it goes).
void stopXfconfd() {
    const uint pid = QDBusConnection::sessionBus().interface()->servicePid(xfconf);
    ASSERT_NE(pid, 0u) << "xfconfd isn't running";
    ASSERT_EQ(::kill(pid_t(pid), SIGTERM), 0);
    ASSERT_TRUE(waitUntil([&] { return !xfconfdRuns() && processEnded(pid); })) << "xfconfd didn't end";
}

DeliveryDecision::Kind normalReminder(const SystemMonitor& monitor) {
    const DeliveryContext context{true, monitor.systemFocusActive(), monitor.focusStatusKnown(),
                                  monitor.isScreenLocked(), monitor.idleSeconds()};
    return DeliveryPolicy::decide(false, context).kind();
}

TEST(XfconfRestartTest, WhenXfconfdEndsTheStateIsReadAgainAndFocusModeKeepsNotifying) {
    ASSERT_EQ(qEnvironmentVariable("XDG_CURRENT_DESKTOP"), "XFCE");
    setDoNotDisturb(false);
    DesktopAppearance appearance;
    SystemMonitor::Options options;
    options.idleTime = std::make_unique<FixedIdleTime>();
    SystemMonitor monitor(appearance, std::move(options));
    int changes = 0;
    monitor.onFocusStatusChange = [&] { ++changes; };
    ASSERT_TRUE(waitUntil([&] { return monitor.focusStatusKnown(); }));
    EXPECT_EQ(changes, 1) << "the first answer made the state known";
    EXPECT_EQ(normalReminder(monitor), DeliveryDecision::Kind::notify);

    stopXfconfd();
    // Ending changes no setting: do-not-disturb is still known to be off.
    EXPECT_TRUE(monitor.focusStatusKnown());
    EXPECT_EQ(normalReminder(monitor), DeliveryDecision::Kind::notify);
    // The program's read brings it back (no sooner than the pacing allows),
    // and its answer keeps the state known.
    ASSERT_TRUE(waitUntil([] { return xfconfdRuns(); })) << "nothing read the state again";
    testing::spin(100);
    EXPECT_TRUE(monitor.focusStatusKnown());
    EXPECT_EQ(normalReminder(monitor), DeliveryDecision::Kind::notify);
    EXPECT_EQ(changes, 1) << "the state never moved";

    // The new xfconfd's changes are followed, and the monitor tells of them.
    setDoNotDisturb(true);
    ASSERT_TRUE(waitUntil([&] { return monitor.systemFocusActive(); }));
    EXPECT_EQ(normalReminder(monitor), DeliveryDecision::Kind::peek);
    EXPECT_EQ(changes, 2);
}

// The pacing of the reads, with the clock and the timer in the test's hands.
struct PacedProperty {
    ReadPacing::Clock::time_point now{};
    std::vector<std::pair<std::chrono::milliseconds, std::function<void()>>> timers;
    std::unique_ptr<XfconfProperty> property;

    PacedProperty() {
        XfconfProperty::Timing timing;
        timing.now = [this] { return now; };
        timing.after = [this](std::chrono::milliseconds delay, std::function<void()> call) {
            timers.emplace_back(delay, std::move(call));
        };
        property = std::make_unique<XfconfProperty>("xfce4-notifyd", "/do-not-disturb", nullptr, timing);
    }
    bool isOn() const { return property->isRead() && property->value() && property->value()->toBool(); }
};

TEST(XfconfRestartTest, ReadsAgainAtOnceOrOnceTheLeastIntervalHasPassedWithWhatXfconfdNowHolds) {
    setDoNotDisturb(true);
    PacedProperty paced;
    ASSERT_TRUE(waitUntil([&] { return paced.isOn(); }));

    // Gone right after the first read: the next waits for the rest of the interval.
    stopXfconfd();
    ASSERT_TRUE(waitUntil([&] { return !paced.timers.empty(); }));
    ASSERT_EQ(paced.timers.size(), 1u);
    EXPECT_EQ(paced.timers[0].first, ReadPacing::Intervals{}.least);
    EXPECT_TRUE(paced.isOn()) << "the value is kept meanwhile";
    EXPECT_FALSE(xfconfdRuns()) << "a read went out all the same";

    // Meanwhile do-not-disturb was turned off in the settings file.
    const QString file =
        QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("xfce4/xfconf/xfce-perchannel-xml/xfce4-notifyd.xml");
    QFile channel(file);
    ASSERT_TRUE(channel.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
    channel.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<channel name=\"xfce4-notifyd\" version=\"1.0\">\n"
                  "  <property name=\"do-not-disturb\" type=\"bool\" value=\"false\"/>\n</channel>\n");
    channel.close();

    paced.now += ReadPacing::Intervals{}.least;
    auto fire = std::move(paced.timers[0].second);
    paced.timers.clear();
    fire();
    ASSERT_TRUE(waitUntil([&] { return paced.property->isRead() && !paced.isOn(); }));
    EXPECT_TRUE(xfconfdRuns());

    // Gone long after the last read: read again at once.
    paced.now += std::chrono::minutes(10);
    stopXfconfd();
    ASSERT_TRUE(waitUntil([] { return xfconfdRuns(); })) << "nothing read the state again";
    EXPECT_TRUE(paced.timers.empty());
    EXPECT_TRUE(waitUntil([&] { return paced.property->isRead(); }));
    EXPECT_FALSE(paced.isOn());
}

} // namespace
} // namespace bramlo
