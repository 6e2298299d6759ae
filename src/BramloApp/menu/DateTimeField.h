#pragma once

// The editor's date and time: one field, one stop for Tab, whose parts
// (weekday, day, month, hour, minute and, on a 12-hour clock, AM/PM) Left and
// Right move between and Up and Down change. Assistive technology meets a
// group named by the field's name whose children are the parts, each a spin
// button named by what it holds ("day", "hour", "minute") with its number as
// its value; the part being edited has the keyboard, and moving to another
// part moves it there, so a screen reader reads one part at a time instead of
// the whole date again.

#include <QDateTimeEdit>

namespace bramlo {

class DateTimeField final : public QDateTimeEdit {
    Q_OBJECT

public:
    enum class Part { weekday, day, month, year, hour, minute, second, amPm };

    // `displayFormat` in QDateTimeEdit's notation; its sections become the parts.
    DateTimeField(const QDateTime& value, const QString& displayFormat, QWidget* parent = nullptr);

    int partCount() const { return sectionCount(); }
    Part part(int index) const;
    // What assistive technology calls the part.
    static QString partName(Part part);
    // The part's number: the day of the week from Monday (1), the month from 1,
    // the hour on the clock shown, 0 for AM and 1 for PM.
    int partValue(int index) const;
    int partMinimum(int index) const;
    int partMaximum(int index) const;
    // The part as the field shows it ("Fri", "6", "Mar", "AM").
    QString partText(int index) const;
    // Moves to the part and steps it by `steps`, as Up and Down there do.
    void stepPart(int index, int steps);
    // Moves to the part and steps it to `value`.
    void setPartValue(int index, int value);

protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool twelveHour() const;
    // Tells assistive technology when the part being edited is another one than it was told.
    void announcePart();
    void valueChanged();

    struct Section {
        Part part;
        QString format; // the section's own letters in the display format
    };

    QList<Section> sections_;
    int announced_ = -1;
};

// Teaches Qt's accessibility the field's group of parts.
void installDateTimeFieldAccessibility();

} // namespace bramlo
