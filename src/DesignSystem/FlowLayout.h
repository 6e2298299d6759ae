#pragma once

// A row of small items (chips) that wraps: items go left to right and a new
// line starts wherever the next item would not fit whole, so no chip is ever
// cut short. Spacer items are skipped; with a trailing item, the last widget
// added sits at the right end of the last line. The height follows the width.

#include <QLayout>
#include <QList>

namespace bramlo {

class FlowLayout : public QLayout {
public:
    explicit FlowLayout(int spacing, QWidget* parent = nullptr);
    ~FlowLayout() override;

    // The last item added keeps to the right end of the last line.
    void setTrailingLast(bool trailing) { trailingLast_ = trailing; }

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override { return items_.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Lays the items out in `rect` (placing them when `apply`); the height used.
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> items_;
    bool trailingLast_ = false;
};

} // namespace bramlo
