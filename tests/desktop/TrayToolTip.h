#pragma once

// The tool tip of a program's tray item, read from the item itself over the
// session bus. The program empties it while its menu panel is open, so it also
// tells whether the panel is open; being asked over the bus, it answers only
// after everything the program had been asked before.

#include "DesktopTest.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>

#include <optional>

namespace bramlo::testing {

// Nothing before the program's item has registered with the tray.
inline std::optional<QString> trayToolTipOf(qint64 pid) {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    QStringList items;
    try {
        items = control(bus, QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("org.bramlo.FakeWatcher"),
                        QStringLiteral("Items"))
                    .value(0)
                    .toStringList();
    } catch (const std::exception&) {
        return std::nullopt;
    }
    for (const QString& item : items) {
        const QString service = item.section('/', 0, 0);
        if (bus.interface()->servicePid(service).value() != static_cast<uint>(pid)) continue;
        QDBusMessage get = QDBusMessage::createMethodCall(service, QStringLiteral("/StatusNotifierItem"),
                                                          QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Get"));
        get << QStringLiteral("org.kde.StatusNotifierItem") << QStringLiteral("ToolTip");
        const QDBusMessage reply = bus.call(get, QDBus::Block, 15000);
        if (reply.type() != QDBusMessage::ReplyMessage) return std::nullopt;
        // (icon name, icon pixmaps a(iiay), title, text): the title is the tool tip.
        const QDBusArgument toolTip = reply.arguments().value(0).value<QDBusVariant>().variant().value<QDBusArgument>();
        QString iconName, title, text;
        toolTip.beginStructure();
        toolTip >> iconName;
        toolTip.beginArray();
        while (!toolTip.atEnd()) {
            int width = 0, height = 0;
            QByteArray pixels;
            toolTip.beginStructure();
            toolTip >> width >> height >> pixels;
            toolTip.endStructure();
        }
        toolTip.endArray();
        toolTip >> title >> text;
        toolTip.endStructure();
        return title;
    }
    return std::nullopt;
}

} // namespace bramlo::testing
