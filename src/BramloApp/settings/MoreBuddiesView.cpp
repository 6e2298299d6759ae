/*
 * Shows the buddy picker: a grouped row of one BuddyCard per character, then an action card that
 * opens the custom buddy request sheet. Cards are hand-painted QAbstractButtons. Choice cards act
 * as radio buttons: the arrow keys move focus and selection together between siblings ordered by
 * x, and only the selected one takes Tab focus. An accessibility factory, installed by the first
 * card constructed, gives cards radio or button roles and the choices container a grouping role.
 * Selection and personality arrive through setSelectedID and setPersonality, and clicks leave
 * through onSelect.
 */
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
#include "DesignSystem/FocusRing.h"
#include "DesignSystem/SystemColors.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace bramlo {
namespace {

// Used for both the buddy canvases and the custom silhouette, so every card's art fills the same
// box.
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
    // Clamped at 0, so content taller than the card starts at the top instead of above it.
    return std::max(0, (BuddyCard::cardHeight - content) / 2);
}

// The custom card's art: a dashed head with a wand over a dashed body.
class CustomSilhouette : public QWidget {
public:
    // Repaints on each Appearance change.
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
        // With the 70 by 86 art box, top is (86 - 76) / 2 = 5. The head spans x 9 to 61. The body
        // spans x 15 to 55 and starts at y 47, inside the head's last 10 pixels.
        const QRectF head((width() - 52) / 2.0, top, 52, 52);
        const QRectF body((width() - 40) / 2.0, top + 42, 40, 34);

        QPen pen(BramloTheme::teal(), 1.5);
        // At width 1.5 this gives 4-pixel dashes and 3-pixel gaps.
        pen.setDashPattern({4 / 1.5, 3 / 1.5}); // dash lengths count in line widths
        pen.setCapStyle(Qt::FlatCap);
        painter.setBrush(Qt::NoBrush);
        // The pen's teal from construction is replaced before anything is drawn. Body and head
        // take different tealHex shades, 0.5 and 0.7.
        pen.setColor(colorFromHex(BramloTheme::tealHex, 0.5));
        painter.setPen(pen);
        painter.drawPath(continuousRoundedBorder(body, 16, 1.5));
        pen.setColor(colorFromHex(BramloTheme::tealHex, 0.7));
        painter.setPen(pen);
        // Inset by half the pen width, so the stroke stays inside the head's rectangle.
        painter.drawEllipse(head.adjusted(0.75, 0.75, -0.75, -0.75));
        // The wand's 22 by 22 box is centred on the head.
        paintSymbol(painter, BramloSymbol::wandAndStars, QRectF(head.center() - QPointF(11, 11), QSizeF(22, 22)),
                    BramloTheme::teal(), QFont::DemiBold);
    }
};

// The factory recognises the plain QWidget that holds the choice cards by this object name.
const char* const choicesName = "BramloBuddyChoices";

// A card as a radio button among the buddies, checked while selected, or as a
// push button; either is pressed like a button.
class CardAccessible final : public QAccessibleWidget {
public:
    explicit CardAccessible(BuddyCard* card)
        : QAccessibleWidget(card,
                            card->kind() == BuddyCard::Kind::choice ? QAccessible::RadioButton : QAccessible::Button) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        const auto* card = static_cast<const BuddyCard*>(widget());
        if (card->kind() == BuddyCard::Kind::choice) {
            // Only choice cards report checkable and checked; action cards keep the base widget's
            // state.
            state.checkable = true;
            state.checked = card->isSelected();
        }
        return state;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        // A press on a disabled card is ignored. Otherwise click() sends it through the same
        // clicked signal as the mouse.
        if (action == pressAction() && widget()->isEnabled()) static_cast<BuddyCard*>(widget())->click();
    }
};

// The buddies' cards side by side: one group of choices.
class ChoicesAccessible final : public QAccessibleWidget {
public:
    explicit ChoicesAccessible(QWidget* choices) : QAccessibleWidget(choices, QAccessible::Grouping) {}
};

