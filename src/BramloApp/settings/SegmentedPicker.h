#pragma once

// A row of mutually exclusive choices drawn as one rounded track, the chosen
// segment raised on it: the settings' personality and edge pickers and the
// window's tab bar. The arrow keys move the choice.

#include "DesignSystem/BramloSymbol.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace bramlo {

class SegmentedPicker : public QWidget {
    Q_OBJECT

public:
    struct Item {
        QString title;
        std::optional<BramloSymbol> symbol;
    };

    static constexpr int segmentHeight = 26;

    // `title` names the choice for assistive technology ("Personality").
    SegmentedPicker(const QString& title, std::vector<Item> items, int current, QWidget* parent = nullptr);

    int currentIndex() const { return current_; }
    // Moves the choice without emitting `activated` (the model changed).
    void setCurrentIndex(int index);
    int count() const { return static_cast<int>(items_.size()); }
    // Where segment `index` lies, in the picker's coordinates.
    QRect segmentRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // The user chose the segment (also when it was chosen already).
    void activated(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int segmentWidth() const;
    void choose(int index);
    void updateAccessibleDescription();

    QString title_;
    std::vector<Item> items_;
    int current_;
    bool keyboardFocus_ = false;
};

} // namespace bramlo
