/*
 * Turns a QIcon into the protocol's list of ARGB32 pictures, and tells QtDBus how to write and
 * read the picture and tool tip structures as D-Bus structs. registerSniTypes must run before
 * either structure crosses the bus.
 */
#include "Platform/linux/StatusNotifierTypes.h"

#include <QDBusMetaType>
#include <QIcon>
#include <QImage>
#include <QtEndian>

namespace bramlo {

SniPixmaps sniPixmaps(const QIcon& icon) {
    SniPixmaps pixmaps;
    // A null icon yields an empty list.
    if (icon.isNull()) return pixmaps;
    for (const int side : {16, 22, 24, 32, 48}) {
        // The pixmap may come back at a size other than the one asked for, so width and height are
        // taken from the image.
        const QImage image = icon.pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32);
        if (image.isNull()) continue;
        SniPixmap pixmap{image.width(), image.height(), QByteArray()};
        // Four bytes per pixel: a 22×22 picture takes 1936 bytes.
        pixmap.argb.resize(qsizetype(image.width()) * image.height() * 4);
        auto* out = reinterpret_cast<quint32*>(pixmap.argb.data());
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(y));
            // Each pixel is a native 0xAARRGGBB word; big-endian order lays its bytes out as A, R,
            // G, B whatever the machine's byte order.
            for (int x = 0; x < image.width(); ++x) *out++ = qToBigEndian(row[x]);
        }
        pixmaps.append(pixmap);
    }
    return pixmaps;
}

void registerSniTypes() {
    qDBusRegisterMetaType<SniPixmap>();
    qDBusRegisterMetaType<SniPixmaps>();
    qDBusRegisterMetaType<SniToolTip>();
}

QDBusArgument& operator<<(QDBusArgument& argument, const SniPixmap& pixmap) {
    argument.beginStructure();
    // This field order gives the D-Bus signature (iiay), and operator>> must read in the same
    // order.
    argument << pixmap.width << pixmap.height << pixmap.argb;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, SniPixmap& pixmap) {
    argument.beginStructure();
    argument >> pixmap.width >> pixmap.height >> pixmap.argb;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const SniToolTip& toolTip) {
    argument.beginStructure();
    // Gives the tool tip the signature (sa(iiay)ss), with the pictures nested as an array of
    // picture structs.
    argument << toolTip.iconName << toolTip.pixmaps << toolTip.title << toolTip.text;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, SniToolTip& toolTip) {
    argument.beginStructure();
    argument >> toolTip.iconName >> toolTip.pixmaps >> toolTip.title >> toolTip.text;
    argument.endStructure();
    return argument;
}

} // namespace bramlo