QAccessibleInterface* cardsFactory(const QString& className, QObject* object) {
    // Matched by class name. The choices container is a plain QWidget, so its object name tells it
    // apart from any other QWidget. nullptr leaves every other object to Qt's default interfaces.
    if (className == QLatin1String(BuddyCard::staticMetaObject.className()))
        return new CardAccessible(static_cast<BuddyCard*>(object));
    if (className == QLatin1String("QWidget") && object->objectName() == QLatin1String(choicesName))
        return new ChoicesAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

BuddyCard::BuddyCard(const QString& name, const QString& tagline, QWidget* art, Kind kind, QWidget* parent)
    : QAbstractButton(parent), name_(name), tagline_(tagline), kind_(kind) {
    // A function-local static, so the factory is installed only once, by the first card ever
    // built.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(cardsFactory);
        return true;
    }();
    (void)factoryInstalled;
    setFixedSize(cardWidth, cardHeight);
    setCursor(Qt::PointingHandCursor);
    art->setParent(this);
    art->setFixedSize(artSize);
    // The art is centred across the card at contentTop. It ignores the mouse, so clicks on it
    // reach the card.
    art->move((cardWidth - artSize.width()) / 2, contentTop());
    art->setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(name_);
    setAccessibleDescription(tagline_);
    connect(&Appearance::shared(), &Appearance::changed, this, qOverload<>(&QWidget::update));
    // A gap outside the card and its teal selection line, so the two never merge.
    drawFocusRingOutside(this, [](const QRectF& control) {
        // The ring goes around the card's fixed size, whatever rectangle it is handed.
        return roundedRingAround(QRectF(control.topLeft(), QSizeF(cardWidth, cardHeight)), cardRadius);
    });
    // Choice cards start with click focus only; setSelected gives the selected one Tab focus.
    if (kind_ == Kind::choice) setFocusPolicy(Qt::ClickFocus);
}

void BuddyCard::setSelected(bool selected) {
    // Setting the same value again returns early: no repaint and no accessibility event.
    if (selected_ == selected) return;
    selected_ = selected;
    // Tab stops at the group once, on its choice.
    if (kind_ == Kind::choice) setFocusPolicy(selected_ ? Qt::StrongFocus : Qt::ClickFocus);
    update();
    // Only the checked flag is marked as changed. The interface's state() supplies the new value.
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

BuddyCard* BuddyCard::sibling(int step) const {
    const QWidget* group = parentWidget();
    if (group == nullptr) return nullptr;
    std::vector<BuddyCard*> choices;
    // Only direct children of the same parent that are choices count. The action card sits outside
    // the choices container, so the arrows never reach it.
    for (BuddyCard* card : group->findChildren<BuddyCard*>(Qt::FindDirectChildrenOnly))
        if (card->kind() == Kind::choice) choices.push_back(card);
    // Along the row, as they are seen.
    std::sort(choices.begin(), choices.end(), [](const BuddyCard* a, const BuddyCard* b) { return a->x() < b->x(); });
    const auto at = std::find(choices.begin(), choices.end(), this);
    if (at == choices.end()) return nullptr;
    const auto index = (at - choices.begin()) + step;
    // With three choices and this card first, a step of -1 gives index -1 and so nullptr. nullptr
    // is also returned when this card is not among the choices.
    return index >= 0 && index < std::ssize(choices) ? choices[std::size_t(index)] : nullptr;
}

void BuddyCard::keyPressEvent(QKeyEvent* event) {
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up: step = -1; break;
    case Qt::Key_Right:
    case Qt::Key_Down: step = 1; break;
    default: break;
    }
    // Action cards, keys other than the arrows, and arrows with any modifier get the base button's
    // handling, so Space still presses.
    if (kind_ != Kind::choice || step == 0 || event->modifiers() != Qt::NoModifier)
        return QAbstractButton::keyPressEvent(event);
    // As radio buttons do: the keyboard and the choice move together, and stop at the ends.
    if (BuddyCard* next = sibling(step)) {
        // Focus moves first, then click() selects through onSelect, as a mouse click would.
        next->setFocus(Qt::TabFocusReason);
        next->click();
    }
}

void BuddyCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card(0, 0, cardWidth, cardHeight);
    // The fill is 0.1 of the primary colour while pressed and 0.05 otherwise. Only the selected
    // card gets the teal outline.
    painter.fillPath(continuousRoundedRect(card, cardRadius), SystemColors::primary().resolved(isDown() ? 0.1 : 0.05));
    if (selected_) {
        painter.setPen(QPen(BramloTheme::teal(), 1.5));
        painter.drawPath(continuousRoundedBorder(card, cardRadius, 1.5));
    }

    // Under the art and 6 apart: the name, then the tagline.
    const QFont nameFont = nameFontOf();
    painter.setFont(nameFont);
    painter.setPen(SystemColors::primary().resolved());
    const int nameTop = contentTop() + artSize.height() + spacing;
    const int nameHeight = QFontMetrics(nameFont).height();
    // The name is centred in a box inset 4 pixels on each side, starting 6 pixels below the art.
    painter.drawText(QRect(4, nameTop, cardWidth - 8, nameHeight), Qt::AlignHCenter | Qt::AlignTop, name_);

    const QFont taglineFont = taglineFontOf();
    painter.setFont(taglineFont);
    painter.setPen(SystemColors::secondary().resolved());
    const QFontMetrics metrics(taglineFont);
    // The box is inset 6 pixels on each side and is two tagline lines high, whatever the tagline's
    // length.
    const QRect taglineBox(6, nameTop + nameHeight + spacing, cardWidth - 12, 2 * metrics.lineSpacing());
    // At most two lines: the box holds two, and what doesn't fit is cut.
    painter.setClipRect(taglineBox);
    painter.drawText(taglineBox, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, tagline_);
}

