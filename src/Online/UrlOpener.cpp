#include "Online/UrlOpener.h"

#include "AppCore/Log.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QTimer>

#include <memory>

namespace bramlo {

UrlOpener desktopUrlOpener() {
    return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

ReportingUrlOpener xdgOpen(QString program, int patienceMs) {
    return [program, patienceMs](const QUrl& url, std::function<void(bool)> answer) {
        // Owned by the application, not the caller: a sheet closed meanwhile
        // must not end the opener, nor the mail program it may be waiting for.
        auto* process = new QProcess(QCoreApplication::instance());
        auto* patience = new QTimer(process);
        auto pending = std::make_shared<std::function<void(bool)>>(std::move(answer));
        const auto answerOnce = [pending](bool opened) {
            if (!*pending) return;
            const std::function<void(bool)> call = std::move(*pending);
            *pending = nullptr;
            call(opened);
        };
        QObject::connect(process, &QProcess::finished, process,
                         [process, program, pending, answerOnce](int code, QProcess::ExitStatus status) {
                             const bool opened = status == QProcess::NormalExit && code == 0;
                             // Past its patience it waited for the program it started, whose end says nothing.
                             if (!opened && *pending) {
                                 Log::app().error("%{public}s ended with status %d and opened nothing",
                                                  program.toStdString(), code);
                             }
                             answerOnce(opened);
                             process->deleteLater();
                         });
        QObject::connect(process, &QProcess::errorOccurred, process,
                         [process, program, answerOnce](QProcess::ProcessError error) {
                             if (error != QProcess::FailedToStart) return;
                             Log::app().error("%{public}s couldn't be started: %{public}s", program.toStdString(),
                                              process->errorString().toStdString());
                             answerOnce(false);
                             process->deleteLater();
                         });
        patience->setSingleShot(true);
        QObject::connect(patience, &QTimer::timeout, process, [answerOnce] { answerOnce(true); });
        process->setStandardInputFile(QProcess::nullDevice());
        process->setStandardOutputFile(QProcess::nullDevice());
        // Its complaint goes where ours go (the journal, a terminal), unbuffered:
        // a mail program it waits for inherits the channel and may write to it for hours.
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->setProgram(program);
        process->setArguments({QString::fromUtf8(url.toEncoded())});
        process->start();
        patience->start(patienceMs);
    };
}

} // namespace bramlo
