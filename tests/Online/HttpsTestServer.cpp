/*
 * Runs an HTTPS server on the loopback address for tests. The first construction builds one
 * process-wide Authority: openssl writes a CA, a CA-signed localhost certificate and a self-signed
 * one into a temporary folder, and the CA is added to the default SSL configuration so clients
 * trust it. Each server listens on a port the system picks. accept() buffers each connection until
 * the blank line, parses the head, records it and passes it to answer(), which picks a route, the
 * fallback or a 404. A reply is written in full and closed, held back forever, or trickled out
 * byte by byte; the event-loop helpers drive these sockets from test code.
 */
#include "HttpsTestServer.h"

#include "TestSupport/TemporaryFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTimer>

#include <stdexcept>

namespace bramlo::testing {
namespace {

// Waits up to 30 s; a timeout, a crash or a nonzero exit throws with the command line and
// openssl's stderr, so a missing tool stops the test loudly.
void run(const QStringList& arguments) {
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"), arguments);
    if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0) {
        throw std::runtime_error("openssl failed: " + arguments.join(' ').toStdString() + "\n" +
                                 openssl.readAllStandardError().toStdString());
    }
}

// Reads the whole file as bytes; throws if it cannot be opened.
QByteArray contents(const std::filesystem::path& path) {
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("couldn't read " + path.string());
    return file.readAll();
}

QString pathText(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

struct Credentials {
    QSslCertificate certificate;
    QSslKey key;
};

// One authority and two server certificates per test process: one signed by
// the authority, one self-signed.
struct Authority {
    TemporaryFolder folder;
    QSslCertificate authority;
    Credentials signedByAuthority;
    Credentials selfSigned;

    Authority() {
        const auto ca = folder / "ca.pem";
        const auto caKey = folder / "ca.key";
        const auto key = folder / "server.key";
        const auto request = folder / "server.csr";
        const auto certificate = folder / "server.pem";
        const auto extensions = folder / "server.ext";
        // A fresh P-256 EC key each time; -nodes leaves the key unencrypted so QSslKey loads it
        // without a passphrase.
        const QStringList ecKey{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
        // A self-signed CA valid for two days, marked critical as a CA that may sign certificates.
        run(QStringList{"req", "-x509"} + ecKey +
            QStringList{"-keyout", pathText(caKey), "-out", pathText(ca), "-days", "2", "-subj", "/CN=Bramlo Test CA",
                        "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign"});
        // The server's key and signing request, for CN localhost.
        run(QStringList{"req"} + ecKey +
            QStringList{"-keyout", pathText(key), "-out", pathText(request), "-subj", "/CN=localhost"});
        writeFile(
            extensions,
            "subjectAltName=DNS:localhost,IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n");
        // The CA signs the request; -CAcreateserial writes its serial file into the same folder.
        run({"x509", "-req", "-in", pathText(request), "-CA", pathText(ca), "-CAkey", pathText(caKey),
             "-CAcreateserial", "-out", pathText(certificate), "-days", "2", "-extfile", pathText(extensions)});
        authority = QSslCertificate(contents(ca), QSsl::Pem);
        signedByAuthority = {QSslCertificate(contents(certificate), QSsl::Pem),
                             QSslKey(contents(key), QSsl::Ec, QSsl::Pem)};

        const auto selfKey = folder / "self.key";
        const auto selfCertificate = folder / "self.pem";
        // Same names as the signed certificate but issued by no authority, so clients verifying
        // against the CA reject it.
        run(QStringList{"req", "-x509"} + ecKey +
            QStringList{"-keyout", pathText(selfKey), "-out", pathText(selfCertificate), "-days", "2", "-subj",
                        "/CN=localhost", "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1"});
        selfSigned = {QSslCertificate(contents(selfCertificate), QSsl::Pem),
                      QSslKey(contents(selfKey), QSsl::Ec, QSsl::Pem)};
        // A null certificate or key means the PEM did not parse; throwing here keeps a server from
        // starting with empty credentials.
        if (authority.isNull() || signedByAuthority.certificate.isNull() || signedByAuthority.key.isNull() ||
            selfSigned.certificate.isNull()) {
            throw std::runtime_error("the test certificates didn't load");
        }

        // Every client of the process trusts the authority besides the system's own.
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        // Appended to the default configuration's CA list; because every server calls
        // testAuthority() first, this is in place before any server listens.
        configuration.addCaCertificate(authority);
        QSslConfiguration::setDefaultConfiguration(configuration);
    }
};

Authority& testAuthority() {
    // Function-local static: built on the first call only, and every later server reuses the same
    // certificates.
    static Authority authority;
    return authority;
}

// Reason phrase for the status line; any code not listed gets "Status".
QByteArray reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 304: return "Not Modified";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// Parses a request head without its final blank line. The first line is split on spaces into
// method and path; example: "GET /a?b=1 HTTP/1.1" gives method GET and path "/a?b=1". Header lines
// split at the first colon, with names lower-cased and values trimmed. A line with no colon, or
// with one at position 0, is skipped; a repeated name keeps its last value. Fewer than two parts
// on the first line returns nullopt.
std::optional<HttpRequest> parseRequest(const QByteArray& head) {
    const QList<QByteArray> lines = head.split('\n');
    if (lines.isEmpty()) return std::nullopt;
    const QList<QByteArray> first = lines.front().trimmed().split(' ');
    if (first.size() < 2) return std::nullopt;
    HttpRequest request{first[0], first[1], {}};
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0) request.headers[line.left(colon).trimmed().toLower()] = line.mid(colon + 1).trimmed();
    }
    return request;
}

} // namespace

