#pragma once

#include "HttpsTestServer.h"

#include "Online/BramloServer.h"
#include "Online/UpdateChecker.h"
#include "Online/UpdateModel.h"
#include "TestSupport/TemporaryFolder.h"

#include <QBuffer>
#include <QImage>

#include <memory>
#include <string>
#include <vector>

namespace bramlo::testing {

// The domain the tests trust: the loopback server's certificate is for it.
inline constexpr const char* loopbackDomain = "localhost";

// A server description trusting "localhost", reading its locations from an
// Info.json in `folder` that points at `server`.
inline BramloServer loopbackServer(const TemporaryFolder& folder, const HttpsTestServer& server,
                                   const QString& apiBasePath = QStringLiteral("/"),
                                   const QString& feedPath = QStringLiteral("/bramlo/latest-uat.json")) {
    const std::string info = "{\"BramloAPIBase\": \"" + server.url(apiBasePath).toStdString() +
                             "\", \"BramloUpdateFeed\": \"" + server.url(feedPath).toStdString() + "\"}";
    writeFile(folder / "Info.json", info);
    return BramloServer(loopbackDomain, folder / "Info.json");
}

// Keeps every model the checker hands to the window.
class RecordingPresenter : public UpdatePresenting {
public:
    std::vector<std::shared_ptr<UpdateModel>> shown;
    int closes = 0;

    void show(std::shared_ptr<UpdateModel> model) override { shown.push_back(std::move(model)); }
    void close() override { ++closes; }
};

// A small real PNG.
inline QByteArray pngBytes(QColor color = Qt::red) {
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace bramlo::testing
