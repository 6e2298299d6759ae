// The update checker against a real HTTPS server on the loopback address: the
// feed request, the decision, the daily rhythm and hostile replies.

#include "OnlineTestSupport.h"

#include "Online/UpdateChecker.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace bramlo {
namespace {

using namespace testing;

constexpr double start = 800'000'000; // an instant, in seconds since 2001

class UpdateCheckerTest : public ::testing::Test {
protected:
    HttpsTestServer server;
    TemporaryFolder folder;
    // The store is shared by every checker a test makes, so the last-check date and the skipped
    // version one check records are what the next check reads.
    std::shared_ptr<SettingsStore> defaults = std::make_shared<SettingsStore>(folder / "settings.json");
    // Not const: tests move time by assigning to it, and each checker's clock reads it through
    // `this` on every call, so the change reaches checkers already built.
    Date now = Date::fromReferenceSeconds(start);
    RecordingPresenter presenter;

    // Builds a checker wired to the loopback server as version 1.2 with the given system version.
    // std::nullopt is a system that reports no version, which the "rolling system" case expects to
    // pass any minimum. The opener returns true and does nothing else.
    std::unique_ptr<UpdateChecker> makeChecker(std::optional<std::string> systemVersion = "12",
                                               UpdateChecker::Timing timing = {}) {
        UpdateChecker::Environment environment;
        environment.server = loopbackServer(folder, server);
        environment.clock = [this] { return now; };
        environment.currentVersion = "1.2";
        environment.systemVersion = [systemVersion] { return systemVersion; };
        environment.timing = timing;
        environment.downloads.opener = [](const QUrl&) { return true; };
        auto checker = std::make_unique<UpdateChecker>(defaults, std::move(environment));
        checker->setPresenter(&presenter);
        return checker;
    }

    // Replaces the route at the feed path, so a second call within a test changes what the next
    // request gets. The status is set apart from the body, which lets a case serve a feed under
    // 404 or an error page under 502.
    void serveFeed(const std::string& json, int status = 200) {
        HttpResponse response;
        response.status = status;
        response.body = QByteArray::fromStdString(json);
        server.route("/bramlo/latest-uat.json", response);
    }

    // Builds a feed with url, sha256 and a single note. `extra` goes in just before the closing
    // brace, so it must begin with a comma, as in feed("1.3", R"(, "minimumSystemVersion":
    // "12")").
    static std::string feed(const std::string& version, const std::string& extra = "") {
        return R"({"version": ")" + version + R"(", "url": "Bramlo.deb", "sha256": "00", "notes": ["New"])" + extra +
               "}";
    }

    // Runs a check to its end: the answer shown, or the request answered.
    void checkAndWait(UpdateChecker& checker, bool userInitiated) {
        // Both counts are taken before the check, so the wait below looks only for what this check
        // adds.
        const std::size_t shownBefore = presenter.shown.size();
        const std::size_t requestsBefore = server.requests().size();
        checker.check(userInitiated);
        // A user check always shows something, so it waits for a new model. An automatic check may
        // stay silent, so it waits only until the server has one more request.
        processEventsUntil([&] {
            return presenter.shown.size() > shownBefore ||
                   (!userInitiated && server.requests().size() > requestsBefore);
        });
        // An automatic check that shows nothing: let its reply be handled too.
        if (!userInitiated) processPendingEvents();
    }

    // The phase of the latest model shown. Callers must first make sure something was shown, and
    // value() requires that model to have a phase.
    const UpdateModel::Phase& lastPhase() const { return presenter.shown.back()->phase().value(); }
};

TEST_F(UpdateCheckerTest, AUserCheckOffersANewerVersionAndAnnouncesItself) {
    serveFeed(feed("1.3", R"(, "minimumSystemVersion": "12")"));
    auto checker = makeChecker();
    checkAndWait(*checker, true);

    ASSERT_EQ(presenter.shown.size(), 1u);
    const auto* available = std::get_if<UpdateModel::Available>(&lastPhase());
    ASSERT_NE(available, nullptr);
    EXPECT_EQ(available->feed, (UpdateFeed{"1.3", "Bramlo.deb", "00", {"New"}, "12"}));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "GET");
    // The user agent carries the currentVersion given in makeChecker.
    EXPECT_EQ(server.requests()[0].headers.at("user-agent"), "Bramlo/1.2");
    // A finished check stores the clock reading under lastCheckKey.
    EXPECT_EQ(defaults->number(UpdateChecker::lastCheckKey), start);
}

