// TrustedFetch against a real HTTPS server on the loopback address: chains of
// redirects, each hop checked and followed by hand, final statuses, and a
// server that trickles its reply for ever.

#include "OnlineTestSupport.h"

#include "Online/TrustedFetch.h"

#include <QNetworkAccessManager>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace bramlo {
namespace {

using namespace testing;

class TrustedFetchTest : public ::testing::Test {
protected:
    HttpsTestServer server;
    TemporaryFolder folder;
    BramloServer trusted = loopbackServer(folder, server);
    // A client of its own per test: connections are never shared between tests.
    QNetworkAccessManager network;

    struct Fetched {
        TrustedFetch::Result result;
        QByteArray body;
    };

    Fetched fetch(const QString& path, TrustedFetch::Limits limits = {1 << 20}) {
        std::optional<Fetched> fetched;
        TrustedFetch::getBody(network, trusted, QNetworkRequest(QUrl(server.url(path))), limits,
                              [&](const TrustedFetch::Result& result, const QByteArray& body) {
                                  fetched = Fetched{result, body};
                              });
        processEventsUntil([&] { return fetched.has_value(); });
        if (!fetched) throw std::runtime_error("the request never completed");
        return *fetched;
    }

    // /hop1 redirects to /hop2 and so on; /hop<count> redirects to /end, which answers.
    // The statuses and the forms of the Location vary along the way.
    void serveChain(int count) {
        const std::vector<int> statuses{301, 302, 303, 307, 308};
        for (int i = 1; i <= count; ++i) {
            const QByteArray next = i == count ? "/end" : "/hop" + QByteArray::number(i + 1);
            // Every other hop names the whole address, the others only the path.
            const QByteArray location = i % 2 == 0 ? server.url(QString::fromLatin1(next)).toUtf8() : next;
            server.route("/hop" + QByteArray::number(i), HttpResponse::redirect(location, statuses[i % 5]));
        }
        server.route("/end", HttpResponse{200, "the document", {}, false, {}});
    }

    std::vector<QByteArray> pathsSince(std::size_t first) const {
        const std::vector<QByteArray> all = server.requestedPaths();
        return std::vector<QByteArray>(all.begin() + static_cast<std::ptrdiff_t>(first), all.end());
    }

    static std::vector<QByteArray> chainPaths(int count, bool withEnd) {
        std::vector<QByteArray> paths;
        for (int i = 1; i <= count; ++i) paths.push_back("/hop" + QByteArray::number(i));
        if (withEnd) paths.push_back("/end");
        return paths;
    }
};

// Qt 6.4's user-verified redirects failed at random on two hops and always on
// three or more, handing back a reply with status 100 and no body.
TEST_F(TrustedFetchTest, ChainsOfUpToFiveRedirectsOnTheDomainAreFollowed) {
    for (const int hops : {1, 2, 3, 5}) {
        SCOPED_TRACE(hops);
        serveChain(hops);
        const std::size_t before = server.requests().size();

        const Fetched fetched = fetch(QStringLiteral("/hop1"));

        EXPECT_EQ(fetched.result.outcome, TrustedFetch::Outcome::replied) << fetched.result.detail.toStdString();
        EXPECT_EQ(fetched.result.status, 200);
        EXPECT_EQ(fetched.body, "the document");
        EXPECT_EQ(pathsSince(before), chainPaths(hops, true));
    }
}

TEST_F(TrustedFetchTest, TheSixthRedirectAndALoopAreRefusedAndNoBodyIsTaken) {
    serveChain(6);
    Fetched fetched = fetch(QStringLiteral("/hop1"));
    EXPECT_EQ(fetched.result.outcome, TrustedFetch::Outcome::failed);
    EXPECT_TRUE(fetched.body.isEmpty());
    // The sixth redirect's target is never asked for.
    EXPECT_EQ(server.requestedPaths(), chainPaths(6, false));

    server.route("/loop-a", HttpResponse::redirect("/loop-b"));
    server.route("/loop-b", HttpResponse::redirect("/loop-a", 307));
    fetched = fetch(QStringLiteral("/loop-a"));
    EXPECT_EQ(fetched.result.outcome, TrustedFetch::Outcome::failed);
    EXPECT_TRUE(fetched.body.isEmpty());
}

TEST_F(TrustedFetchTest, AHopOffTheDomainInTheMiddleOfAChainEndsIt) {
    // The same server under its address, which is not under the trusted
    // domain: followed, the chain would succeed.
    const QByteArray elsewhere = QStringLiteral("https://127.0.0.1:%1/hop3").arg(server.port()).toUtf8();
    const QByteArray plain = QStringLiteral("http://localhost:%1/hop3").arg(server.port()).toUtf8();
    for (const QByteArray& offDomain : {elsewhere, plain}) {
        SCOPED_TRACE(offDomain.toStdString());
        serveChain(4);
        server.route("/hop2", HttpResponse::redirect(offDomain));
        const std::size_t before = server.requests().size();

        const Fetched fetched = fetch(QStringLiteral("/hop1"));

        EXPECT_EQ(fetched.result.outcome, TrustedFetch::Outcome::untrusted);
        EXPECT_TRUE(fetched.body.isEmpty());
        EXPECT_EQ(server.requests().size() - before, 2u); // /hop1 and /hop2 only
    }
}

// A final status other than 200 fails before any of its body is taken,
// unless the caller judges bodies alone.
TEST_F(TrustedFetchTest, OnlyStatus200CountsUnlessAnyFinalStatusIsAskedFor) {
    for (const int status : {404, 500, 206, 304}) {
        SCOPED_TRACE(status);
        server.route("/page", HttpResponse{status, "<html>a page</html>", {}, false, {}});
        Fetched fetched = fetch(QStringLiteral("/page"));
        EXPECT_EQ(fetched.result.outcome, TrustedFetch::Outcome::failed);
        EXPECT_EQ(fetched.result.status, status);
        EXPECT_TRUE(fetched.body.isEmpty());

        TrustedFetch::Limits anyStatus{1 << 20};
        anyStatus.anyFinalStatus = true;
        fetched = fetch(QStringLiteral("/page"), anyStatus);
        EXPECT_EQ(fetched.result.outcome, TrustedFetch::Outcome::replied);
        EXPECT_EQ(fetched.result.status, status);
        if (status != 304) {
            EXPECT_EQ(fetched.body, "<html>a page</html>");
        }
    }
}

// One byte every 20 ms never lets the stall time-out run out; the deadline
// ends the request, as it ends a chain of redirects that takes too long.
TEST_F(TrustedFetchTest, ATrickleEndsAtTheDeadlineAsATimeOut) {
    HttpResponse trickle{200, "{\"version\": ", {}, false, qint64(1) << 20, std::chrono::milliseconds(20)};
    server.route("/trickle", trickle);
    server.route("/to-trickle", HttpResponse::redirect("/trickle"));
    for (const char* path : {"/trickle", "/to-trickle"}) {
        SCOPED_TRACE(path);
        TrustedFetch::Limits limits{1 << 20, std::chrono::seconds(20), std::chrono::milliseconds(300)};
        const Fetched fetched = fetch(QString::fromLatin1(path), limits);
        EXPECT_EQ(fetched.result.outcome, TrustedFetch::Outcome::timedOut) << fetched.result.detail.toStdString();
    }
}

} // namespace
} // namespace bramlo
