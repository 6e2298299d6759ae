#pragma once

#include "Online/BramloServer.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QNetworkRequest>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace bramlo {

// One GET request that only ever talks to the trusted domain, over HTTPS with
// certificate checks on: the address and every redirect hop must pass
// BramloServer::isTrustedDownload, the body may not grow past a limit, and a
// transfer that stalls longer than the time-out, or takes longer than the
// deadline in all, fails. Whatever the server sends is handed to a sink as it
// arrives; the sink may refuse it.
//
// Redirects are followed here, hop by hop, not by Qt: Qt 6.4's user-verified
// redirects fail on chains of two or more (a reply with status 100 and no
// body), and its automatic ones would follow any host. At most five hops are
// followed; a sixth redirect fails the request.
namespace TrustedFetch {

enum class Outcome {
    // An HTTP reply arrived whole with status 200 (or, where any final status
    // is asked for, whatever status it had, in `status`).
    replied,
    // No connection, TLS failure, a reply cut short, too many redirects, or a
    // final status other than 200 (its body is not read).
    failed,
    // The transfer stalled longer than the time-out, or the request passed its deadline.
    timedOut,
    // The address or a redirect left the trusted domain or HTTPS.
    untrusted,
    // The body (or its announced length) passed the limit.
    tooLarge,
    // The sink refused the data.
    refused,
};

struct Result {
    Outcome outcome = Outcome::failed;
    std::optional<int> status;
    // The reason for logs (Qt's error text, or ours).
    QString detail;
};

struct Limits {
    qint64 maximumBytes = 0;
    // How long the transfer may stall; it restarts with every byte.
    std::chrono::milliseconds timeout{30000};
    // How long the whole request may take, redirects included, however
    // steadily the bytes come: a server sending one a second can't hold it.
    std::chrono::milliseconds deadline{60000};
    // Whether a final reply of any status is passed on with its body, for a
    // caller that judges the body alone; otherwise only status 200 is.
    bool anyFinalStatus = false;
};

// Takes each piece of the body; false stops the transfer (Outcome::refused).
using Sink = std::function<bool(QByteArrayView)>;
using Completion = std::function<void(const Result&)>;

// Starts the request; `completion` is called exactly once, later, from the
// event loop (also when the address is refused before any network access).
// Stale replies are never cached.
void get(QNetworkAccessManager& network, const BramloServer& server, QNetworkRequest request, Limits limits, Sink sink,
         Completion completion);

// The same, collecting the body in memory.
void getBody(QNetworkAccessManager& network, const BramloServer& server, QNetworkRequest request, Limits limits,
             std::function<void(const Result&, const QByteArray& body)> completion);

} // namespace TrustedFetch
} // namespace bramlo