// Each case gets a fresh checker but shares the one presenter, which is cleared each time. The
// single model shown is then that case's answer.
TEST_F(UpdateCheckerTest, UserChecksAlwaysAnswer) {
    struct Case {
        std::string name;
        std::string body;
        int status;
        std::optional<std::string> systemVersion;
        std::string expected; // "available", "upToDate", "failed"
    };
    // A feed of about 70 KiB, almost all of it one note, which the table expects to fail.
    const std::string hugeNotes = R"({"version": "9", "url": "u", "sha256": "00", "notes": [")" +
                                  std::string(70 * 1024, 'x') + R"("]})";
    const std::vector<Case> cases{
        {"equal", feed("1.2.0"), 200, "12", "upToDate"},
        {"older", feed("1.1.9"), 200, "12", "upToDate"},
        {"newer", feed("1.10"), 200, "12", "available"},
        {"system too old", feed("2", R"(, "minimumSystemVersion": "13")"), 200, "12", "upToDate"},
        {"system new enough", feed("2", R"(, "minimumSystemVersion": "12")"), 200, "12.1", "available"},
        {"rolling system", feed("2", R"(, "minimumSystemVersion": "13")"), 200, std::nullopt, "available"},
        {"no notes", R"({"version": "2", "url": "u", "sha256": "00"})", 200, "12", "failed"},
        {"number version", R"({"version": 2, "url": "u", "sha256": "00", "notes": []})", 200, "12", "failed"},
        {"path in version", feed("../../x"), 200, "12", "failed"},
        {"huge notes", hugeNotes, 200, "12", "failed"},
        {"error page", "<html>Bad gateway</html>", 502, "12", "failed"},
        {"empty body", "", 200, "12", "failed"},
        // Only the body counts: a feed served with another status is still a feed.
        {"feed with 404", feed("2"), 404, "12", "available"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serveFeed(c.body, c.status);
        auto checker = makeChecker(c.systemVersion);
        presenter.shown.clear();
        checkAndWait(*checker, true);
        ASSERT_EQ(presenter.shown.size(), 1u);
        const UpdateModel::Phase& phase = lastPhase();
        // Failed is compared whole against a default Failed{}. A failure with noServer set, or any
        // other field changed, would not match "failed".
        const bool matches = (c.expected == "available" && std::holds_alternative<UpdateModel::Available>(phase)) ||
                             (c.expected == "upToDate" && std::holds_alternative<UpdateModel::UpToDate>(phase)) ||
                             (c.expected == "failed" && phase == UpdateModel::Phase(UpdateModel::Failed{}));
        EXPECT_TRUE(matches) << "expected " << c.expected << ", phase index " << phase.index();
    }
}

// A build made without an update server has nobody to ask: the user who asks
// hears that, not that their connection failed, and no check is recorded.
TEST_F(UpdateCheckerTest, ABuildWithoutAServerSaysSoInsteadOfBlamingTheConnection) {
    // The bare, lower-case and mixed-case spellings are all expected to mean no server.
    for (const char* domain : {"bramlo.invalid", "invalid", "Updates.Example.INVALID"}) {
        SCOPED_TRACE(domain);
        presenter.shown.clear();
        UpdateChecker::Environment environment;
        environment.server = BramloServer(domain);
        environment.clock = [this] { return now; };
        environment.currentVersion = "1.2";
        environment.systemVersion = [] { return std::optional<std::string>("12"); };
        UpdateChecker checker(defaults, environment);
        checker.setPresenter(&presenter);
        // With no server, an automatic check shows nothing. Only the user check that follows
        // produces a model, and neither one records a check date.
        checker.check(false);
        EXPECT_TRUE(presenter.shown.empty());
        checker.check(true);
        ASSERT_EQ(presenter.shown.size(), 1u);
        EXPECT_EQ(lastPhase(), UpdateModel::Phase(UpdateModel::Failed{.noServer = true}));
        EXPECT_FALSE(defaults->number(UpdateChecker::lastCheckKey).has_value());
    }
}

// Three silent rounds: the same version, an older one and a body that isn't JSON each make a
// request but show no model.
TEST_F(UpdateCheckerTest, AutomaticChecksStaySilentUnlessThereIsSomethingToOffer) {
    auto checker = makeChecker();
    for (const std::string& body : {feed("1.2"), feed("1.0"), std::string("<html></html>")}) {
        serveFeed(body);
        checkAndWait(*checker, false);
    }
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_EQ(server.requests().size(), 3u);

    serveFeed(feed("1.3"));
    checkAndWait(*checker, false);
    // checkAndWait returns once the automatic check's request reaches the server, which may be
    // before its reply is handled. This waits for the model itself.
    processEventsUntil([&] { return !presenter.shown.empty(); });
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<UpdateModel::Available>(lastPhase()));
}

