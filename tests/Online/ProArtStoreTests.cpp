// The extra buddies' artwork store against a loopback HTTPS server: the 15
// requests in order, what is kept and what is refused, and the search folders.

#include "OnlineTestSupport.h"

#include "BuddyCore/BuddyArtwork.h"
#include "Online/ProArtStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace bramlo {
namespace {

using namespace testing;

// Turns "zove-wave" into prefix + "api/v1/bramlo/buddies/zove/wave", splitting at the first dash
// and keeping the input order so the result compares with requestedPaths().
std::vector<QByteArray> pathsOf(const std::vector<std::string>& names, const QByteArray& prefix) {
    std::vector<QByteArray> paths;
    for (const std::string& name : names) {
        const std::size_t dash = name.find('-');
        paths.push_back(prefix + "api/v1/bramlo/buddies/" + QByteArray::fromStdString(name.substr(0, dash)) + "/" +
                        QByteArray::fromStdString(name.substr(dash + 1)));
    }
    return paths;
}

// Expected file names in the store's folder: each name plus ".png".
std::set<std::string> pngNames(const std::vector<std::string>& names) {
    std::set<std::string> files;
    for (const std::string& name : names) files.insert(name + ".png");
    return files;
}

class ProArtStoreTest : public ::testing::Test {
protected:
    HttpsTestServer server;
    TemporaryFolder folder;
    TemporaryFolder data;
    // The store's target folder inside the data folder; the test itself never creates it.
    std::filesystem::path directory = data / "Bramlo/Buddies";
    // Saved before any store adds its folder and restored in the destructor, because the search
    // directories are global.
    std::vector<std::filesystem::path> savedSearchFolders = BuddyArtwork::searchDirectories();
    int invalidations = 0;
    // The fallback reads this map at request time, so a test can change entries after construction
    // and before a sync.
    std::map<QByteArray, QByteArray> images; // path → body

    ProArtStoreTest() {
        // Every buddy image a distinct PNG, answered from the service's base "/service/".
        for (const QByteArray& path : pathsOf(ProArtStore::allFiles(), "/service/")) {
            // The color comes from the low 24 bits of the path's hash, so each image's bytes
            // differ and a swapped file would fail the content check.
            images[path] = pngBytes(QColor::fromRgb(static_cast<int>(qHash(path) & 0xFFFFFF)));
        }
        server.fallback([this](const HttpRequest& request) {
            const auto image = images.find(request.path);
            // Positional fields: status, body, headers, hang and announcedLength; trickle keeps
            // its default.
            if (image == images.end()) return HttpResponse{404, "<html>no</html>", {}, false, {}};
            return HttpResponse{200, image->second, {{"Content-Type", "image/png"}}, false, {}};
        });
    }
    ~ProArtStoreTest() override { BuddyArtwork::setSearchDirectories(savedSearchFolders); }

    // Defaults: a 4 MiB size limit, a 30 s stall timeout and a 60 s overall deadline per request.
    std::unique_ptr<ProArtStore> makeStore(qint64 maximumBytes = 4LL * 1024 * 1024,
                                           std::chrono::milliseconds timeout = std::chrono::seconds(30),
                                           std::chrono::milliseconds deadline = std::chrono::seconds(60)) {
        ProArtStore::Environment environment;
        environment.server = loopbackServer(folder, server, "/service/");
        environment.maximumBytes = maximumBytes;
        environment.timeout = timeout;
        environment.deadline = deadline;
        // Counts the cache invalidations so tests can see when artwork is told to reload.
        environment.invalidateArtwork = [this] { ++invalidations; };
        return std::make_unique<ProArtStore>(std::move(environment), directory);
    }

    static void syncAndWait(ProArtStore& store) {
        store.sync();
        // Waits until the observable isDownloading turns false.
        processEventsUntil([&] { return !*store.isDownloading(); });
    }

