#pragma once

// The editor's date and time: one field, one stop for Tab, whose parts
// (weekday, day, month, hour, minute and, on a 12-hour clock, AM/PM) Left and
// Right move between and Up and Down change. Assistive technology meets a
// group named by the field's name whose children are the parts, each a spin
// button named by what it holds ("day", "hour", "minute") with its number as
// its value and its text as shown ("Thu", "Dec", "PM"), and its own place on
// screen; the part being edited has the keyboard, and moving to another part
// moves it there, so a screen reader reads one part at a time instead of the
// whole date again, and a magnifier follows.
//
// The date runs on past the end of a month or a year: a step of the day,
// weekday, month or year part moves the whole date, so 31 December and one
// day more is 1 January of the next year. The year shows, as a part of its
// own, whenever it is not this year.

#include <QDateTimeEdit>

#include <functional>
#include <optional>
#include <utility>

namespace bramlo {

class DateTimeField final : public QDateTimeEdit {
    Q_OBJECT

public:
    enum class Part { weekday, day, month, year, hour, minute, second, amPm };

    // `displayFormat` in QDateTimeEdit's notation; its sections become the
    // parts. A format without a year gains one after the month while the date
    // lies in another year than today's.
    DateTimeField(const QDateTime& value, const QString& displayFormat, QWidget* parent = nullptr);

    // Where "this year" comes from; the system's date unless set.
    void setToday(std::function<QDate()> today);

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
    // Where the part stands, in the field's coordinates; the whole field when it can't tell.
    QRect partRect(int index) const;

    // A date part moves the whole date; the time's parts step as Qt's do.
    void stepBy(int steps) override;

    // Wide enough for what the field shows now, the year included once it shows.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    StepEnabled stepEnabled() const override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool twelveHour() const;
    // The part's text as the field draws it ("09" where partText says "9").
    QString shownText(int index) const;
    // Where the part's text starts in the field's text, and its length; none when it can't tell.
    std::optional<std::pair<qsizetype, qsizetype>> partSpan(int index) const;
    // Selects the part's text, as Qt does on its own steps and moves between parts.
    void highlightPart(int index);
    // Tells assistive technology when the part being edited is another one than it was told.
    void announcePart();
    void valueChanged();
    // Shows or hides the year as the date needs, keeping the keyboard on the part it was on.
    void followYear();
    void applyFormat(const QString& format);
    // The size that shows the current text whole, frame and arrow included.
    QSize fittingSize() const;

    struct Section {
        Part part;
        QString format;    // the section's own letters in the display format
        qsizetype start{}; // where they begin in it
    };

    QString baseFormat_;
    QString format_;
    std::function<QDate()> today_;
    QList<Section> sections_;
    int announced_ = -1;
    // Inside a key press other than Tab: a step Qt asks for stays in the field.
    bool typing_ = false;
};

// Teaches Qt's accessibility the field's group of parts.
void installDateTimeFieldAccessibility();

} // namespace bramlo
