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

namespace {

// The caller's answer, given once: the opener may end long after its
// patience ran out, when there is nothing left to say.
class OneAnswer {
public:
    explicit OneAnswer(std::function<void(bool)> answer) : answer_(std::move(answer)) {}
    bool isPending() const { return bool(answer_); }
    void give(bool opened) {
        if (!answer_) return;
        const std::function<void(bool)> answer = std::move(answer_);
        answer_ = nullptr;
        answer(opened);
    }

private:
    std::function<void(bool)> answer_;
};

// Taken when it ends with 0; otherwise its status says it opened nothing.
void answerWhenItEnds(QProcess* process, const QString& program, const std::shared_ptr<OneAnswer>& answer) {
    QObject::connect(process, &QProcess::finished, process,
                     [process, program, answer](int code, QProcess::ExitStatus status) {
                         const bool opened = status == QProcess::NormalExit && code == 0;
                         if (!opened && answer->isPending()) {
                             Log::app().error("%{public}s ended with status %d and opened nothing",
                                              program.toStdString(), code);
                         }
                         answer->give(opened);
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, program, answer](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart) return;
                         Log::app().error("%{public}s couldn't be started: %{public}s", program.toStdString(),
                                          process->errorString().toStdString());
                         answer->give(false);
                         process->deleteLater();
                     });
}

} // namespace

ReportingUrlOpener xdgOpen(QString program, int patienceMs) {
    return [program, patienceMs](const QUrl& url, std::function<void(bool)> answer) {
        // Owned by the application, not the caller: a sheet closed meanwhile
        // must not end the opener, nor the mail program it may be waiting for.
        auto* process = new QProcess(QCoreApplication::instance());
        const auto oneAnswer = std::make_shared<OneAnswer>(std::move(answer));
        answerWhenItEnds(process, program, oneAnswer);
        auto* patience = new QTimer(process);
        patience->setSingleShot(true);
        QObject::connect(patience, &QTimer::timeout, process, [oneAnswer] { oneAnswer->give(true); });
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