    std::set<std::string> files() const {
        // A folder that does not exist counts as empty.
        return std::filesystem::exists(directory) ? namesIn(directory) : std::set<std::string>{};
    }
};

TEST_F(ProArtStoreTest, FetchesTheFifteenImagesInOrderOneAfterAnother) {
    const std::vector<std::string> all = ProArtStore::allFiles();
    ASSERT_EQ(all.size(), 15u);
    EXPECT_EQ(all.front(), "veda-idle");
    EXPECT_EQ(all[5], "zove-idle");
    EXPECT_EQ(all.back(), "dezo-sleepy");

    auto store = makeStore();
    std::vector<bool> downloading;
    // Records every value that isDownloading takes.
    store->isDownloading().observe([&] { downloading.push_back(*store->isDownloading()); });
    syncAndWait(*store);

    // Exactly the fifteen paths in allFiles() order, one request each.
    EXPECT_EQ(server.requestedPaths(), pathsOf(all, "/service/"));
    EXPECT_EQ(files(), pngNames(all));
    EXPECT_EQ(readFile(directory / "zove-wave.png"),
              images.at("/service/api/v1/bramlo/buddies/zove/wave").toStdString());
    EXPECT_FALSE(*store->failed());
    // Exactly one true and then one false: a single download session.
    EXPECT_EQ(downloading, (std::vector<bool>{true, false}));
    // Invalidated once for the whole sync, not once per image.
    EXPECT_EQ(invalidations, 1);
    EXPECT_TRUE(store->isComplete());

    // Everything there: no request, the cache left alone, nothing changes.
    syncAndWait(*store);
    EXPECT_EQ(server.requests().size(), 15u);
    EXPECT_EQ(invalidations, 1);
}

TEST_F(ProArtStoreTest, EachImageStandsAloneAndOnlyReadablePngsAreKept) {
    // A 200 reply whose body is an HTML page, not an image.
    images["/service/api/v1/bramlo/buddies/veda/sad"] = "<!DOCTYPE html><html>Sign in</html>";
    // The signature, then nothing a reader can decode.
    images["/service/api/v1/bramlo/buddies/zove/idle"] = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(200, 'x');
    // An empty 200 body.
    images["/service/api/v1/bramlo/buddies/zove/happy"] = QByteArray();
    images["/service/api/v1/bramlo/buddies/dezo/wave"] = pngBytes() + QByteArray(8 * 1024, '\0'); // too large here
    images.erase("/service/api/v1/bramlo/buddies/dezo/idle");                                     // 404
    const std::vector<std::string> refused{"veda-sad", "zove-idle", "zove-happy", "dezo-idle", "dezo-wave"};

    // The limit is 4 KiB; the padded dezo-wave exceeds it, while the plain 4×4 PNGs stay far below
    // it.
    auto store = makeStore(/*maximumBytes=*/4 * 1024);
    syncAndWait(*store);
    // failed is set, yet all 15 were requested: one refusal does not stop the rest.
    EXPECT_TRUE(*store->failed());
    EXPECT_EQ(server.requests().size(), 15u);
    std::vector<std::string> kept = ProArtStore::allFiles();
    std::erase_if(kept, [&](const std::string& name) {
        return std::find(refused.begin(), refused.end(), name) != refused.end();
    });
    EXPECT_EQ(files(), pngNames(kept));
    EXPECT_EQ(store->missing(),
              (std::vector<std::string>{"veda-sad", "zove-idle", "zove-happy", "dezo-idle", "dezo-wave"}));

    // The next sync asks only for what is missing, and clears `failed` when it starts.
    images["/service/api/v1/bramlo/buddies/veda/sad"] = pngBytes();
    std::vector<bool> failedValues;
    store->failed().observe([&] { failedValues.push_back(*store->failed()); });
    syncAndWait(*store);
    const std::vector<QByteArray> paths = server.requestedPaths();
    // 15 from the first sync plus the 5 refused ones asked for again.
    ASSERT_EQ(paths.size(), 20u);
    EXPECT_EQ(std::vector<QByteArray>(paths.begin() + 15, paths.end()), pathsOf(refused, "/service/"));
    // false when the sync starts, true when it ends, because four images still fail.
    EXPECT_EQ(failedValues, (std::vector<bool>{false, true}));
    EXPECT_EQ(files().count("veda-sad.png"), 1u);
}

TEST_F(ProArtStoreTest, ASecondSyncWhileOneRunsDoesNothing) {
    auto store = makeStore();
    store->sync();
    store->sync();
    // The first sync turns isDownloading on before it returns, and the second call starts nothing
    // new.
    EXPECT_TRUE(*store->isDownloading());
    processEventsUntil([&] { return !*store->isDownloading(); });
    EXPECT_EQ(server.requests().size(), 15u);
    EXPECT_EQ(invalidations, 1);
}

TEST_F(ProArtStoreTest, ALaunchSyncsOnce) {
    images.erase("/service/api/v1/bramlo/buddies/veda/idle");
    auto store = makeStore();
    store->syncOncePerLaunch();
    processEventsUntil([&] { return !*store->isDownloading(); });
    EXPECT_EQ(store->missing(), std::vector<std::string>{"veda-idle"});
    // A second call in the same launch starts nothing, and no request arrives even after queued
    // events run.
    store->syncOncePerLaunch();
    EXPECT_FALSE(*store->isDownloading());
    processPendingEvents();
    EXPECT_EQ(server.requests().size(), 15u);

    // The next launch asks again for what failed.
    auto nextLaunch = makeStore();
    nextLaunch->syncOncePerLaunch();
    processEventsUntil([&] { return !*nextLaunch->isDownloading(); });
    EXPECT_EQ(server.requests().size(), 16u);
}

TEST_F(ProArtStoreTest, AStalledRequestTimesOutAndTheRestGoOn) {
    // hang set: this request is never answered.
    server.route("/service/api/v1/bramlo/buddies/veda/idle", HttpResponse{200, {}, {}, true, {}});
    // Long enough that no other request, however loaded the machine, stalls
    // that long between two pieces: only the silent one times out.
    auto store = makeStore(4LL * 1024 * 1024, std::chrono::seconds(5));
    syncAndWait(*store);
    EXPECT_TRUE(*store->failed());
    EXPECT_EQ(server.requests().size(), 15u);
    EXPECT_EQ(store->missing(), std::vector<std::string>{"veda-idle"});
}

// A byte every 20 ms never stalls; the request's deadline ends it, and the
// other images still come.
TEST_F(ProArtStoreTest, ATricklingImageEndsAtItsDeadlineAndTheRestGoOn) {
    // 1 MiB is announced but one byte arrives every 20 ms, so no stall reaches the 30 s timeout;
    // the 3 s deadline ends the request.
    HttpResponse trickle{200, pngBytes(), {}, false, qint64(1) << 20, std::chrono::milliseconds(20)};
    server.route("/service/api/v1/bramlo/buddies/veda/idle", trickle);
    auto store = makeStore(4LL * 1024 * 1024, std::chrono::seconds(30), std::chrono::seconds(3));
    syncAndWait(*store);
    EXPECT_TRUE(*store->failed());
    EXPECT_EQ(server.requests().size(), 15u);
    EXPECT_EQ(store->missing(), std::vector<std::string>{"veda-idle"});
}

TEST_F(ProArtStoreTest, RedirectsOffTheDomainAreRefused) {
    images.erase("/service/api/v1/bramlo/buddies/veda/idle");
    server.route("/service/api/v1/bramlo/buddies/veda/idle",
                 HttpResponse::redirect(QStringLiteral("https://127.0.0.1:%1/service/api/v1/bramlo/buddies/veda/wave")
                                            .arg(server.port())
                                            .toUtf8()));
    auto store = makeStore();
    syncAndWait(*store);
    EXPECT_TRUE(*store->failed());
    EXPECT_EQ(store->missing(), std::vector<std::string>{"veda-idle"});
    // Still 15 requests: the redirect's target was never fetched.
    EXPECT_EQ(server.requests().size(), 15u);
}

TEST_F(ProArtStoreTest, TheFolderIsSearchedFirstAndAddedOnce) {
    BuddyArtwork::setSearchDirectories({"/somewhere/else"});
    auto first = makeStore();
    auto second = makeStore();
    // The store's folder goes first, and the second store does not add it again.
    EXPECT_EQ(BuddyArtwork::searchDirectories(), (std::vector<std::filesystem::path>{directory, "/somewhere/else"}));
    // Not created before a sync needs it.
    EXPECT_FALSE(std::filesystem::exists(directory));
}

TEST_F(ProArtStoreTest, ClearRemovesOnlyTheStoresFiles) {
    auto store = makeStore();
    // With no folder yet, clear still invalidates the cache.
    store->clear(); // missing folder: only the cache is emptied
    EXPECT_EQ(invalidations, 1);
    syncAndWait(*store);
    writeFile(directory / "notes.txt", "mine");
    store->clear();
    // Only the store's own PNGs are removed; unrelated files in the folder stay.
    EXPECT_EQ(files(), std::set<std::string>{"notes.txt"});
    // Three invalidations: the first clear, the sync and the second clear.
    EXPECT_EQ(invalidations, 3);
    // After clear, all fifteen images count as missing again.
    EXPECT_EQ(store->missing().size(), 15u);
}

TEST(ProArtStoreDefaultsTest, DownloadsIntoTheUsersDataFolder) {
    // The variable is saved and restored so other tests see the user's real value.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/home/someone/.data");
    // The default folder is XDG_DATA_HOME followed by Bramlo/Buddies.
    EXPECT_EQ(ProArtStore::defaultDirectory(), std::filesystem::path("/home/someone/.data/Bramlo/Buddies"));
    qputenv("XDG_DATA_HOME", saved);
    EXPECT_TRUE(ProArtStore::isReadablePNG(pngBytes()));
    // A PNG cut to 40 bytes keeps its signature but cannot be decoded, so it is not readable.
    EXPECT_FALSE(ProArtStore::isReadablePNG(pngBytes().left(40)));
}

} // namespace
} // namespace bramlo
