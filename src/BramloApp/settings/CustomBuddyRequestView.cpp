#include "BramloApp/settings/CustomBuddyRequestView.h"

#include "BramloApp/settings/CustomBuddyRequest.h"
#include "BramloApp/settings/SettingsStyle.h"
#include "BramloApp/settings/SettingsTexts.h"
#include "DesignSystem/Appearance.h"
#include "DesignSystem/BramloFont.h"
#include "DesignSystem/BramloPillButton.h"
#include "DesignSystem/BramloSymbol.h"
#include "DesignSystem/BramloTheme.h"
#include "DesignSystem/ContinuousCorners.h"
#include "DesignSystem/FocusRing.h"
#include "DesignSystem/SystemColors.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace bramlo {
namespace {

namespace Texts = SettingsTexts;

constexpr int editorBoxRadius = 8;
constexpr int editorBoxMargin = 6;

// The rounded wash behind the details editor.
class EditorBox : public QWidget {
public:
    EditorBox() { connect(&Appearance::shared(), &Appearance::changed, this, qOverload<>(&QWidget::update)); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPainterPath box = continuousRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), editorBoxRadius);
        painter.fillPath(box, SystemColors::primary().resolved(0.05));
        painter.setPen(QPen(SystemColors::primary().resolved(0.08), 1));
        painter.drawPath(box);
    }
};

QWidget* titleRow() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(7);
    auto* symbol = new QLabel;
    symbol->setPixmap(symbolPixmap(BramloSymbol::wandAndStars, 17, BramloTheme::tealInk().resolved(),
                                   symbol->devicePixelRatioF(), QFont::DemiBold));
    layout->addWidget(symbol);
    layout->addWidget(new SettingsLabel(QString::fromUtf8(Texts::requestTitle), 15, QFont::Bold));
    layout->addStretch(1);
    return row;
}

} // namespace

