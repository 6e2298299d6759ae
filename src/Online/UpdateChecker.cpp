#include "Online/UpdateChecker.h"

#include "AppCore/Log.h"
#include "Online/AppVersion.h"
#include "Online/SystemVersion.h"
#include "Online/TrustedFetch.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace bramlo {

UpdateChecker::UpdateChecker(std::shared_ptr<SettingsStore> defaults, Environment environment)
    : defaults_(std::move(defaults)), environment_(std::move(environment)), context_(std::make_unique<QObject>()),
      network_() {
    environment_.downloads.server = environment_.server;
    if (!environment_.systemVersion) environment_.systemVersion = [] { return SystemVersion::versionID(); };
}

UpdateChecker::~UpdateChecker() = default;

void UpdateChecker::start() {
    timer_ = new QTimer(context_.get());
    timer_->setInterval(environment_.timing.dueTestInterval);
    QObject::connect(timer_, &QTimer::timeout, context_.get(), [this] { checkIfDue(); });
    timer_->start();
    QTimer::singleShot(environment_.timing.firstCheckDelay, context_.get(), [this] { checkIfDue(); });
}

void UpdateChecker::checkIfDue() {
    const Date now = environment_.clock();
    const std::optional<double> stored = defaults_->number(lastCheckKey);
    if (!stored) {
        check(false);
        return;
    }
    const Date last = Date::fromReferenceSeconds(*stored);
    // A last check in the future means the clock was set back since; waiting
    // for it to come round again could stop the checks for years.
    if (now - last > checkSpacing || last > now) check(false);
}

void UpdateChecker::check(bool userInitiated) {
    if (!environment_.server.isReachable()) {
        // No check can happen, so none is recorded either; the user who asked
        // hears why, not that their connection failed.
        if (userInitiated) show(UpdateModel::Failed{.noServer = true});
        return;
    }
    defaults_->set(lastCheckKey, environment_.clock().referenceSeconds());

    QNetworkRequest request(environment_.server.updateFeed());
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QString::fromStdString("Bramlo/" + environment_.currentVersion));
    TrustedFetch::Limits limits{UpdateFeed::largestDocument, environment_.timing.feedTimeout,
                                environment_.timing.feedDeadline};
    // Any status: only a body that is a feed counts.
    limits.anyFinalStatus = true;
    // The checker outlives its requests: they go with its network connection.
    QPointer<QObject> alive(context_.get());
    // Made with the first request: the network stack is heavy to load and most launches need none of it.
    if (!network_) network_.reset(new QNetworkAccessManager);
    TrustedFetch::getBody(*network_, environment_.server, request, limits,
                          [this, alive, userInitiated](const TrustedFetch::Result& result, const QByteArray& body) {
                              if (!alive) return;
                              if (result.outcome != TrustedFetch::Outcome::replied) {
                                  Log::app().info("Update check failed: %{public}s", result.detail.toStdString());
                                  decide(userInitiated, std::nullopt);
                                  return;
                              }
                              const std::string_view text(body.constData(), static_cast<std::size_t>(body.size()));
                              decide(userInitiated, UpdateFeed::decode(text));
                          });
}

bool UpdateChecker::runsOn(const UpdateFeed& feed, const std::optional<std::string>& systemVersion) {
    if (!feed.minimumSystemVersion || !systemVersion) return true;
    return !AppVersion::isNewer(*feed.minimumSystemVersion, *systemVersion);
}

void UpdateChecker::decide(bool userInitiated, const std::optional<UpdateFeed>& feed) {
    if (!feed) {
        if (userInitiated) show(UpdateModel::Failed{});
        return;
    }
    const bool newer = AppVersion::isNewer(feed->version, environment_.currentVersion);
    if (!newer || !runsOn(*feed, environment_.systemVersion())) {
        if (userInitiated) show(UpdateModel::UpToDate{});
        return;
    }
    if (!userInitiated && defaults_->string(skippedKey) == feed->version) return;
    show(UpdateModel::Available{*feed});
}

void UpdateChecker::show(UpdateModel::Phase phase) {
    std::shared_ptr<UpdateModel> model = UpdateModel::create(std::move(phase), environment_.downloads);
    // The models hold the checker weakly: the context goes with it.
    QPointer<QObject> alive(context_.get());
    model->onSkip = [this, alive](const std::string& version) {
        if (!alive) return;
        defaults_->set(skippedKey, version);
        if (presenter_ != nullptr) presenter_->close();
    };
    model->onClose = [this, alive] {
        if (alive && presenter_ != nullptr) presenter_->close();
    };
    if (presenter_ == nullptr) {
        Log::app().error("An update answer has no window to show it in");
        return;
    }
    presenter_->show(std::move(model));
}

} // namespace bramlo