TEST_F(UpdateCheckerTest, ASkippedVersionIsOfferedOnlyWhenAskedOrWhenANewerOneComes) {
    serveFeed(feed("1.3"));
    auto checker = makeChecker();
    checkAndWait(*checker, true);
    ASSERT_EQ(presenter.shown.size(), 1u);
    // "Skip this version" stores it and closes the window.
    presenter.shown.back()->onSkip("1.3");
    EXPECT_EQ(defaults->string(UpdateChecker::skippedKey), "1.3");
    EXPECT_EQ(presenter.closes, 1);

    // After 1.3 is skipped, an automatic check shows nothing, while the user check that follows
    // offers 1.3 again.
    checkAndWait(*checker, false);
    EXPECT_EQ(presenter.shown.size(), 1u);

    checkAndWait(*checker, true);
    ASSERT_EQ(presenter.shown.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<UpdateModel::Available>(lastPhase()));

    // A version newer than the skipped one gets through an automatic check. Closing its window
    // leaves the stored skipped version as it was.
    serveFeed(feed("1.4"));
    checkAndWait(*checker, false);
    processEventsUntil([&] { return presenter.shown.size() == 3; });
    ASSERT_EQ(presenter.shown.size(), 3u);
    presenter.shown.back()->onClose();
    EXPECT_EQ(presenter.closes, 2);
    EXPECT_EQ(defaults->string(UpdateChecker::skippedKey), "1.3");
}

// With start as now, a last check exactly 86400 seconds back is not due, but 86401 seconds back
// is. A last check 10 seconds in the future is due too. A due check writes start, which the
// expected values encode.
TEST_F(UpdateCheckerTest, ACheckIsDueStrictlyAfterADay) {
    serveFeed(feed("1.2"));
    auto checker = makeChecker();
    struct Case {
        std::optional<double> lastCheck;
        bool due;
    };
    // The stored date moves to now exactly when a check starts.
    const std::vector<Case> cases{
        {std::nullopt, true},  {start - 86400, false}, {start - 86401, true},
        {start - 3600, false}, {start + 10, true}, // clock set back since the last check
    };
    for (const Case& c : cases) {
        if (c.lastCheck) {
            defaults->set(UpdateChecker::lastCheckKey, *c.lastCheck);
        } else {
            defaults->remove(UpdateChecker::lastCheckKey);
        }
        // No waiting is needed here: the outcome is read from the stored key alone, which a due
        // check sets to now as soon as it starts.
        checker->checkIfDue();
        EXPECT_EQ(defaults->number(UpdateChecker::lastCheckKey), c.due ? std::optional<double>(start) : c.lastCheck)
            << (c.lastCheck ? std::to_string(*c.lastCheck - start) : "none");
    }
    // A stored text is no date: the check is due.
    defaults->set(UpdateChecker::lastCheckKey, std::string("yesterday"));
    checker->checkIfDue();
    EXPECT_EQ(defaults->number(UpdateChecker::lastCheckKey), start);
}

// The default timings are checked first. The checker used here has no first-check delay and runs
// its due test every 5 ms, so many due tests pass during the test.
TEST_F(UpdateCheckerTest, StartChecksSoonAfterLaunchAndThenOnlyWhenDue) {
    serveFeed(feed("1.3"));
    EXPECT_EQ(UpdateChecker::Timing{}.firstCheckDelay, std::chrono::seconds(15));
    EXPECT_EQ(UpdateChecker::Timing{}.dueTestInterval, std::chrono::hours(1));
    EXPECT_EQ(UpdateChecker::Timing{}.feedTimeout, std::chrono::seconds(20));

    auto checker = makeChecker("12",
                               {std::chrono::milliseconds(0), std::chrono::milliseconds(5), std::chrono::seconds(20)});
    checker->start();
    processEventsUntil([&] { return !presenter.shown.empty(); });
    ASSERT_EQ(presenter.shown.size(), 1u);
    // Many hourly tests later (the interval is short here) the day hasn't passed: no second request.
    const int requests = static_cast<int>(server.requests().size());
    // Exactly one day later the check is not yet due, so pending events run due tests without a
    // new request. One second more makes it due.
    now = now + 86400;
    processPendingEvents();
    EXPECT_EQ(static_cast<int>(server.requests().size()), requests);
    now = now + 1;
    processEventsUntil([&] { return server.requests().size() > static_cast<std::size_t>(requests); });
    EXPECT_EQ(server.requests().size(), static_cast<std::size_t>(requests) + 1);
}

