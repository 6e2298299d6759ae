/*
 * Exports a StatusNotifierItem's state under the org.kde.StatusNotifierItem interface. Each
 * property getter either forwards to the item or returns a fixed value. A host's calls arrive as
 * slots, and the item emits the New* signals that make hosts read the properties again.
 */
#pragma once

// The org.kde.StatusNotifierItem interface of a StatusNotifierItem: its
// properties, the calls a host makes and the signals that tell it to read again.

#include "Platform/linux/StatusNotifierTypes.h"

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>

namespace bramlo {

class StatusNotifierItem;

// Built with the item as its QObject parent, so registering the item with ExportAdaptors exports
// this interface, and it is deleted with the item.
class StatusNotifierItemAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconThemePath READ iconThemePath)
    Q_PROPERTY(QString IconName READ iconName)
    Q_PROPERTY(bramlo::SniPixmaps IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ noIconName)
    Q_PROPERTY(bramlo::SniPixmaps OverlayIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionIconName READ noIconName)
    Q_PROPERTY(bramlo::SniPixmaps AttentionIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionMovieName READ noIconName)
    Q_PROPERTY(bramlo::SniToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)

public:
    explicit StatusNotifierItemAdaptor(StatusNotifierItem& item);

    // The category and the status are fixed; the status is always Active.
    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const;
    QString title() const;
    QString status() const { return QStringLiteral("Active"); }
    // Zero: the item names no window.
    int windowId() const { return 0; }
    // No extra theme directory is given, so the icon name must be found in a theme the host
    // already searches.
    QString iconThemePath() const { return {}; }
    QString iconName() const;
    SniPixmaps iconPixmap() const;
    // Overlay and attention icon names, pictures and the attention movie all read as empty through
    // these two getters.
    QString noIconName() const { return {}; }
    SniPixmaps noPixmaps() const { return {}; }
    SniToolTip toolTip() const;
    // Both clicks open the menu panel, which is no menu a host could draw.
    bool itemIsMenu() const { return false; }
    // The path hosts take as having no dbusmenu, in keeping with ItemIsMenu being false.
    QDBusObjectPath menu() const { return QDBusObjectPath(QStringLiteral("/NO_DBUSMENU")); }

public Q_SLOTS:
    void Activate(int x, int y);
    void SecondaryActivate(int x, int y);
    void ContextMenu(int x, int y);
    void Scroll(int delta, const QString& orientation);

Q_SIGNALS:
    void NewTitle();
    void NewIcon();
    void NewAttentionIcon();
    void NewOverlayIcon();
    void NewToolTip();
    void NewStatus(const QString& status);

private:
    // Only a reference: the item owns the adaptor as its Qt child.
    StatusNotifierItem& item_;
};

} // namespace bramlo
