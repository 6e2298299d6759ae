#pragma once

// The StatusNotifierItem protocol's D-Bus structures: an icon picture
// (width, height, ARGB32 bytes in network order) and a tool tip.

#include <QByteArray>
#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>

class QIcon;

namespace bramlo {

struct SniPixmap {
    int width = 0;
    int height = 0;
    QByteArray argb; // network byte order, row after row
};
using SniPixmaps = QList<SniPixmap>;

struct SniToolTip {
    QString iconName;
    SniPixmaps pixmaps;
    QString title;
    QString text;
};

// The icon's pictures at the sizes trays draw.
SniPixmaps sniPixmaps(const QIcon& icon);

// Registers the structures with QtDBus; call before exporting an item.
void registerSniTypes();

QDBusArgument& operator<<(QDBusArgument& argument, const SniPixmap& pixmap);
const QDBusArgument& operator>>(const QDBusArgument& argument, SniPixmap& pixmap);
QDBusArgument& operator<<(QDBusArgument& argument, const SniToolTip& toolTip);
const QDBusArgument& operator>>(const QDBusArgument& argument, SniToolTip& toolTip);

} // namespace bramlo

Q_DECLARE_METATYPE(bramlo::SniPixmap)
Q_DECLARE_METATYPE(bramlo::SniToolTip)
