/*
 * Downloads one request and reports it once. `get` first rejects a URL that
 * `server.isTrustedDownload` turns down, with an untrusted result sent through a queued call. For
 * an accepted URL it shares one `Transfer` among four handlers on the reply. The redirect handler
 * checks each hop, the metadata handler checks the announced length, and readyRead hands chunks to
 * the sink while counting them. The finished handler drains the rest, builds the `Result`,
 * schedules the reply's deletion and calls the completion. `stop` records only the first reason
 * and aborts, after which no more bytes reach the sink. `getBody` gathers every chunk into one
 * buffer for callers that want the whole body.
 */
#include "BramloApp/settings/TrustedFetch.h"

#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <memory>

namespace bramlo::TrustedFetch {
namespace {

// More hops than any sane download host needs.
constexpr int mostRedirects = 5;

// The state one request's handlers share.
struct Transfer {
    Sink sink;
    Completion completion;
    qint64 maximumBytes = 0;
    qint64 received = 0;
    std::optional<Outcome> stoppedBecause;
    QString stopDetail;
};

void stop(QNetworkReply* reply, Transfer& transfer, Outcome reason, QString detail) {
    // The first reason wins: a later stop neither overwrites it nor aborts again.
    if (transfer.stoppedBecause) return;
    // The reason is recorded before `abort`, which leads to `finished`, so `resultOf` reports it
    // instead of the abort's own error.
    transfer.stoppedBecause = reason;
    transfer.stopDetail = std::move(detail);
    reply->abort();
}

// Network-level errors (connection, TLS, time-out, proxy) lie below 200; the
// ones above are HTTP statuses, which count as a reply.
bool isTransportError(QNetworkReply::NetworkError error) {
    return error != QNetworkReply::NoError && static_cast<int>(error) < 200;
}

void pump(QNetworkReply* reply, Transfer& transfer) {
    // After a stop, whatever data still arrives is read by no one and never reaches the sink.
    if (transfer.stoppedBecause) return;
    const QByteArray chunk = reply->readAll();
    if (chunk.isEmpty()) return;
    transfer.received += chunk.size();
    // The total is checked before the chunk is handed over, so the chunk that crosses the cap is
    // never delivered. With a cap of 1000, 900 received and a chunk of 200, the total is 1100 and
    // the sink keeps 900. A total exactly at the cap passes.
    if (transfer.received > transfer.maximumBytes) {
        stop(reply, transfer, Outcome::tooLarge, QStringLiteral("the body passed %1 bytes").arg(transfer.maximumBytes));
        return;
    }
    if (!transfer.sink(QByteArrayView(chunk))) stop(reply, transfer, Outcome::refused, QStringLiteral("refused"));
}

Result resultOf(QNetworkReply* reply, const Transfer& transfer) {
    Result result;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) result.status = status.toInt();
    // A stop reason outranks everything. Otherwise a network-level error, or a reply with no HTTP
    // status at all, is a failure. Any status, 404 or 500 included, counts as `replied`, and the
    // caller reads `status`.
    if (transfer.stoppedBecause) {
        result.outcome = *transfer.stoppedBecause;
        result.detail = transfer.stopDetail;
    } else if (isTransportError(reply->error()) || !result.status) {
        result.outcome = Outcome::failed;
        result.detail = reply->errorString();
    } else {
        result.outcome = Outcome::replied;
    }
    return result;
}

} // namespace

void get(QNetworkAccessManager& network, const BramloServer& server, QNetworkRequest request, Limits limits, Sink sink,
         Completion completion) {
    if (!server.isTrustedDownload(request.url())) {
        Result refused{Outcome::untrusted, std::nullopt, QStringLiteral("not HTTPS under the trusted domain")};
        // Queued on `network`, so the completion runs from the event loop after `get` returns,
        // just as it does for a real request.
        QMetaObject::invokeMethod(
            &network, [completion = std::move(completion), refused] { completion(refused); }, Qt::QueuedConnection);
        return;
    }
    // Each hop is checked by hand below; Qt on its own would follow any host.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(mostRedirects);
    // `setTransferTimeout` takes milliseconds, so the count is read as milliseconds.
    request.setTransferTimeout(static_cast<int>(limits.timeout.count()));

    // Each handler holds the shared state, so it lives as long as the connections, which end with
    // the reply.
    auto transfer = std::make_shared<Transfer>();
    transfer->sink = std::move(sink);
    transfer->completion = std::move(completion);
    transfer->maximumBytes = limits.maximumBytes;

    QNetworkReply* reply = network.get(request);
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, transfer, server](const QUrl& target) {
        if (server.isTrustedDownload(target)) {
            // Only this signal lets Qt follow the hop. Without it the redirect is not taken.
            emit reply->redirectAllowed();
        } else {
            stop(reply, *transfer, Outcome::untrusted, QStringLiteral("redirected off the trusted domain"));
        }
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, transfer] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // A body announced as too big is stopped before any of it is read. Without the header,
        // only `pump`'s count guards the cap.
        if (length.isValid() && length.toLongLong() > transfer->maximumBytes) {
            stop(reply, *transfer, Outcome::tooLarge, QStringLiteral("announced %1 bytes").arg(length.toLongLong()));
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, transfer] { pump(reply, *transfer); });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, transfer] {
        // Bytes that arrive together with `finished` are delivered before the result is built.
        pump(reply, *transfer);
        const Result result = resultOf(reply, *transfer);
        // `deleteLater`, not `delete`, because this runs inside the reply's own signal.
        reply->deleteLater();
        transfer->completion(result);
    });
}

void getBody(QNetworkAccessManager& network, const BramloServer& server, QNetworkRequest request, Limits limits,
             std::function<void(const Result&, const QByteArray& body)> completion) {
    // The buffer is shared by the sink and the completion. The sink accepts every chunk, so only
    // the byte cap limits it. After a stop, the completion gets what was collected up to that
    // point.
    auto body = std::make_shared<QByteArray>();
    get(
        network, server, std::move(request), limits,
        [body](QByteArrayView chunk) {
            body->append(chunk);
            return true;
        },
        [body, completion = std::move(completion)](const Result& result) { completion(result, *body); });
}

} // namespace bramlo::TrustedFetch