HttpsTestServer::HttpsTestServer(bool trusted) : server_(std::make_unique<QSslServer>()) {
    Authority& authority = testAuthority();
    // trusted picks the CA-signed credentials, otherwise the self-signed ones.
    const Credentials& credentials = trusted ? authority.signedByAuthority : authority.selfSigned;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(credentials.certificate);
    configuration.setPrivateKey(credentials.key);
    // The server never asks clients for a certificate of their own.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    server_->setSslConfiguration(configuration);
    // Port 0 lets the system choose; port() reads back the one assigned.
    if (!server_->listen(QHostAddress::LocalHost, 0)) throw std::runtime_error("the test server couldn't listen");
    // server_ is the context object, so the connection ends when the server is destroyed; `this`
    // owns server_ and outlives it.
    QObject::connect(server_.get(), &QTcpServer::pendingConnectionAvailable, server_.get(), [this] { accept(); });
}

HttpsTestServer::~HttpsTestServer() = default;

quint16 HttpsTestServer::port() const { return server_->serverPort(); }

QString HttpsTestServer::url(const QString& path) const {
    return QStringLiteral("https://localhost:%1").arg(port()) + path;
}

void HttpsTestServer::route(const QByteArray& path, HttpResponse response) { routes_[path] = std::move(response); }

void HttpsTestServer::fallback(std::function<HttpResponse(const HttpRequest&)> handler) {
    fallback_ = std::move(handler);
}

std::vector<QByteArray> HttpsTestServer::requestedPaths() const {
    std::vector<QByteArray> paths;
    for (const HttpRequest& request : requests_) paths.push_back(request.path);
    return paths;
}

void HttpsTestServer::accept() {
    // Drains every pending connection on each signal, not just one.
    while (QTcpSocket* connection = server_->nextPendingConnection()) {
        auto* socket = qobject_cast<QSslSocket*>(connection);
        // One buffer per connection, shared by the lambda's copies so partial heads survive
        // between readyRead calls.
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            // Only the head is used; any bytes after the blank line are discarded by the clear
            // below.
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0) return;
            // The head is passed without the terminating CRLFCRLF; trimmed() strips each line's
            // trailing \r.
            const std::optional<HttpRequest> request = parseRequest(buffer->left(end));
            buffer->clear();
            if (!request) {
                socket->disconnectFromHost();
                return;
            }
            requests_.push_back(*request);
            answer(socket, *request);
        });
        // The socket deletes itself once disconnected, and the lambdas and timers attached to it
        // go with it.
        QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void HttpsTestServer::answer(QSslSocket* socket, const HttpRequest& request) {
    // Routes match the path exactly, query included.
    const auto route = routes_.find(request.path);
    HttpResponse response;
    if (route != routes_.end()) {
        response = route->second;
    } else if (fallback_) {
        response = fallback_(request);
    } else {
        response.status = 404;
        response.body = "<html>not here</html>";
    }
    // Hang: nothing is written and the connection stays open until the client gives up.
    if (response.hang) return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " " + reason(response.status) + "\r\n";
    // announcedLength can exceed the body: a 100-byte body announced as 1 << 20 leaves the client
    // waiting for bytes that never come.
    head += "Content-Length: " + QByteArray::number(response.announcedLength.value_or(response.body.size())) + "\r\n";
    // Tells the client that each connection carries exactly one reply.
    head += "Connection: close\r\n";
    for (const auto& [name, value] : response.headers) head += name + ": " + value + "\r\n";
    head += "\r\n";
    if (response.trickle) {
        socket->write(head);
        // Parented to the socket, so the timer stops and is deleted together with the connection.
        auto* timer = new QTimer(socket);
        auto next = std::make_shared<qsizetype>(0);
        // An empty body is replaced by "x" so the modulo below never divides by zero.
        const QByteArray body = response.body.isEmpty() ? QByteArray("x") : response.body;
        QObject::connect(timer, &QTimer::timeout, socket, [socket, body, next] {
            socket->write(body.mid(*next, 1));
            *next = (*next + 1) % body.size();
        });
        // Ticks at the trickle interval, and nothing ever disconnects, so the reply never ends.
        timer->start(*response.trickle);
        return;
    }
    socket->write(head + response.body);
    // disconnectFromHost closes only after the buffered reply has been written.
    socket->disconnectFromHost();
}

// Polls done() between event slices of up to 10 ms, and after 20 s returns without failing; the
// test's own checks then report what went wrong.
void processEventsUntil(const std::function<bool()>& done) {
    QElapsedTimer guard;
    guard.start();
    while (!done() && guard.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void processPendingEvents() {
    // Several passes, so work queued by an earlier pass also gets to run.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace bramlo::testing
