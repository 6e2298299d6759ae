/*
 * Builds the fixed-size update content top to bottom: an icon-and-headings header, the scrolling
 * notes box, the progress part, the ready text, and a trailing-aligned button row. The constructor
 * wires each button to the model or to `onQuit_`, then observes the model's phase. `showPhase`
 * runs at once and on every change, and the destructor removes the observation. `showPhase` sets
 * the texts, refills the notes when an offer arrives, and shows or hides each part. It then hands
 * the message and the keyboard to `defaultButton`, which `keyPressEvent` also uses for Return and
 * Enter.
 */
#include "BramloApp/settings/UpdateView.h"

#include "BramloApp/settings/SettingsStyle.h"
#include "BramloApp/settings/UpdateTexts.h"
#include "DesignSystem/Appearance.h"
#include "DesignSystem/BramloFont.h"
#include "DesignSystem/BramloPillButton.h"
#include "DesignSystem/BramloSymbol.h"
#include "DesignSystem/BramloTheme.h"
#include "DesignSystem/ContinuousCorners.h"
#include "DesignSystem/FocusRing.h"
#include "DesignSystem/SystemColors.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace bramlo {
namespace {

using UpdateTexts::downloadButton;

// What is left of the window for the notes under the header and over the buttons.
constexpr int maximumNotesHeight = 150;

// Headings and notes arrive as `std::string` and are converted through UTF-8 as `fromStdString`
// does.
QString text(const std::string& value) { return QString::fromStdString(value); }

// The program's icon, 64 x 64; a teal tile with sparkles when it has none.
class AppIconView : public QWidget {
public:
    // The fixed size matches the 64 x 64 rect both paint paths fill.
    AppIconView() { setFixedSize(64, 64); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QIcon icon = QGuiApplication::windowIcon();
        if (!icon.isNull()) {
            // A real icon fills the whole square. The fallback tile is inset 4 on each side, 56
            // wide with corner radius 14, and its 32-point symbol is centred, since 16 + 32 + 16 =
            // 64.
            icon.paint(&painter, rect());
            return;
        }
        painter.fillPath(continuousRoundedRect(QRectF(4, 4, 56, 56), 14), BramloTheme::teal());
        paintSymbol(painter, BramloSymbol::sparkles, QRectF(16, 16, 32, 32), Qt::white, QFont::DemiBold);
    }
};

// The notes' rounded wash, the primary colour at 5 %.
class NotesBox : public QWidget {
public:
    // The colour is resolved at paint time, so a repaint on each appearance change is enough to
    // follow light and dark.
    NotesBox() { connect(&Appearance::shared(), &Appearance::changed, this, qOverload<>(&QWidget::update)); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(continuousRoundedRect(QRectF(rect()), 12), SystemColors::primary().resolved(0.05));
    }
};

QWidget* noteRow(const std::string& note) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // Top alignment keeps the bullet beside the first line when a long note wraps. The text takes
    // stretch 1 and the rest of the row.
    layout->addWidget(new SettingsLabel(QStringLiteral("•"), SettingsStyle::body), 0, Qt::AlignTop);
    auto* label = new SettingsLabel(text(note), SettingsStyle::body);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(label, 1, Qt::AlignTop);
    return row;
}

// The window's indeterminate bar, in the brand's teal.
QWidget* progressPart() {
    auto* part = new QWidget;
    auto* layout = new QVBoxLayout(part);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* bar = new QProgressBar;
    bar->setObjectName(QStringLiteral("BramloUpdateProgress"));
    // A range of 0 to 0 is what makes the bar busy rather than filling.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(6);
    // The bar carries the caption's words as its name, so a reader hears what it stands for.
    bar->setAccessibleName(QString::fromUtf8(UpdateTexts::downloadingCaption));
    layout->addWidget(bar);
    layout->addWidget(new SettingsLabel(QString::fromUtf8(UpdateTexts::downloadingCaption), SettingsStyle::caption,
                                        QFont::Normal, TextTone::secondary));
    return part;
}

} // namespace

