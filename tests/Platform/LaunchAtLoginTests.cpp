/*
 * Tests LaunchAtLogin against FakeLoginItemRegistry. The tests set that fake's current state, its
 * afterRegistering state and its failure message, and read its log of calls. The constructor's
 * flag decides whether the registry is used at all. status maps the registry's state, set
 * registers or unregisters, and refresh reads the state again. Observers are told of each change
 * to status or lastError.
 */
#include "Platform/linux/LaunchAtLogin.h"

#include "TestSupport/FakeLoginItemRegistry.h"
#include "TestSupport/PlatformDoubles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace bramlo {
namespace {

using testing::FakeLoginItemRegistry;
using Status = LaunchAtLogin::Status;

// The registry is shared with every LaunchAtLogin the test makes, and make adds an observer that
// counts notifications.
struct LaunchAtLoginTest : ::testing::Test {
    std::shared_ptr<FakeLoginItemRegistry> registry = std::make_shared<FakeLoginItemRegistry>();
    int notifications = 0;

    std::unique_ptr<LaunchAtLogin> make(bool enabled) {
        auto launch = std::make_unique<LaunchAtLogin>(enabled, registry);
        launch->observers().add([this] { ++notifications; });
        return launch;
    }
};

TEST_F(LaunchAtLoginTest, TheSystemStatesMapToTheStatuses) {
    const std::pair<LoginItemState, Status> table[] = {
        {LoginItemState::notRegistered, Status::disabled},
        {LoginItemState::enabled, Status::enabled},
        {LoginItemState::requiresApproval, Status::needsApproval},
        {LoginItemState::notFound, Status::unavailable},
    };
    for (const auto& [state, status] : table) {
        registry->current = state;
        // Made without an observer. The status is read from the registry at construction.
        const LaunchAtLogin launch(true, registry);
        EXPECT_EQ(launch.status(), status) << int(state);
        // needsApproval counts as on as well as enabled; disabled and unavailable do not.
        EXPECT_EQ(launch.isOn(), status == Status::enabled || status == Status::needsApproval) << int(state);
    }
}

TEST_F(LaunchAtLoginTest, ADisabledInstanceIsUnavailableAndNeverTouchesTheSystem) {
    registry->current = LoginItemState::enabled;
    auto launch = make(false);
    launch->set(true);
    launch->set(false);
    launch->refresh();
    EXPECT_EQ(launch->status(), Status::unavailable);
    EXPECT_FALSE(launch->isOn());
    EXPECT_EQ(launch->lastError(), std::nullopt);
    // A disabled instance makes no registry call at all, not even a state query.
    EXPECT_THAT(registry->calls, ::testing::IsEmpty());
    EXPECT_EQ(registry->current, LoginItemState::enabled);
}

TEST_F(LaunchAtLoginTest, TurningOnAndOffFollowsTheSystemAndTellsObserversOfEachChange) {
    auto launch = make(true);
    EXPECT_EQ(launch->status(), Status::disabled);
    launch->set(true);
    EXPECT_EQ(launch->status(), Status::enabled);
    EXPECT_EQ(notifications, 1);
    launch->set(true); // no change, no word
    EXPECT_EQ(notifications, 1);
    launch->set(false);
    EXPECT_EQ(launch->status(), Status::disabled);
    EXPECT_EQ(notifications, 2);
    // Construction queries the state, and each set makes its change and then reads the state
    // again. The repeated set(true) still registers, but with no status change it sends no
    // notification.
    EXPECT_THAT(registry->calls,
                ::testing::ElementsAre("state", "register", "state", "register", "state", "unregister", "state"));
}

TEST_F(LaunchAtLoginTest, ASystemThatAsksForApprovalCountsAsOn) {
    registry->afterRegistering = LoginItemState::requiresApproval;
    auto launch = make(true);
    launch->set(true);
    EXPECT_EQ(launch->status(), Status::needsApproval);
    EXPECT_TRUE(launch->isOn());
}

TEST_F(LaunchAtLoginTest, AFailedChangeKeepsTheStatusAndShowsWhyUntilAChangeSucceeds) {
    registry->current = LoginItemState::enabled;
    auto launch = make(true);
    registry->failure = "The folder couldn't be written: Permission denied";
    launch->set(false);
    EXPECT_EQ(launch->status(), Status::enabled);
    EXPECT_EQ(launch->lastError(), "The folder couldn't be written: Permission denied");
    // The failed unregister leaves the status enabled and records the registry's message as
    // lastError. That single notification is for the error.
    EXPECT_EQ(notifications, 1);

    registry->failure.reset();
    launch->set(false);
    EXPECT_EQ(launch->status(), Status::disabled);
    EXPECT_EQ(launch->lastError(), std::nullopt);
    EXPECT_EQ(notifications, 3); // the error cleared, then the status changed
}

TEST_F(LaunchAtLoginTest, ChangesMadeElsewhereShowAtTheNextRefresh) {
    auto launch = make(true);
    // A change made in the registry directly is not seen until refresh. A second refresh with
    // nothing changed sends no notification.
    registry->current = LoginItemState::enabled;
    EXPECT_EQ(launch->status(), Status::disabled);
    launch->refresh();
    EXPECT_EQ(launch->status(), Status::enabled);
    EXPECT_EQ(notifications, 1);
    launch->refresh();
    EXPECT_EQ(notifications, 1);
}

} // namespace
} // namespace bramlo
