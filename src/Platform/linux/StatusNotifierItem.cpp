/*
 * Puts a tray item on the session bus under its own well-known name and registers that name with
 * the StatusNotifierWatcher, both at once and whenever a watcher appears again. The adaptor,
 * created with the item as its parent, exports the properties hosts read. The setters store the
 * new tool tip or icon and emit the adaptor's New* signals so hosts read them again. Pictures are
 * drawn only on a host's first read after each icon change. The destructor undoes only what a
 * successful show() exported.
 */
#include "Platform/linux/StatusNotifierItem.h"

#include "Platform/linux/PlatformLog.h"
#include "Platform/linux/StatusNotifierItemAdaptor.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

#include <atomic>

namespace bramlo {
namespace {

// One well-known name per item, as the protocol asks: the process and a count.
QString nextServiceName() {
    // Shared by every item in the process and counted up before use, so the first item of process
    // 4242 is named org.kde.StatusNotifierItem-4242-1.
    static std::atomic<int> items{0};
    return QStringLiteral("org.kde.StatusNotifierItem-%1-%2").arg(QCoreApplication::applicationPid()).arg(++items);
}

} // namespace

bool StatusNotifierItem::hostPresent(const QDBusConnection& bus) {
    if (!bus.isConnected() || !bus.interface()) return false;
    const QString watcher = QString::fromLatin1(watcherService);
    // With no watcher on the bus no host can have registered, so the property is not asked for.
    if (!bus.interface()->isServiceRegistered(watcher).value()) return false;
    QDBusMessage get = QDBusMessage::createMethodCall(watcher, QStringLiteral("/StatusNotifierWatcher"),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    // Properties.Get takes the interface name and then the property; the watcher's interface is
    // named like its service.
    get << watcher << QStringLiteral("IsStatusNotifierHostRegistered");
    // Waits at most 2000 ms; an error reply or a timeout counts as no host.
    const QDBusMessage reply = bus.call(get, QDBus::Block, 2000);
    return reply.type() == QDBusMessage::ReplyMessage &&
           reply.arguments().value(0).value<QDBusVariant>().variant().toBool();
}

StatusNotifierItem::StatusNotifierItem(QString id, QString title, QDBusConnection bus)
    : id_(std::move(id)), title_(std::move(title)), bus_(std::move(bus)), serviceName_(nextServiceName()),
      adaptor_(new StatusNotifierItemAdaptor(*this)) {
    // QtDBus must know the structures before show() exports the adaptor's properties.
    registerSniTypes();
}

StatusNotifierItem::~StatusNotifierItem() {
    // Nothing was put on the bus unless show() succeeded.
    if (!exported_) return;
    // Giving the name up is what tells the watcher and the host the item left.
    bus_.unregisterObject(QString::fromLatin1(objectPath));
    bus_.unregisterService(serviceName_);
}

void StatusNotifierItem::show() {
    if (exported_) return;
    const QString path = QString::fromLatin1(objectPath);
    // If either step fails, the path is released again and exported_ stays false, so a later
    // show() starts afresh.
    if (!bus_.registerObject(path, this, QDBusConnection::ExportAdaptors) || !bus_.registerService(serviceName_)) {
        bus_.unregisterObject(path);
        std::string message = "the tray icon couldn't go on the session bus, so it shows nowhere: ";
        message += bus_.lastError().message().toStdString();
        PlatformLog::logOnce(Log::app(), "tray-item", message);
        return;
    }
    exported_ = true;
    // A restarted panel brings a new watcher, which must be told of the item again.
    watcherWatch_ = new QDBusServiceWatcher(QString::fromLatin1(watcherService), bus_,
                                            QDBusServiceWatcher::WatchForRegistration, this);
    connect(watcherWatch_, &QDBusServiceWatcher::serviceRegistered, this, [this] { registerWithWatcher(); });
    // A watcher already on the bus sends no registration signal, so registration also happens
    // here.
    registerWithWatcher();
}

void StatusNotifierItem::registerWithWatcher() {
    const QString watcher = QString::fromLatin1(watcherService);
    QDBusMessage call = QDBusMessage::createMethodCall(watcher, QStringLiteral("/StatusNotifierWatcher"), watcher,
                                                       QStringLiteral("RegisterStatusNotifierItem"));
    call << serviceName_;
    // Asynchronous so show() does not wait on the watcher; the pending watcher is the item's child
    // and is deleted once answered.
    auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [](QDBusPendingCallWatcher* answered) {
        if (answered->isError()) {
            std::string message = "the tray didn't take Bramlo's icon: ";
            message += answered->error().message().toStdString();
            PlatformLog::logOnce(Log::app(), "tray-watcher", message);
        }
        answered->deleteLater();
    });
}

void StatusNotifierItem::setToolTip(const QString& toolTip) {
    if (toolTip == toolTip_) return;
    // The title depends on whether the tool tip is empty, so it is compared before and after:
    // going from "" to "Bramlo — all clear" turns it from empty to title_ and sends NewTitle.
    const QString titleBefore = title();
    toolTip_ = toolTip;
    if (title() != titleBefore) emit adaptor_->NewTitle();
    emit adaptor_->NewToolTip();
}

// An empty tool tip empties the title too, leaving a host nothing to pop up.
QString StatusNotifierItem::title() const { return toolTip_.isEmpty() ? QString() : title_; }

// The text travels in the tool tip's title field; its icon name, pictures and body stay empty.
SniToolTip StatusNotifierItem::sniToolTip() const { return SniToolTip{QString(), {}, toolTip_, QString()}; }

void StatusNotifierItem::setIcon(const QIcon& pictures, const QString& themeName) {
    pictures_ = pictures;
    themeName_ = themeName;
    // Dropping the cached pictures makes the next iconPixmap() read draw them from the new icon.
    pixmaps_.reset();
    emit adaptor_->NewIcon();
}

const SniPixmaps& StatusNotifierItem::iconPixmap() const {
    // pixmaps_ is mutable so this const getter can fill it on demand.
    if (!pixmaps_) pixmaps_ = sniPixmaps(pictures_);
    return *pixmaps_;
}

void StatusNotifierItem::clicked() {
    // With no callback set, a host's click does nothing.
    if (onClick) onClick();
}

} // namespace bramlo