const std::map<std::string, std::string>& MoreBuddiesView::taglines() {
    // Built on the first call and shared by every later one.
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
    // An id not in the table gets an empty tagline, not an error.
    return found == taglines().end() ? std::string() : found->second;
}

BuddyPose MoreBuddiesView::cardPose(const BuddyCharacter& character, Personality personality) {
    // Each card shows the character idle in the portrait stage, posed for the given personality.
    return character.targetPose(BuddyState::idle, 0, PoseContext{personality, BuddyStage::portrait(), false, 1});
}

MoreBuddiesView::MoreBuddiesView(std::string selectedID, std::vector<SharedBuddyCharacter> buddies,
                                 Personality personality, std::function<void(const std::string&)> onSelect,
                                 CustomBuddyRequest::Mail requestMail, QWidget* parent)
    : QWidget(parent), buddies_(std::move(buddies)), onSelect_(std::move(onSelect)),
      requestMail_(std::move(requestMail)) {
    setObjectName(QStringLiteral("BramloMoreBuddies"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 22, 22, 22);
    layout->setSpacing(16);
    // The heading also names the choices group for assistive technology.
    layout->addWidget(new SettingsLabel(QString::fromUtf8(SettingsTexts::buddiesHeader), 17, QFont::Bold));

    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    auto* choices = new QWidget;
    choices->setObjectName(QLatin1String(choicesName));
    choices->setAccessibleName(QString::fromUtf8(SettingsTexts::buddiesHeader));
    auto* choiceRow = new QHBoxLayout(choices);
    choiceRow->setContentsMargins(0, 0, 0, 0);
    // The container's spacing matches the outer row's, so the gap between choice cards equals the
    // gap before the custom card.
    choiceRow->setSpacing(row->spacing());
    row->addWidget(choices);
    for (const auto& buddy : buddies_) {
        auto* canvas = new BuddyCanvas(buddy, cardPose(*buddy, personality), BuddyStage::portrait(), true);
        auto* card = new BuddyCard(QString::fromStdString(buddy->displayName()),
                                   QString::fromStdString(tagline(buddy->id())), canvas, BuddyCard::Kind::choice);
        // Object names carry the buddy id, so each card can be found by its id.
        card->setObjectName(QStringLiteral("BramloBuddyCard-") + QString::fromStdString(buddy->id()));
        card->setToolTip(QString::fromUtf8(SettingsTexts::useBuddyPrefix) + card->name());
        // The help is what assistive technology reads after the name, as it does for the custom card.
        card->setAccessibleDescription(card->toolTip());
        // The id is captured by value, so the lambda does not depend on the loop variable.
        connect(card, &QAbstractButton::clicked, this, [this, id = buddy->id()] {
            if (onSelect_) onSelect_(id);
        });
        // cards_ and canvases_ grow in step with buddies_. Index i in each refers to the same
        // buddy, as setSelectedID and setPersonality assume.
        cards_.push_back(card);
        canvases_.push_back(canvas);
        choiceRow->addWidget(card);
    }
    customCard_ = new BuddyCard(QString::fromUtf8(SettingsTexts::customName),
                                QString::fromUtf8(SettingsTexts::customTagline), new CustomSilhouette,
                                BuddyCard::Kind::action);
    customCard_->setObjectName(QStringLiteral("BramloCustomBuddy"));
    customCard_->setToolTip(QString::fromUtf8(SettingsTexts::customHelp));
    customCard_->setAccessibleDescription(customCard_->toolTip());
    connect(customCard_, &QAbstractButton::clicked, this, [this] { openCustomRequest(); });
    row->addWidget(customCard_);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);

    // Runs after every card exists, so exactly the matching card is marked.
    setSelectedID(selectedID);
}

void MoreBuddiesView::setSelectedID(const std::string& id) {
    // Each card is compared with the id. An unknown id leaves no card selected, and duplicate ids
    // would select each of them.
    for (std::size_t index = 0; index < cards_.size(); ++index) cards_[index]->setSelected(buddies_[index]->id() == id);
}

void MoreBuddiesView::setPersonality(Personality personality) {
    for (std::size_t index = 0; index < canvases_.size(); ++index) {
        // Only the poses change; the cards and canvases stay the same widgets.
        canvases_[index]->setPose(cardPose(*buddies_[index], personality));
    }
}

void MoreBuddiesView::openCustomRequest() {
    // While a sheet is open, another click on the custom card does nothing.
    if (request_) return;
    request_ = new CustomBuddyRequestView(requestMail_, this);
    // Every presentation starts empty: the sheet goes when it closes.
    connect(request_, &QDialog::finished, this, [this] {
        if (auto* closed = request_.data()) closed->deleteLater();
        request_ = nullptr;
    });
    // open() shows the sheet without blocking this call.
    request_->open();
}

} // namespace bramlo
