/*
 * Runs one GET whose hops share a Transfer held by shared_ptr. get checks the first address, arms
 * the overall deadline and sends the first hop. Each reply then drives three handlers. examine
 * acts once the status is known, redirecting or stopping. pump feeds body chunks to the sink.
 * finish builds the Result and calls the completion. A redirect sends the next hop and makes it
 * `current`, so handlers of the old reply ignore it. stop records the first reason and aborts the
 * current reply; that reply's finished signal then reports the reason.
 */
#include "Online/TrustedFetch.h"

#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace bramlo::TrustedFetch {
namespace {

// More hops than any sane download host needs.
constexpr int mostRedirects = 5;

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The state one request's hops share.
struct Transfer {
    explicit Transfer(BramloServer trusted) : server(std::move(trusted)) {}

    QNetworkAccessManager* network = nullptr;
    BramloServer server;
    QNetworkRequest request;
    Limits limits;
    Sink sink;
    Completion completion;
    // Counts only what pump handed on; replies that are no longer `current` are never pumped.
    qint64 received = 0;
    int redirects = 0;
    // The reply of the hop under way; a reply left behind by a redirect is no
    // longer heard.
    QPointer<QNetworkReply> current;
    QPointer<QTimer> deadline;
    std::optional<Outcome> stoppedBecause;
    QString stopDetail;
    // Guards the completion so it runs once per transfer.
    bool completed = false;
};
using TransferPointer = std::shared_ptr<Transfer>;

void send(const TransferPointer& transfer, const QUrl& url);

void stop(Transfer& transfer, Outcome reason, QString detail) {
    // The first reason wins: a deadline firing after tooLarge does not overwrite it. The abort
    // makes the reply finish, and resultOf then reports this reason.
    if (transfer.stoppedBecause) return;
    transfer.stoppedBecause = reason;
    transfer.stopDetail = std::move(detail);
    if (transfer.current) transfer.current->abort();
}

// Network-level errors (connection, TLS, time-out, proxy) lie below 200; the
// ones above are HTTP statuses, which count as a reply.
bool isTransportError(QNetworkReply::NetworkError error) {
    return error != QNetworkReply::NoError && static_cast<int>(error) < 200;
}

void pump(QNetworkReply* reply, Transfer& transfer) {
    if (transfer.stoppedBecause) return;
    const QByteArray chunk = reply->readAll();
    // readAll can return nothing (e.g. a readyRead after everything was drained), which must not
    // reach the sink.
    if (chunk.isEmpty()) return;
    transfer.received += chunk.size();
    // Checked after adding, so a chunk that crosses the limit never reaches the sink. With a 4 MiB
    // limit, 10 bytes to spare and a 100-byte chunk, the transfer stops and the sink sees none of
    // it.
    if (transfer.received > transfer.limits.maximumBytes) {
        stop(transfer, Outcome::tooLarge, QStringLiteral("the body passed %1 bytes").arg(transfer.limits.maximumBytes));
        return;
    }
    if (!transfer.sink(QByteArrayView(chunk))) stop(transfer, Outcome::refused, QStringLiteral("refused"));
}

// The next hop, or the end of the request when the redirect goes too far or
// off the trusted domain. The redirect's own body is never read.
void redirect(QNetworkReply* reply, const TransferPointer& transfer, const QUrl& target) {
    // `redirects` counts hops already followed: with five taken, the sixth redirect fails.
    if (transfer->redirects >= mostRedirects) {
        stop(*transfer, Outcome::failed, QStringLiteral("more than %1 redirects").arg(mostRedirects));
        return;
    }
    if (!transfer->server.isTrustedDownload(target)) {
        stop(*transfer, Outcome::untrusted, QStringLiteral("redirected off the trusted domain"));
        return;
    }
    ++transfer->redirects;
    // Sending first makes `current` the new reply. The old reply's finished signal, raised by the
    // abort below, then only deletes it instead of ending the transfer.
    send(transfer, target);
    reply->abort();
    reply->deleteLater();
}

// Decides what becomes of a reply once its status is known, before any of its
// body is read.
void examine(QNetworkReply* reply, const TransferPointer& transfer) {
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // metaDataChanged can come before a status exists; a stopped transfer needs no further
    // decisions.
    if (!status.isValid() || transfer->stoppedBecause) return;
    const int code = status.toInt();
    if (isRedirect(code)) {
        QVariant location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
        // Falls back to the raw Location header when Qt gives no redirect target.
        if (!location.isValid() && reply->hasRawHeader("Location"))
            location = QUrl::fromEncoded(reply->rawHeader("Location"));
        if (location.isValid()) {
            redirect(reply, transfer, reply->url().resolved(location.toUrl()));
            return;
        }
    }
    if (code < 200) {
        stop(*transfer, Outcome::failed, QStringLiteral("status %1 is no final reply").arg(code));
        return;
    }
    // A redirect status without any location ends up here too, and is passed on only under
    // anyFinalStatus.
    if (code != 200 && !transfer->limits.anyFinalStatus) {
        stop(*transfer, Outcome::failed, QStringLiteral("status %1").arg(code));
        return;
    }
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    // Refuses early on the announced size. With no header, only the running count in pump limits
    // the body.
    if (length.isValid() && length.toLongLong() > transfer->limits.maximumBytes) {
        stop(*transfer, Outcome::tooLarge, QStringLiteral("announced %1 bytes").arg(length.toLongLong()));
    }
}

Result resultOf(QNetworkReply* reply, const Transfer& transfer) {
    Result result;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) result.status = status.toInt();
    // Our stop reason beats Qt's error, since stop's abort makes Qt report a cancellation.
    if (transfer.stoppedBecause) {
        result.outcome = *transfer.stoppedBecause;
        result.detail = transfer.stopDetail;
    } else if (reply->error() == QNetworkReply::OperationCanceledError ||
               reply->error() == QNetworkReply::TimeoutError) {
        // Nothing of ours cancelled it: the transfer time-out did.
        result.outcome = Outcome::timedOut;
        result.detail = reply->errorString();
    } else if (isTransportError(reply->error()) || !result.status) {
        result.outcome = Outcome::failed;
        result.detail = reply->errorString();
    } else {
        result.outcome = Outcome::replied;
    }
    return result;
}

