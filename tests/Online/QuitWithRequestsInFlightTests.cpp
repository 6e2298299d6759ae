// Quitting while requests are in flight, against a loopback server that never
// answers: the update check, the artwork sync and the update download end with
// their owner (or the application) at once, without calling back, and Qt's
// network thread is gone before the program can go on to exit. A thread left
// reading while the process exits is what AddressSanitizer once caught.

#include "OnlineTestSupport.h"

#include "BuddyCore/BuddyArtwork.h"
#include "Online/ProArtStore.h"
#include "Online/UpdateChecker.h"
#include "Online/UpdateModel.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

namespace bramlo {
namespace {

using namespace testing;

// The ids of this process's threads that Qt's network runs on. Qt names each
// "QNetworkAccessManager thread"; the system keeps the first 15 bytes.
std::set<std::string> networkThreads() {
    std::set<std::string> ids;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name.rfind("QNetworkAccess", 0) == 0) ids.insert(task.path().filename().string());
    }
    return ids;
}

std::set<std::string> added(const std::set<std::string>& before, const std::set<std::string>& after) {
    std::set<std::string> result;
    for (const std::string& id : after) {
        if (!before.count(id)) result.insert(id);
    }
    return result;
}

// Whether every network thread started since `before` has ended. Qt has
// finished with a thread when its deletion returns, but the system takes a
// moment more to take it away; so this waits a while for that, running no
// events (as after the program's event loop ended). A thread that was never
// told to stop stays, and the wait gives up.
bool networkThreadsEnded(const std::set<std::string>& before) {
    for (int i = 0; i < 1000; ++i) {
        if (added(before, networkThreads()).empty()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Quits the application the way the program does, by ending its event loop.
void quitApplication() {
    QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
}

class QuitWithRequestsInFlightTest : public ::testing::Test {
protected:
    HttpsTestServer server;
    TemporaryFolder folder;
    const std::set<std::string> threadsBefore = networkThreads();

    QuitWithRequestsInFlightTest() {
        HttpResponse stall;
        stall.hang = true;
        server.fallback([stall](const HttpRequest&) { return stall; });
    }

    // Runs events until the server has `count` requests, so a request is
    // certainly being served by Qt's network thread.
    void waitForRequests(std::size_t count) {
        processEventsUntil([&] { return server.requests().size() >= count; });
        ASSERT_GE(server.requests().size(), count);
        ASSERT_FALSE(added(threadsBefore, networkThreads()).empty()) << "no network thread to see go";
    }
};

TEST_F(QuitWithRequestsInFlightTest, TheUpdateCheckerEndsItsChecksWithIt) {
    // Before the server has heard anything (still connecting) and while it stalls.
    for (const bool heard : {false, true}) {
        SCOPED_TRACE(heard ? "while the server stalls" : "while connecting");
        TemporaryFolder settingsFolder;
        auto defaults = std::make_shared<SettingsStore>(settingsFolder / "settings.json");
        RecordingPresenter presenter;
        UpdateChecker::Environment environment;
        environment.server = loopbackServer(folder, server);
        environment.currentVersion = "1.2";
        environment.systemVersion = [] { return std::optional<std::string>("12"); };
        auto checker = std::make_unique<UpdateChecker>(defaults, std::move(environment));
        checker->setPresenter(&presenter);
        const std::size_t requestsBefore = server.requests().size();
        checker->check(true);
        checker->check(false);
        if (heard) waitForRequests(requestsBefore + 2);

        checker.reset();
        EXPECT_TRUE(networkThreadsEnded(threadsBefore));
        EXPECT_TRUE(presenter.shown.empty());
    }
}

TEST_F(QuitWithRequestsInFlightTest, TheArtworkStoreEndsItsSyncWithIt) {
    const std::vector<std::filesystem::path> searchFolders = BuddyArtwork::searchDirectories();
    TemporaryFolder data;
    int invalidations = 0;
    ProArtStore::Environment environment;
    environment.server = loopbackServer(folder, server, "/service/");
    environment.invalidateArtwork = [&] { ++invalidations; };
    auto store = std::make_unique<ProArtStore>(std::move(environment), data / "Buddies");
    store->sync();
    waitForRequests(1);

    store.reset();
    EXPECT_TRUE(networkThreadsEnded(threadsBefore));
    EXPECT_EQ(invalidations, 0);
    EXPECT_TRUE(std::filesystem::is_empty(data / "Buddies"));
    BuddyArtwork::setSearchDirectories(searchFolders);
}

TEST_F(QuitWithRequestsInFlightTest, AnUpdateDownloadEndsWhenTheApplicationQuits) {
    TemporaryFolder downloads;
    UpdateModel::Environment environment;
    environment.server = loopbackServer(folder, server);
    environment.downloadsFolder = [&] { return std::optional<std::filesystem::path>(downloads.path()); };
    int opened = 0;
    environment.opener = [&](const QUrl&) {
        ++opened;
        return true;
    };
    auto model = UpdateModel::create(UpdateModel::Available{UpdateFeed{"1.4.2", "Bramlo-1.4.2.deb", "00", {}, {}}},
                                     std::move(environment));
    std::weak_ptr<UpdateModel> held = model;
    model->download();
    // The window lets go of the model; the running download keeps it.
    model.reset();
    ASSERT_FALSE(held.expired());
    waitForRequests(1);

    quitApplication();
    EXPECT_TRUE(networkThreadsEnded(threadsBefore));
    // The download let go of the model without a word, and left no file.
    EXPECT_TRUE(held.expired());
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(std::filesystem::is_empty(downloads.path()));
}

} // namespace
} // namespace bramlo
