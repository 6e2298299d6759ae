#pragma once

// An HTTPS server inside the test process, on the loopback address, with a
// certificate for "localhost" signed by a throwaway certificate authority that
// openssl makes at test time. The process's clients trust that authority (and
// nothing else that is new); certificate checks stay on.

#include <QByteArray>
#include <QList>
#include <QSslServer>
#include <QString>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace bramlo::testing {

struct HttpRequest {
    QByteArray method;
    QByteArray path;                          // with the query, as sent
    std::map<QByteArray, QByteArray> headers; // names lower-case
};

struct HttpResponse {
    int status = 200;
    QByteArray body;
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    // Never answers: the client's time-out has to end it.
    bool hang = false;
    // Announces this length instead of the body's own (a reply cut short).
    std::optional<qint64> announcedLength;
    // Sends the head, then one byte of the body at each interval, starting
    // over when the body runs out, for as long as the client listens: every
    // stall is short, but the reply never ends.
    std::optional<std::chrono::milliseconds> trickle = std::nullopt;

    static HttpResponse redirect(const QByteArray& location, int status = 302) {
        HttpResponse response;
        response.status = status;
        response.headers.emplace_back("Location", location);
        return response;
    }
};

class HttpsTestServer {
public:
    // `trusted` false: the certificate is self-signed, by no authority the clients know.
    explicit HttpsTestServer(bool trusted = true);
    ~HttpsTestServer();

    quint16 port() const;
    // "https://localhost:<port>" followed by `path`.
    QString url(const QString& path = {}) const;

    // Answers requests for exactly this path (query included).
    void route(const QByteArray& path, HttpResponse response);
    // Answers every request that no route names.
    void fallback(std::function<HttpResponse(const HttpRequest&)> handler);

    const std::vector<HttpRequest>& requests() const { return requests_; }
    std::vector<QByteArray> requestedPaths() const;

private:
    void accept();
    void answer(class QSslSocket* socket, const HttpRequest& request);

    std::unique_ptr<QSslServer> server_;
    std::map<QByteArray, HttpResponse> routes_;
    std::function<HttpResponse(const HttpRequest&)> fallback_;
    std::vector<HttpRequest> requests_;
};

// Runs the event loop until `done` says so, or a generous guard ends a wait
// that would never finish; tests check what happened, never how long it took.
void processEventsUntil(const std::function<bool()>& done);
// Lets already queued work run (replies that must not arrive stay absent).
void processPendingEvents();

} // namespace bramlo::testing
