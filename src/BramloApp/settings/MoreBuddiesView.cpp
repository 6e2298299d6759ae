#include "BramloApp/settings/MoreBuddiesView.h"

#include "BramloApp/settings/CustomBuddyRequestView.h"
#include "BramloApp/settings/SettingsStyle.h"
#include "BramloApp/settings/SettingsTexts.h"
#include "BuddyRender/BuddyCanvas.h"
#include "DesignSystem/Appearance.h"
#include "DesignSystem/BramloFont.h"
#include "DesignSystem/BramloSymbol.h"
#include "DesignSystem/BramloTheme.h"
#include "DesignSystem/ContinuousCorners.h"
#include "DesignSystem/SystemColors.h"

#include <QHBoxLayout>
#include <QPainter>

#include <algorithm>
#include <QVBoxLayout>

namespace bramlo {
namespace {

constexpr QSize artSize{70, 86};
constexpr double cardRadius = 16;
constexpr int spacing = 6;

QFont nameFontOf() { return bramloFont(12, QFont::DemiBold); }
QFont taglineFontOf() { return bramloFont(10); }

// The art, name and two tagline lines stand centred in the card, the same
// height on every card (a one-line tagline keeps the room of two), so the
// buddies line up.
int contentTop() {
    const int content = artSize.height() + spacing + QFontMetrics(nameFontOf()).height() + spacing +
                        2 * QFontMetrics(taglineFontOf()).lineSpacing();
    return std::max(0, (BuddyCard::cardHeight - content) / 2);
}

// The custom card's art: a dashed head with a wand over a dashed body.
class CustomSilhouette : public QWidget {
public:
    CustomSilhouette() {
        setFixedSize(artSize);
        connect(&Appearance::shared(), &Appearance::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Head 52 high over a body 34 high, overlapping by 10: 76 in all, centred.
        const double top = (height() - 76) / 2.0;
        const QRectF head((width() - 52) / 2.0, top, 52, 52);
        const QRectF body((width() - 40) / 2.0, top + 42, 40, 34);

        QPen pen(BramloTheme::teal(), 1.5);
        pen.setDashPattern({4 / 1.5, 3 / 1.5}); // dash lengths count in line widths
        pen.setCapStyle(Qt::FlatCap);
        painter.setBrush(Qt::NoBrush);
        pen.setColor(colorFromHex(BramloTheme::tealHex, 0.5));
        painter.setPen(pen);
        painter.drawPath(continuousRoundedBorder(body, 16, 1.5));
        pen.setColor(colorFromHex(BramloTheme::tealHex, 0.7));
        painter.setPen(pen);
        painter.drawEllipse(head.adjusted(0.75, 0.75, -0.75, -0.75));
        paintSymbol(painter, BramloSymbol::wandAndStars, QRectF(head.center() - QPointF(11, 11), QSizeF(22, 22)),
                    BramloTheme::teal(), QFont::DemiBold);
    }
};

} // namespace

BuddyCard::BuddyCard(const QString& name, const QString& tagline, QWidget* art, QWidget* parent)
    : QAbstractButton(parent), name_(name), tagline_(tagline) {
    setFixedSize(cardWidth, cardHeight);
    setCursor(Qt::PointingHandCursor);
    art->setParent(this);
    art->setFixedSize(artSize);
    art->move((cardWidth - artSize.width()) / 2, contentTop());
    art->setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(name_);
    setAccessibleDescription(tagline_);
    connect(&Appearance::shared(), &Appearance::changed, this, qOverload<>(&QWidget::update));
}

void BuddyCard::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    setAccessibleName(selected_ ? name_ + QString::fromUtf8(SettingsTexts::selectedSuffix) : name_);
    update();
}

void BuddyCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card(0, 0, cardWidth, cardHeight);
    painter.fillPath(continuousRoundedRect(card, cardRadius), SystemColors::primary().resolved(isDown() ? 0.1 : 0.05));
    if (selected_) {
        painter.setPen(QPen(BramloTheme::teal(), 1.5));
        painter.drawPath(continuousRoundedBorder(card, cardRadius, 1.5));
    } else if (hasFocus()) {
        painter.setPen(QPen(colorFromHex(BramloTheme::tealHex, 0.5), 1.5, Qt::DashLine));
        painter.drawPath(continuousRoundedBorder(card, cardRadius, 1.5));
    }