// One byte every 20 ms never lets the 20-second stall time-out run out; before
// the deadline, "Check for Updates…" could wait for hours.
TEST_F(UpdateCheckerTest, AFeedThatTricklesForEverFailsAtTheDeadlineAndTheUserHearsIt) {
    // The server announces 60 KiB but sends the feed one byte every 20 ms. The fourth timing
    // value, 300 ms, is the deadline the check is expected to fail at, since the 20-second stall
    // time-out never runs out.
    HttpResponse trickle;
    trickle.body = QByteArray::fromStdString(feed("9"));
    trickle.announcedLength = 60 * 1024;
    trickle.trickle = std::chrono::milliseconds(20);
    server.route("/bramlo/latest-uat.json", trickle);
    auto checker = makeChecker("12", {std::chrono::seconds(15), std::chrono::hours(1), std::chrono::seconds(20),
                                      std::chrono::milliseconds(300)});
    checkAndWait(*checker, true);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<UpdateModel::Failed>(lastPhase()));
}

// A chain of redirects as a CDN serves it, each hop checked.
TEST_F(UpdateCheckerTest, AFeedBehindTwoRedirectsIsRead) {
    // Two hops: a path-only Location, then a full URL with status 307. The paths requested show
    // that each hop was fetched in order.
    server.route("/bramlo/latest-uat.json", HttpResponse::redirect("/cdn/edge"));
    server.route("/cdn/edge", HttpResponse::redirect(server.url("/cdn/feed.json").toUtf8(), 307));
    server.route("/cdn/feed.json", HttpResponse{200, QByteArray::fromStdString(feed("9")), {}, false, {}});
    auto checker = makeChecker();
    checkAndWait(*checker, true);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<UpdateModel::Available>(lastPhase()));
    EXPECT_EQ(server.requestedPaths(),
              (std::vector<QByteArray>{"/bramlo/latest-uat.json", "/cdn/edge", "/cdn/feed.json"}));
}

// A redirect off the domain fails, then a redirect on the domain succeeds for contrast. After
// that, a hang outlasts a 200 ms feed time-out, and a server with an untrusted certificate fails.
TEST_F(UpdateCheckerTest, RedirectsOffTheDomainTimeOutsAndUntrustedCertificatesFail) {
    // The redirect leads to the same server under its address, which is not
    // under the trusted domain: followed, it would succeed.
    server.route("/elsewhere.json", HttpResponse{200, QByteArray::fromStdString(feed("9")), {}, false, {}});
    server.route("/bramlo/latest-uat.json",
                 HttpResponse::redirect(
                     QStringLiteral("https://127.0.0.1:%1/elsewhere.json").arg(server.port()).toUtf8()));
    auto checker = makeChecker();
    checkAndWait(*checker, true);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<UpdateModel::Failed>(lastPhase()));
    // Only the first path reaches the server: the hop off the domain is refused before it is
    // fetched.
    EXPECT_EQ(server.requestedPaths(), std::vector<QByteArray>{"/bramlo/latest-uat.json"});

    // A redirect that stays on the domain is followed.
    server.route("/bramlo/latest-uat.json", HttpResponse::redirect("/elsewhere.json"));
    checkAndWait(*checker, true);
    ASSERT_EQ(presenter.shown.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<UpdateModel::Available>(lastPhase()));

    HttpResponse silence;
    silence.hang = true;
    server.route("/bramlo/latest-uat.json", silence);
    // The third timing value is the feed time-out, here 200 ms, so the hanging route fails
    // quickly.
    auto impatient = makeChecker("12",
                                 {std::chrono::seconds(15), std::chrono::hours(1), std::chrono::milliseconds(200)});
    checkAndWait(*impatient, true);
    ASSERT_EQ(presenter.shown.size(), 3u);
    EXPECT_TRUE(std::holds_alternative<UpdateModel::Failed>(lastPhase()));

    // A second server, built with trusted=false, serves a feed that would be offered if its
    // certificate were accepted.
    HttpsTestServer stranger(/*trusted=*/false);
    stranger.route("/bramlo/latest-uat.json", HttpResponse{200, QByteArray::fromStdString(feed("9")), {}, false, {}});
    UpdateChecker::Environment environment;
    environment.server = loopbackServer(folder, stranger);
    environment.clock = [this] { return now; };
    environment.currentVersion = "1.2";
    environment.systemVersion = [] { return std::optional<std::string>("12"); };
    UpdateChecker checkerOfStranger(defaults, environment);
    checkerOfStranger.setPresenter(&presenter);
    checkerOfStranger.check(true);
    // Waits for a fourth model, since the presenter still holds the three shown above.
    processEventsUntil([&] { return presenter.shown.size() == 4; });
    ASSERT_EQ(presenter.shown.size(), 4u);
    EXPECT_TRUE(std::holds_alternative<UpdateModel::Failed>(lastPhase()));
}

} // namespace
} // namespace bramlo