CustomBuddyRequestView::CustomBuddyRequestView(CustomBuddyRequest::Mail mail, QWidget* parent)
    : QDialog(parent), mail_(std::move(mail)), name_(new QLineEdit), details_(new QPlainTextEdit),
      cancel_(new BramloPillButton(QString::fromUtf8(Texts::cancel))),
      send_(new BramloPillButton(QString::fromUtf8(Texts::sendRequest), true)),
      problem_(new SettingsLabel(QString(), SettingsStyle::callout)) {
    setWindowTitle(QString::fromUtf8(Texts::requestTitle));
    setObjectName(QStringLiteral("BramloCustomBuddyRequest"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(sheetWidth);
    SettingsStyle::followAppearance(*this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);
    layout->addWidget(titleRow());

    auto* intro = new SettingsLabel(QString::fromUtf8(Texts::requestIntro), SettingsStyle::callout, QFont::Normal,
                                    TextTone::secondary);
    intro->setWordWrap(true);
    intro->setFixedWidth(sheetWidth - 40);
    layout->addWidget(intro);

    name_->setPlaceholderText(QString::fromUtf8(Texts::requestNamePlaceholder));
    name_->setFont(bramloFont(SettingsStyle::body));
    // A placeholder is gone once the field holds text: the name must not be it.
    name_->setAccessibleName(QString::fromUtf8(Texts::requestNameLabel));
    name_->setAccessibleDescription(QString::fromUtf8(Texts::requestNameHint));
    name_->setMinimumHeight(26);
    // The style's frame marks the keyboard too faintly to see: the field takes the ring every control has.
    drawFocusRingOutside(name_, [](const QRectF& field) { return roundedRingAround(field, 4); });
    layout->addWidget(name_);

    auto* box = new EditorBox;
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(editorBoxMargin, editorBoxMargin, editorBoxMargin, editorBoxMargin);
    details_->setObjectName(QStringLiteral("BramloCustomBuddyDetails"));
    details_->setPlaceholderText(QString::fromUtf8(Texts::requestDetailsPlaceholder));
    details_->setAccessibleName(QString::fromUtf8(Texts::requestDetailsLabel));
    details_->setAccessibleDescription(QString::fromUtf8(Texts::requestDetailsPlaceholder));
    details_->setFont(bramloFont(SettingsStyle::body));
    details_->setFrameShape(QFrame::NoFrame);
    details_->viewport()->setAutoFillBackground(false);
    // A style sheet fixes the palette the editor has when it is set, which
    // follows neither the sheet nor a later switch between light and dark:
    // the editor's text colours are given with it, and again at each switch.
    const auto colorEditor = [this] {
        const QPalette scheme = SettingsStyle::palette(Appearance::shared().colorScheme());
        // A colour in the sheet would also set the placeholder's, to the text's at half strength.
        details_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
        QPalette palette = details_->palette();
        for (const auto role :
             {QPalette::Text, QPalette::PlaceholderText, QPalette::Highlight, QPalette::HighlightedText})
            palette.setColor(role, scheme.color(role));
        details_->setPalette(palette);
    };
    colorEditor();
    connect(&Appearance::shared(), &Appearance::changed, details_, colorEditor);
    details_->setTabChangesFocus(true);
    SettingsStyle::useThinScrollBars(*details_);
    // The editor has no frame of its own: the ring goes round the box it sits in.
    drawFocusRingOutside(details_, [](const QRectF& editor) {
        const QRectF box = editor.adjusted(-editorBoxMargin, -editorBoxMargin, editorBoxMargin, editorBoxMargin);
        return roundedRingAround(box, editorBoxRadius);
    });
    boxLayout->addWidget(details_);
    box->setFixedHeight(110 + 12);
    layout->addWidget(box);

    problem_->setObjectName(QStringLiteral("BramloCustomBuddyProblem"));
    problem_->setWordWrap(true);
    problem_->setFixedWidth(sheetWidth - 40);
    problem_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    problem_->hide();
    layout->addWidget(problem_);

    auto* buttons = new QHBoxLayout;
    // The pills' shadow room is the gap between them.
    buttons->setSpacing(0);
    auto* footnote = new SettingsLabel(QString::fromUtf8(Texts::requestFootnote), SettingsStyle::caption, QFont::Normal,
                                       TextTone::secondary);
    footnote->setWordWrap(true);
    buttons->addWidget(footnote, 1);
    buttons->addSpacing(4);
    buttons->addWidget(cancel_);
    buttons->addWidget(send_);
    layout->addLayout(buttons);

    connect(cancel_, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(send_, &QAbstractButton::clicked, this, [this] { send(); });
    connect(details_, &QPlainTextEdit::textChanged, this, [this] { updateSendButton(); });
    updateSendButton();
    name_->setFocus();
    fitHeight();
}

void CustomBuddyRequestView::fitHeight() {
    QLayout* content = layout();
    content->activate();
    const int forWidth = content->heightForWidth(sheetWidth);
    setFixedHeight(forWidth > 0 ? forWidth : content->sizeHint().height());
}

void CustomBuddyRequestView::keyPressEvent(QKeyEvent* event) {
    // The details editor keeps Return for new lines; it never reaches here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (send_->isEnabled()) send_->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CustomBuddyRequestView::send() {
    if (sending_) return;
    const std::string name = name_->text().toStdString();
    const std::string details = details_->toPlainText().toStdString();
    sending_ = true;
    // The answer may come after the sheet was cancelled and has gone.
    const QPointer<CustomBuddyRequestView> sheet(this);
    CustomBuddyRequest::send(name, details, mail_, [sheet](CustomBuddyRequest::Outcome outcome) {
        if (sheet) sheet->answered(outcome);
    });
}

void CustomBuddyRequestView::answered(CustomBuddyRequest::Outcome outcome) {
    sending_ = false;
    if (outcome == CustomBuddyRequest::Outcome::opened) {
        accept();
        return;
    }
    // The sheet and what was typed stay: nothing of the description is lost.
    problem_->setText(QString::fromStdString(CustomBuddyRequest::explanation(outcome, mail_.address)));
    problem_->setAccessibleName(problem_->text());
    problem_->show();
    fitHeight();
}

void CustomBuddyRequestView::updateSendButton() {
    send_->setEnabled(CustomBuddyRequest::canSend(details_->toPlainText().toStdString()));
}

} // namespace bramlo
