/*
 * Places items left to right and wraps to a new line when the next one would pass the right edge.
 * One routine, arrange, serves both heightForWidth (measuring only) and setGeometry (placing), so
 * the measured height always matches the placement. Items that are empty or spacers take no place
 * anywhere, and the layout owns and deletes its items.
 */
#include "DesignSystem/FlowLayout.h"

#include <QWidget>

#include <algorithm>
#include <vector>

namespace bramlo {

FlowLayout::FlowLayout(int spacing, QWidget* parent) : QLayout(parent) {
    // Only the spacing separates items; margins start at zero.
    setSpacing(spacing);
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* FlowLayout::takeAt(int index) {
    if (index < 0 || index >= items_.size()) return nullptr;
    return items_.takeAt(index);
}

// Measures on a zero-height rect without moving anything.
int FlowLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

QSize FlowLayout::sizeHint() const {
    // Everything on one line.
    int width = 0;
    int height = 0;
    int shown = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty() || item->spacerItem()) continue;
        const QSize size = item->sizeHint();
        width += size.width();
        height = std::max(height, size.height());
        ++shown;
    }
    const QMargins margins = contentsMargins();
    return {width + std::max(0, shown - 1) * spacing() + margins.left() + margins.right(),
            height + margins.top() + margins.bottom()};
}

QSize FlowLayout::minimumSize() const {
    // The widest and tallest single item, since any item may end up on a line of its own.
    QSize size;
    for (QLayoutItem* item : items_)
        if (!item->isEmpty() && !item->spacerItem()) size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    std::vector<QLayoutItem*> shown;
    for (QLayoutItem* item : items_)
        if (!item->isEmpty() && !item->spacerItem()) shown.push_back(item);

    struct Placed {
        QLayoutItem* item;
        int x;
        QSize size;
    };
    std::vector<std::vector<Placed>> lines(1);
    int x = area.left();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        QSize size = shown[i]->sizeHint();
        // An item wider than the area is narrowed to the area width, and never below 0.
        size.setWidth(std::min(size.width(), std::max(0, area.width())));
        // QRect::right is one less than left plus width, hence the + 1. A line's first item stays
        // even if too wide, so no line is ever empty. With area 0–99, x 60 and an item 41 wide,
        // 101 > 100 wraps.
        if (!lines.back().empty() && x + size.width() > area.right() + 1) {
            lines.emplace_back();
            x = area.left();
        }
        // With trailingLast_ set, the last item is pushed against the right edge of its line.
        const bool trailing = trailingLast_ && i + 1 == shown.size();
        lines.back().push_back({shown[i], trailing ? area.right() + 1 - size.width() : x, size});
        x += size.width() + spacing();
    }

    int y = area.top();
    for (std::size_t l = 0; l < lines.size(); ++l) {
        int height = 0;
        for (const Placed& placed : lines[l]) height = std::max(height, placed.size.height());
        if (apply) {
            for (const Placed& placed : lines[l]) {
                // Items shorter than their line are centred vertically in it.
                const int top = y + (height - placed.size.height()) / 2;
                placed.item->setGeometry(QRect(QPoint(placed.x, top), placed.size));
            }
        }
        y += height;
        // Spacing goes only between lines, not after the last one.
        if (l + 1 < lines.size()) y += spacing();
    }
    // Includes the margins; with no shown items the single empty line makes this just the margins.
    return y - area.top() + contentsMargins().top() + contentsMargins().bottom();
}

} // namespace bramlo