void finish(QNetworkReply* reply, Transfer& transfer) {
    // Drains any bytes still buffered, so the sink has the whole body before the completion runs.
    pump(reply, transfer);
    const Result result = resultOf(reply, transfer);
    reply->deleteLater();
    if (transfer.completed) return;
    transfer.completed = true;
    // Removes the deadline so it can't call stop after completion; the QPointer is null if the
    // timer is already gone.
    if (transfer.deadline) transfer.deadline->deleteLater();
    transfer.completion(result);
}

void send(const TransferPointer& transfer, const QUrl& url) {
    // Each hop copies the base request, keeping the headers, redirect policy and time-out set in
    // get.
    QNetworkRequest request = transfer->request;
    request.setUrl(url);
    QNetworkReply* reply = transfer->network->get(request);
    transfer->current = reply;
    // Each handler captures the shared Transfer, which keeps it alive while any reply's
    // connections exist.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, transfer] {
        if (transfer->current == reply) examine(reply, transfer);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, transfer] {
        if (transfer->current == reply) pump(reply, *transfer);
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, transfer] {
        if (transfer->current == reply) finish(reply, *transfer);
        else reply->deleteLater();
    });
}

void startDeadline(const TransferPointer& transfer) {
    // Parented to the network manager, so the timer goes with it.
    auto* timer = new QTimer(transfer->network);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, timer, [transfer] {
        stop(*transfer, Outcome::timedOut,
             QStringLiteral("no complete answer within %1 ms").arg(transfer->limits.deadline.count()));
    });
    timer->start(transfer->limits.deadline);
    transfer->deadline = timer;
}

} // namespace

void get(QNetworkAccessManager& network, const BramloServer& server, QNetworkRequest request, Limits limits, Sink sink,
         Completion completion) {
    // An untrusted first address makes no network access. Queuing the completion on the network
    // object still delivers it later from the event loop, never inside get.
    if (!server.isTrustedDownload(request.url())) {
        Result refused{Outcome::untrusted, std::nullopt, QStringLiteral("not HTTPS under the trusted domain")};
        QMetaObject::invokeMethod(
            &network, [completion = std::move(completion), refused] { completion(refused); }, Qt::QueuedConnection);
        return;
    }
    // Each hop is checked and sent by hand (see the header).
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(static_cast<int>(limits.timeout.count()));

    auto transfer = std::make_shared<Transfer>(server);
    transfer->network = &network;
    transfer->request = request;
    transfer->limits = limits;
    transfer->sink = std::move(sink);
    transfer->completion = std::move(completion);
    startDeadline(transfer);
    send(transfer, request.url());
}

void getBody(QNetworkAccessManager& network, const BramloServer& server, QNetworkRequest request, Limits limits,
             std::function<void(const Result&, const QByteArray& body)> completion) {
    // Shared by the sink and the completion, which runs after the last chunk.
    auto body = std::make_shared<QByteArray>();
    get(
        network, server, std::move(request), limits,
        [body](QByteArrayView chunk) {
            // Never refuses; the body's size is still bounded by maximumBytes in pump.
            body->append(chunk);
            return true;
        },
        [body, completion = std::move(completion)](const Result& result) { completion(result, *body); });
}

} // namespace bramlo::TrustedFetch