    // Under the art and 6 apart: the name, then the tagline.
    const QFont nameFont = nameFontOf();
    painter.setFont(nameFont);
    painter.setPen(SystemColors::primary().resolved());
    const int nameTop = contentTop() + artSize.height() + spacing;
    const int nameHeight = QFontMetrics(nameFont).height();
    painter.drawText(QRect(4, nameTop, cardWidth - 8, nameHeight), Qt::AlignHCenter | Qt::AlignTop, name_);

    const QFont taglineFont = taglineFontOf();
    painter.setFont(taglineFont);
    painter.setPen(SystemColors::secondary().resolved());
    const QFontMetrics metrics(taglineFont);
    const QRect taglineBox(6, nameTop + nameHeight + spacing, cardWidth - 12, 2 * metrics.lineSpacing());
    // At most two lines: the box holds two, and what doesn't fit is cut.
    painter.setClipRect(taglineBox);
    painter.drawText(taglineBox, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, tagline_);
}

const std::map<std::string, std::string>& MoreBuddiesView::taglines() {
    static const std::map<std::string, std::string> table{
        {"dav", "Your helpful little bot"},
        {"dezo", "Plans, reminds, keeps you calm"},
        {"veda", "Your polished PA"},
        {"zove", "Night-owl dev buddy"},
    };
    return table;
}

std::string MoreBuddiesView::tagline(const std::string& id) {
    const auto found = taglines().find(id);
    return found == taglines().end() ? std::string() : found->second;
}

BuddyPose MoreBuddiesView::cardPose(const BuddyCharacter& character, Personality personality) {
    return character.targetPose(BuddyState::idle, 0, PoseContext{personality, BuddyStage::portrait(), false, 1});
}

MoreBuddiesView::MoreBuddiesView(std::string selectedID, std::vector<SharedBuddyCharacter> buddies,
                                 Personality personality, std::function<void(const std::string&)> onSelect,
                                 UrlOpener mailOpener, QWidget* parent)
    : QWidget(parent), buddies_(std::move(buddies)), onSelect_(std::move(onSelect)),
      mailOpener_(std::move(mailOpener)) {
    setObjectName(QStringLiteral("BramloMoreBuddies"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 22, 22, 22);
    layout->setSpacing(16);
    layout->addWidget(new SettingsLabel(QString::fromUtf8(SettingsTexts::buddiesHeader), 17, QFont::Bold));

    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    for (const auto& buddy : buddies_) {
        auto* canvas = new BuddyCanvas(buddy, cardPose(*buddy, personality), BuddyStage::portrait(), true);
        auto* card = new BuddyCard(QString::fromStdString(buddy->displayName()),
                                   QString::fromStdString(tagline(buddy->id())), canvas);
        card->setObjectName(QStringLiteral("BramloBuddyCard-") + QString::fromStdString(buddy->id()));
        card->setToolTip(QString::fromUtf8(SettingsTexts::useBuddyPrefix) + card->name());
        // The help is what assistive technology reads after the name, as it does for the custom card.
        card->setAccessibleDescription(card->toolTip());
        connect(card, &QAbstractButton::clicked, this, [this, id = buddy->id()] {
            if (onSelect_) onSelect_(id);
        });
        cards_.push_back(card);
        canvases_.push_back(canvas);
        row->addWidget(card);
    }
    customCard_ = new BuddyCard(QString::fromUtf8(SettingsTexts::customName),
                                QString::fromUtf8(SettingsTexts::customTagline), new CustomSilhouette);
    customCard_->setObjectName(QStringLiteral("BramloCustomBuddy"));
    customCard_->setToolTip(QString::fromUtf8(SettingsTexts::customHelp));
    customCard_->setAccessibleDescription(customCard_->toolTip());
    connect(customCard_, &QAbstractButton::clicked, this, [this] { openCustomRequest(); });
    row->addWidget(customCard_);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);

    setSelectedID(selectedID);
}

void MoreBuddiesView::setSelectedID(const std::string& id) {
    for (std::size_t index = 0; index < cards_.size(); ++index) cards_[index]->setSelected(buddies_[index]->id() == id);
}

void MoreBuddiesView::setPersonality(Personality personality) {
    for (std::size_t index = 0; index < canvases_.size(); ++index) {
        canvases_[index]->setPose(cardPose(*buddies_[index], personality));
    }
}

void MoreBuddiesView::openCustomRequest() {
    if (request_) return;
    request_ = new CustomBuddyRequestView(mailOpener_, this);
    // Every presentation starts empty: the sheet goes when it closes.
    connect(request_, &QDialog::finished, this, [this] {
        if (auto* closed = request_.data()) closed->deleteLater();
        request_ = nullptr;
    });
    request_->open();
}

} // namespace bramlo
