#pragma once

// A group of settings rows: a small heading, then the rows on one rounded
// card, a hairline between neighbouring rows. Hidden rows take no room and
// get no line.

#include <QWidget>

class QVBoxLayout;

namespace bramlo {

class BramloPillButton;

class FormCard : public QWidget {
public:
    explicit FormCard(QWidget* parent = nullptr);
    void addRow(QWidget* row);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* rows_;
};

class FormSection : public QWidget {
public:
    // No heading when `header` is empty.
    explicit FormSection(const QString& header, QWidget* parent = nullptr);
    void addRow(QWidget* row) { card_->addRow(row); }

private:
    FormCard* card_;
};

// A plain pill button laid out by its capsule alone: a pill keeps room
// around the capsule for the prominent kind's shadow, which would push a plain
// one in from the edges the other controls line up on. The room is cut off,
// so this is for plain (not prominent) buttons only.
QWidget* capsuleOnly(BramloPillButton* button);

// A row with `title` on the leading side and `content` on the trailing side.
QWidget* labeledRow(const QString& title, QWidget* content);

} // namespace bramlo
