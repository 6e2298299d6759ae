#pragma once

// A row of mutually exclusive choices drawn as one rounded track, the chosen
// segment raised on it: the settings' personality and edge pickers and the
// window's tab bar. The arrow keys move the choice (Up and Down too for
// choices). Assistive technology sees each segment as an element of its own,
// the chosen one checked or selected and holding the keyboard while the
// picker does; every move of the choice is announced.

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

    // How assistive technology sees the segments: choices of one value (radio
    // buttons in a group) or the tabs of a window (page tabs in a tab list).
    enum class Kind { choices, tabs };

    // `title` names the choice for assistive technology ("Personality").
    SegmentedPicker(const QString& title, std::vector<Item> items, int current, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    void setKind(Kind kind);
    const QString& title(int index) const { return items_[static_cast<std::size_t>(index)].title; }
    // What a click on segment `index` does.
    void choose(int index);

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

private:
    int segmentWidth() const;
    void updateAccessibleDescription();
    void announceChoice(int from, int to);
    // Tells assistive technology the chosen segment has the keyboard.
    void announceFocus();

    QString title_;
    Kind kind_ = Kind::choices;
    std::vector<Item> items_;
    int current_;
    bool focusAnnouncementPending_ = false;
};

} // namespace bramlo
