// The verified download behind the update window, against a loopback HTTPS
// server: only HTTPS under the trusted domain, status 200 and the feed's digest
// put a package in the download folder, and nothing else ever leaves a file.

#include "OnlineTestSupport.h"

#include "Online/UpdateModel.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>
#include <vector>

namespace bramlo {
namespace {

using namespace testing;

// Returns a copy with every byte upper-cased, for example "ab12" becomes "AB12", so the first test
// can offer the same digest in both hex cases. The cast to unsigned char keeps bytes above 127
// from reaching std::toupper as negative values, which it does not accept.
std::string upperCased(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Each test gets its own loopback HTTPS server, a folder for the server side and a separate,
// initially empty download folder. Every address the model would open is recorded in `opened`
// rather than opened.
class UpdateDownloadTest : public ::testing::Test {
protected:
    HttpsTestServer server;
    TemporaryFolder folder;
    TemporaryFolder downloads;
    std::vector<QUrl> opened;
    // The package begins like a Debian archive and is 22 + 300 * 1024 bytes long. That is far
    // above the 1024-byte limit of the size case and below the 512 MiB default.
    const QByteArray package = QByteArray("!<arch>\ndebian-binary ") + QByteArray(300 * 1024, 'p');
    // Lower-case hex SHA-256 of `package`, 64 characters: the one digest that should let a
    // download through.
    const std::string digest = QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex().toStdString();

    // Builds the model's environment with the feed served at /bramlo/latest-uat.json on the
    // loopback server. The tests expect a relative package name such as "bad.deb" to be requested
    // as /bramlo/bad.deb.
    UpdateModel::Environment environment(qint64 maximumBytes = 512LL * 1024 * 1024,
                                         std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
        UpdateModel::Environment result;
        result.server = loopbackServer(folder, server, "/", "/bramlo/latest-uat.json");
        // The folder is asked for through a function, so NoDownloadFolderIsAFailedDownload can
        // swap in one that returns no folder.
        result.downloadsFolder = [this] { return std::optional<std::filesystem::path>(downloads.path()); };
        // The opener only records the address and reports that it was taken, so tests can count
        // and compare opens.
        result.opener = [this](const QUrl& url) {
            opened.push_back(url);
            return true;
        };
        result.maximumBytes = maximumBytes;
        result.timeout = timeout;
        return result;
    }

    // The model starts in the Available phase with feed version 1.4.2 and no minimum system
    // version. Only `url` and `sha256` vary between tests.
    std::shared_ptr<UpdateModel> offer(const std::string& url, const std::string& sha256,
                                       UpdateModel::Environment env) {
        return UpdateModel::create(UpdateModel::Available{UpdateFeed{"1.4.2", url, sha256, {"New"}, std::nullopt}},
                                   std::move(env));
    }

    // A non-200 status still carries the whole package body, so a failure in those cases can come
    // only from the status.
    void servePackage(const QByteArray& path, int status = 200) {
        server.route(path, HttpResponse{status, package, {}, false, {}});
    }

    // For an address refused before any request, the phase is already Error and the wait returns
    // at once.
    static void waitForEnd(const UpdateModel& model) {
        processEventsUntil([&] { return !std::holds_alternative<UpdateModel::Downloading>(model.phase().value()); });
    }

    // The saved name comes from the feed version, not from the URL. This is why bad.deb and
    // good.deb both land as Bramlo-1.4.2.deb.
    std::filesystem::path destination() const { return downloads / "Bramlo-1.4.2.deb"; }
};

// The loop runs twice, with the digest in lower and then upper case, and both must verify.
// `opened` is cleared so each pass counts its own open.
TEST_F(UpdateDownloadTest, ARelativePackageBesideTheFeedIsVerifiedSavedAndOpened) {
    servePackage("/bramlo/Bramlo-1.4.2.deb");
    for (const std::string& written : {digest, upperCased(digest)}) {
        opened.clear();
        auto model = offer("Bramlo-1.4.2.deb", written, environment());
        std::vector<std::size_t> phases;
        // Records the variant index of every phase the model publishes, so a repeated Downloading
        // caused by the second press would show up as an extra 1.
        model->phase().observe([&] { phases.push_back(model->phase()->index()); });
        model->download();
        model->download(); // a second press while downloading
        waitForEnd(*model);

        EXPECT_EQ(model->phase().value(), UpdateModel::Phase(UpdateModel::Ready{destination()}));
        EXPECT_EQ((phases), (std::vector<std::size_t>{1, 2})); // downloading, then ready
        EXPECT_EQ(readFile(destination()), package.toStdString());
        // Only the final name is in the folder, so no partial or temporary file survives a
        // success.
        EXPECT_EQ(namesIn(downloads.path()), std::set<std::string>{"Bramlo-1.4.2.deb"});
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], QUrl::fromLocalFile(QString::fromStdString(destination().string())));
    }
    // One request per download, none for the second press.
    EXPECT_EQ(server.requestedPaths(),
              (std::vector<QByteArray>{"/bramlo/Bramlo-1.4.2.deb", "/bramlo/Bramlo-1.4.2.deb"}));
}

// The earlier file must survive a 404 untouched and be overwritten only by a verified package.
TEST_F(UpdateDownloadTest, AnEarlierFileIsReplacedOnlyAfterSuccess) {
    writeFile(destination(), "earlier package");
    servePackage("/bramlo/bad.deb", 404);
    auto failing = offer("bad.deb", digest, environment());
    failing->download();
    waitForEnd(*failing);
    EXPECT_EQ(failing->phase().value(), UpdateModel::Phase(UpdateModel::Error{UpdateModel::downloadFailedMessage}));
    // The failed download must not have truncated or replaced the file already there.
    EXPECT_EQ(readFile(destination()), "earlier package");

    servePackage("/bramlo/good.deb");
    auto succeeding = offer("good.deb", digest, environment());
    succeeding->download();
    waitForEnd(*succeeding);
    EXPECT_EQ(readFile(destination()), package.toStdString());
    EXPECT_EQ(namesIn(downloads.path()), std::set<std::string>{"Bramlo-1.4.2.deb"});
}

// Seven ways to fail: two digests that aren't the package's, statuses 206 and 304 with a full
// body, a body cut short, a server that never answers, and a package over the size limit. Each
// must end in its message with an empty download folder.
TEST_F(UpdateDownloadTest, FailuresLeaveNoFileBehind) {
    servePackage("/bramlo/package.deb");
    servePackage("/bramlo/partial.deb", 206);
    servePackage("/bramlo/unmodified.deb", 304);
    // Sends only the first 1000 bytes of the package.
    HttpResponse cutShort{200, package.left(1000), {}, false, package.size()};
    server.route("/bramlo/cut.deb", cutShort);
    // The server never answers this route, so only the 5-second timeout passed below can end the
    // download.
    HttpResponse silence;
    silence.hang = true;
    server.route("/bramlo/silent.deb", silence);

    struct Case {
        std::string url;
        std::string sha256;
        qint64 maximumBytes;
        std::string message;
    };
    // The refusal message names the trusted domain, which is localhost for the loopback server.
    const std::string untrusted = UpdateModel::untrustedMessage("localhost");
    const QString base = server.url();
    const std::vector<Case> cases{
        {"package.deb", std::string(64, '0'), 1 << 30, UpdateModel::mismatchMessage},
        {"package.deb", "", 1 << 30, UpdateModel::mismatchMessage},
        {"partial.deb", digest, 1 << 30, UpdateModel::downloadFailedMessage},
        {"unmodified.deb", digest, 1 << 30, UpdateModel::downloadFailedMessage},
        {"cut.deb", digest, 1 << 30, UpdateModel::downloadFailedMessage},
        {"silent.deb", digest, 1 << 30, UpdateModel::downloadFailedMessage},
        {"package.deb", digest, 1024, UpdateModel::downloadFailedMessage}, // larger than allowed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url + " " + c.sha256);
        // Only the silent server stalls this long, however loaded the machine.
        auto model = offer(c.url, c.sha256, environment(c.maximumBytes, std::chrono::seconds(5)));
        model->download();
        waitForEnd(*model);
        EXPECT_EQ(model->phase().value(), UpdateModel::Phase(UpdateModel::Error{c.message}));
        // Checked after every case, so a leftover from one case cannot hide behind a later one.
        EXPECT_TRUE(namesIn(downloads.path()).empty());
    }
    // No failure of any kind reaches the opener.
    EXPECT_TRUE(opened.empty());
}

// A package that trickles in never stalls; the download's deadline ends it
// and nothing is left behind.
TEST_F(UpdateDownloadTest, ATricklingDownloadEndsAtItsDeadline) {
    // The stall timeout stays at the default 60 s, so only the 300 ms deadline set below can end
    // this download.
    HttpResponse trickle{200, package, {}, false, package.size(), std::chrono::milliseconds(20)};
    server.route("/bramlo/trickle.deb", trickle);
    UpdateModel::Environment impatient = environment();
    impatient.deadline = std::chrono::milliseconds(300);
    auto model = offer("trickle.deb", digest, impatient);
    model->download();
    waitForEnd(*model);
    EXPECT_EQ(model->phase().value(), UpdateModel::Phase(UpdateModel::Error{UpdateModel::downloadFailedMessage}));
    EXPECT_TRUE(namesIn(downloads.path()).empty());
}

// Every address here is refused inside download() itself: the phase is checked without pumping
// events.
TEST_F(UpdateDownloadTest, UntrustedAddressesAreRefusedWithoutAnyRequest) {
    const QString port = QString::number(server.port());
    const std::vector<std::string> refused{
        ("http://localhost:" + port + "/bramlo/package.deb").toStdString(),
        ("HTTPS://localhost:" + port + "/bramlo/package.deb").toStdString(),
        ("https://127.0.0.1:" + port + "/bramlo/package.deb").toStdString(), // the right server, another host
        ("https://evil-localhost:" + port + "/package.deb").toStdString(),
        "//127.0.0.1:" + port.toStdString() + "/bramlo/package.deb", // relative, but to another host
        "",
        "https://localhost:99999999/x",
    };
    for (const std::string& url : refused) {
        auto model = offer(url, digest, environment());
        model->download();
        EXPECT_EQ(model->phase().value(),
                  UpdateModel::Phase(UpdateModel::Error{UpdateModel::untrustedMessage("localhost")}))
            << url;
    }
    // Lets any queued network work run, so a request started by mistake would reach the server
    // before it is checked.
    processPendingEvents();
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(namesIn(downloads.path()).empty());
}

// A redirect to another host, or to plain HTTP, is refused before its target is fetched. A
// same-host relative redirect is followed to a Ready phase.
TEST_F(UpdateDownloadTest, EveryRedirectHopMustStayTrusted) {
    servePackage("/bramlo/package.deb");
    // Same server and port, but reached by IP address, which the trust rule treats as another
    // host.
    const QByteArray elsewhere = QStringLiteral("https://127.0.0.1:%1/bramlo/package.deb").arg(server.port()).toUtf8();
    const QByteArray plain = QStringLiteral("http://localhost:%1/bramlo/package.deb").arg(server.port()).toUtf8();
    server.route("/bramlo/off-domain.deb", HttpResponse::redirect(elsewhere));
    server.route("/bramlo/plain.deb", HttpResponse::redirect(plain, 301));
    server.route("/bramlo/moved.deb", HttpResponse::redirect("/bramlo/package.deb"));

    for (const char* url : {"off-domain.deb", "plain.deb"}) {
        auto model = offer(url, digest, environment());
        model->download();
        waitForEnd(*model);
        EXPECT_EQ(model->phase().value(),
                  UpdateModel::Phase(UpdateModel::Error{UpdateModel::untrustedMessage("localhost")}))
            << url;
        EXPECT_TRUE(namesIn(downloads.path()).empty());
    }
    auto model = offer("moved.deb", digest, environment());
    model->download();
    waitForEnd(*model);
    EXPECT_TRUE(std::holds_alternative<UpdateModel::Ready>(model->phase().value()));
    // The refused hops were never requested.
    EXPECT_EQ(server.requestedPaths(), (std::vector<QByteArray>{"/bramlo/off-domain.deb", "/bramlo/plain.deb",
                                                                "/bramlo/moved.deb", "/bramlo/package.deb"}));
}

// The model's last owner is dropped while the request is in flight. The download must still
// finish, save and open the file.
TEST_F(UpdateDownloadTest, ClosingTheWindowDoesNotCancelTheDownload) {
    servePackage("/bramlo/package.deb");
    std::weak_ptr<UpdateModel> watched;
    {
        auto model = offer("package.deb", digest, environment());
        watched = model;
        model->download();
    } // the window let go of the model
    // Waits for the open instead of a phase, since no owner of the model is left to ask.
    processEventsUntil([&] { return !opened.empty(); });
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(readFile(destination()), package.toStdString());
    processPendingEvents();
    // Once the download has ended, nothing keeps the model alive.
    EXPECT_TRUE(watched.expired());
}

// Without a download folder the download fails at once, with no wait and the generic
// download-failed message.
TEST_F(UpdateDownloadTest, NoDownloadFolderIsAFailedDownload) {
    auto env = environment();
    env.downloadsFolder = [] { return std::optional<std::filesystem::path>(); };
    auto model = offer("package.deb", digest, env);
    model->download();
    EXPECT_EQ(model->phase().value(), UpdateModel::Phase(UpdateModel::Error{UpdateModel::downloadFailedMessage}));
}

// download() changes nothing in any phase but Available, including Error and Ready: no retry and
// no second download.
TEST_F(UpdateDownloadTest, OnlyAnOfferCanBeDownloaded) {
    for (const UpdateModel::Phase& phase :
         std::vector<UpdateModel::Phase>{UpdateModel::Failed{}, UpdateModel::UpToDate{}, UpdateModel::Error{"x"},
                                         UpdateModel::Ready{"/tmp/x"}}) {
        auto model = UpdateModel::create(phase, environment());
        model->download();
        EXPECT_EQ(model->phase().value(), phase);
    }
}

} // namespace
} // namespace bramlo
