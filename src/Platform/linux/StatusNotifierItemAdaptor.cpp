#include "Platform/linux/StatusNotifierItemAdaptor.h"

#include "Platform/linux/StatusNotifierItem.h"

namespace bramlo {

StatusNotifierItemAdaptor::StatusNotifierItemAdaptor(StatusNotifierItem& item)
    : QDBusAbstractAdaptor(&item), item_(item) {}

QString StatusNotifierItemAdaptor::id() const { return item_.id(); }

QString StatusNotifierItemAdaptor::title() const { return item_.title(); }

QString StatusNotifierItemAdaptor::iconName() const { return item_.iconName(); }

SniPixmaps StatusNotifierItemAdaptor::iconPixmap() const { return item_.iconPixmap(); }

SniToolTip StatusNotifierItemAdaptor::toolTip() const { return item_.sniToolTip(); }

// Hosts answer a left click with Activate and a right click, where the item
// has no menu of the host's to show, with ContextMenu: both open the panel.
// The point they pass is the pointer's, which the panel finds for itself.
void StatusNotifierItemAdaptor::Activate(int, int) { item_.clicked(); }

void StatusNotifierItemAdaptor::ContextMenu(int, int) { item_.clicked(); }

// A middle click and the wheel do nothing.
void StatusNotifierItemAdaptor::SecondaryActivate(int, int) {}

void StatusNotifierItemAdaptor::Scroll(int, const QString&) {}

} // namespace bramlo