UpdateView::UpdateView(std::shared_ptr<UpdateModel> model, std::function<void()> onQuit, std::string currentVersion,
                       QWidget* parent)
    : QWidget(parent), model_(std::move(model)), onQuit_(std::move(onQuit)), currentVersion_(std::move(currentVersion)),
      title_(new SettingsLabel({}, 18, QFont::Bold)),
      subtitle_(new SettingsLabel({}, SettingsStyle::body, QFont::Normal, TextTone::secondary)),
      notesBox_(new NotesBox), notes_(new QVBoxLayout), progress_(progressPart()),
      readyText_(new SettingsLabel(QString::fromUtf8(UpdateTexts::readyInstruction), SettingsStyle::body)),
      skip_(new QPushButton(QString::fromUtf8(UpdateTexts::skipButton))),
      later_(new BramloPillButton(QString::fromUtf8(UpdateTexts::laterButton))),
      download_(new BramloPillButton(QString::fromUtf8(downloadButton), true)),
      quit_(new BramloPillButton(QString::fromUtf8(UpdateTexts::quitButton), true)),
      ok_(new BramloPillButton(QString::fromUtf8(UpdateTexts::okButton))) {
    setObjectName(QStringLiteral("BramloUpdateView"));
    // The same size as `windowWidth` and `windowHeight`, which `fillNotes` uses to work out the
    // notes' width.
    setFixedSize(windowWidth, windowHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);

    auto* header = new QHBoxLayout;
    header->setSpacing(16);
    header->addWidget(new AppIconView, 0, Qt::AlignVCenter);
    auto* headings = new QVBoxLayout;
    headings->setSpacing(4);
    title_->setObjectName(QStringLiteral("BramloUpdateTitle"));
    subtitle_->setObjectName(QStringLiteral("BramloUpdateSubtitle"));
    subtitle_->setWordWrap(true);
    headings->addWidget(title_);
    headings->addWidget(subtitle_);
    header->addLayout(headings, 1);
    layout->addLayout(header);

    // Notes come from the feed: a long list scrolls inside its box.
    auto* box = new QVBoxLayout(notesBox_);
    box->setContentsMargins(14, 14, 14, 14);
    box->setSpacing(6);
    box->addWidget(new SettingsLabel(QString::fromUtf8(UpdateTexts::notesCaption), SettingsStyle::caption,
                                     QFont::DemiBold, TextTone::secondary));
    auto* scroll = new QScrollArea;
    notesScroll_ = scroll;
    scroll->setFrameShape(QFrame::NoFrame);
    // The area and the note list inside its viewport stay transparent, so `NotesBox`'s wash shows
    // through.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    SettingsStyle::useThinScrollBars(*scroll);
    // The list's width follows the viewport, so labels wrap instead of running sideways. With the
    // horizontal bar off, only vertical scrolling remains.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // The list takes the keyboard only when there is something to scroll (see fillNotes), and shows it.
    scroll->setFocusPolicy(Qt::NoFocus);
    drawFocusRingOutside(scroll, [](const QRectF& list) { return roundedRingAround(list, 6); });
    auto* noteList = new QWidget;
    noteList->setAutoFillBackground(false);
    noteList->setLayout(notes_);
    notes_->setContentsMargins(0, 0, 0, 0);
    notes_->setSpacing(6);
    scroll->setWidget(noteList);
    box->addWidget(scroll);
    notesBox_->setObjectName(QStringLiteral("BramloUpdateNotes"));
    layout->addWidget(notesBox_);

    layout->addWidget(progress_);
    readyText_->setWordWrap(true);
    layout->addWidget(readyText_);
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    // `skip_` was built as a `QPushButton`, and the cast reaches the push-button-only setters.
    static_cast<QPushButton*>(skip_)->setFlat(true);
    skip_->setFont(bramloFont(SettingsStyle::callout, QFont::Medium));
    skip_->setCursor(Qt::PointingHandCursor);
    // Tab focus only: a mouse click does not pull the keyboard onto the quiet button.
    skip_->setFocusPolicy(Qt::TabFocus);
    // Return presses the window's default button, not whichever push button has the keyboard.
    static_cast<QPushButton*>(skip_)->setAutoDefault(false);
    // The style's own focus frame is faint: the button takes the ring every control has.
    drawFocusRingOutside(skip_, [](const QRectF& button) { return roundedRingAround(button, 6); });
    // Added after the stretch in this order, so the shown buttons sit at the trailing edge.
    // `visibleButtons` walks the same order.
    for (QAbstractButton* button : {skip_, later_, download_, quit_, ok_}) buttons->addWidget(button);
    layout->addLayout(buttons);

    connect(skip_, &QAbstractButton::clicked, this, [this] {
        // Skip acts only while an offer is shown, and passes on the offered version. A missing
        // `onSkip` is ignored.
        if (const auto* offer = std::get_if<UpdateModel::Available>(&model_->phase().value())) {
            if (model_->onSkip) model_->onSkip(offer->feed.version);
        }
    });
    // Later and OK both just close. Neither changes the phase.
    for (QAbstractButton* closing : {later_, ok_}) {
        connect(closing, &QAbstractButton::clicked, this, [this] {
            if (model_->onClose) model_->onClose();
        });
    }
    connect(download_, &QAbstractButton::clicked, this, [this] { model_->download(); });
    connect(quit_, &QAbstractButton::clicked, this, [this] {
        if (onQuit_) onQuit_();
    });

    // The id is kept for the destructor. The immediate call shows the current phase without
    // waiting for a change.
    observation_ = model_->phase().observe([this] { showPhase(); });
    showPhase();
}

// The model is shared and can outlive this view, so the observer must go with it.
UpdateView::~UpdateView() { model_->phase().unobserve(observation_); }

void UpdateView::showPhase() {
    const UpdateModel::Phase& phase = model_->phase().value();
    title_->setText(text(UpdateTexts::title(phase)));
    subtitle_->setText(text(UpdateTexts::subtitle(phase, currentVersion_)));

    const auto* offer = std::get_if<UpdateModel::Available>(&phase);
    const bool downloading = std::holds_alternative<UpdateModel::Downloading>(phase);
    const bool ready = std::holds_alternative<UpdateModel::Ready>(phase);
    const bool answered = std::holds_alternative<UpdateModel::Error>(phase) ||
                          std::holds_alternative<UpdateModel::Failed>(phase) ||
                          std::holds_alternative<UpdateModel::UpToDate>(phase);

    // Rows are rebuilt only for an offer. In other phases the box is hidden and its old rows stay.
    if (offer) fillNotes(offer->feed);
    // An offer with no notes hides the box instead of showing an empty caption.
    notesBox_->setVisible(offer && !offer->feed.notes.empty());
    progress_->setVisible(downloading);
    readyText_->setVisible(ready);
    skip_->setVisible(offer);
    later_->setVisible(offer);
    download_->setVisible(offer);
    quit_->setVisible(ready);
    ok_->setVisible(answered);
    // The message goes with the button that has the keyboard, so a reader hears
    // what the window says and not only "OK".
    const QString message = title_->text() + QLatin1Char('\n') + subtitle_->text();
    // Read after the visibility changes above, since `defaultButton` goes by what is hidden now.
    QAbstractButton* focused = defaultButton();
    // Every other button's description is cleared, so a message from an earlier phase never
    // lingers on a button. Skip is never the default and takes no description.
    for (QAbstractButton* button : {later_, download_, quit_, ok_})
        button->setAccessibleDescription(button == focused ? message : QString());
    setAccessibleDescription(message);
    // A phase with no default button, such as ready, moves the keyboard nowhere.
    if (focused) focused->setFocus();
}

void UpdateView::fillNotes(const UpdateFeed& feed) {
    // Each row's widget is deleted as well as its layout item, so no rows pile up across offers.
    while (QLayoutItem* item = notes_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const auto& note : feed.notes) notes_->addWidget(noteRow(note));
    // The box takes the notes' height; a list too long for the window scrolls.
    const int noteWidth = windowWidth - 2 * 24 - 2 * 14;
    // `heightForWidth` gives −1 when the layout has no height-for-width, and then the size hint's
    // height is used.
    const int needed = notes_->heightForWidth(noteWidth) > 0 ? notes_->heightForWidth(noteWidth)
                                                             : notes_->sizeHint().height();
    // Notes needing 200 get a 150-high box that scrolls and takes the keyboard. Notes needing 90
    // get exactly 90 and no focus.
    notesScroll_->setFixedHeight(std::min(needed, maximumNotesHeight));
    notesScroll_->setFocusPolicy(needed > maximumNotesHeight ? Qt::StrongFocus : Qt::NoFocus);
}

QString UpdateView::title() const { return title_->text(); }
QString UpdateView::subtitle() const { return subtitle_->text(); }
// `isHidden` answers by the widget's own flag, so these read correctly even while the window
// itself is not shown.
bool UpdateView::showsNotes() const { return !notesBox_->isHidden(); }
bool UpdateView::showsProgress() const { return !progress_->isHidden(); }
bool UpdateView::showsReadyText() const { return !readyText_->isHidden(); }

std::vector<QAbstractButton*> UpdateView::visibleButtons() const {
    std::vector<QAbstractButton*> shown;
    for (QAbstractButton* button : {skip_, later_, download_, quit_, ok_}) {
        if (!button->isHidden()) shown.push_back(button);
    }
    return shown;
}

QAbstractButton* UpdateView::defaultButton() const {
    // Download outranks OK. Quit is never returned, so Return does nothing in the ready phase.
    if (!download_->isHidden()) return download_;
    if (!ok_->isHidden()) return ok_;
    return nullptr;
}

void UpdateView::keyPressEvent(QKeyEvent* event) {
    // Return and Enter are accepted even with no default button, so they go no further up to the
    // window.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (QAbstractButton* button = defaultButton()) button->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace bramlo
