#include "BramloApp/menu/MenuPanelView.h"

#include "AppCore/ReminderFormat.h"
#include "BramloApp/menu/DateTimeField.h"
#include "BramloApp/menu/MenuLists.h"
#include "BramloApp/menu/MenuPanelControls.h"
#include "BramloApp/menu/MenuPanelText.h"
#include "BramloApp/menu/ReminderEditorView.h"
#include "BuddyRender/BuddyCanvas.h"
#include "DesignSystem/Appearance.h"
#include "DesignSystem/BramloChip.h"
#include "DesignSystem/BramloFont.h"
#include "DesignSystem/BramloTheme.h"
#include "DesignSystem/ContinuousCorners.h"
#include "DesignSystem/DesignSystemAccessibility.h"
#include "DesignSystem/FlowLayout.h"
#include "DesignSystem/FocusRing.h"
#include "DesignSystem/RetireLater.h"
#include "DesignSystem/SpringFade.h"
#include "DesignSystem/SystemColors.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace bramlo {

// The summary line; when the counts change while the panel shows, the numbers count to their new values.
class SummaryLine final : public PanelText {
public:
    explicit SummaryLine(QWidget* parent)
        : PanelText(QString(), 15, QFont::DemiBold, SystemColors::primary(), parent),
          counter_(
              BramloTheme::Motion::snappy, [this](double progress) { show(progress); }, this) {
        setTabularDigits(true);
    }

    void setSummary(const WaitingSummary& summary, StorageState storage) {
        if (target_ && *target_ == summary && storage == storage_) return;
        // Into or out of words without numbers there is nothing to count.
        const bool countable = storage_ != StorageState::unavailable && storage != StorageState::unavailable;
        storage_ = storage;
        if (!target_ || !countable || Appearance::shared().reduceMotion()) {
            from_ = summary;
            shown_ = summary;
            target_ = summary;
            // A count under way would go on writing numbers over these words.
            if (counter_.isAnimating()) counter_.jumpTo(1);
            setText(QString::fromStdString(MenuPanelText::summaryText(summary, storage_)));
            return;
        }
        from_ = shown_;
        target_ = summary;
        counter_.jumpTo(0);
        counter_.animateTo(1);
    }

    QString targetText() const {
        return target_ ? QString::fromStdString(MenuPanelText::summaryText(*target_, storage_)) : QString();
    }

private:
    void show(double progress) {
        const double p = std::clamp(progress, 0.0, 1.0);
        auto between = [p](int a, int b) { return int(std::lround(a + (b - a) * p)); };
        shown_ = WaitingSummary{between(from_.waiting, target_->waiting), between(from_.overdue, target_->overdue),
                                target_->highPriorityOverdue};
        setText(QString::fromStdString(MenuPanelText::summaryText(shown_, storage_)));
    }

    StorageState storage_ = StorageState::kept;
    WaitingSummary from_{};
    WaitingSummary shown_{};
    std::optional<WaitingSummary> target_;
    SpringAnimator counter_;
};

// The quick-add field's row: the sparkles, the field, the wash behind and the ring while focused.
// Named apart from the peek bubble's field: both live in one program, and two
// classes of one name there would silently share one set of inline members.
class PanelQuickAddField final : public QWidget {
public:
    explicit PanelQuickAddField(QWidget* parent)
        : QWidget(parent), field_(new QLineEdit(this)),
          focusRing_(
              BramloTheme::Motion::snappy, [this](double) { update(); }, this) {
        setFixedHeight(34);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(10, 0, 10, 0);
        layout->setSpacing(8);
        layout->addWidget(new SymbolView(BramloSymbol::sparkles, 12, QFont::DemiBold, BramloTheme::tealInk(), this));
        field_->setObjectName(QStringLiteral("BramloQuickAddField"));
        field_->setAccessibleName(QStringLiteral("Quick add"));
        field_->setPlaceholderText(QStringLiteral("Add a reminder or to-do\u2026"));
        field_->setFont(bramloFont(13));
        field_->setFrame(false);
        field_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
        field_->installEventFilter(this);
        layout->addWidget(field_, 1);
        applyColors();
        connect(&Appearance::shared(), &Appearance::changed, this, [this] { applyColors(); });
    }

    QLineEdit* field() const { return field_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == field_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
            focusRing_.animateTo(event->type() == QEvent::FocusIn ? 1 : 0);
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        painter.fillPath(continuousRoundedRect(box, 10), primaryWash(0.06));
        const double ring = std::clamp(focusRing_.value(), 0.0, 1.0);
        if (ring > 0) {
            QColor color = focusRingColor().resolved();
            color.setAlphaF(static_cast<float>(ring));
            painter.setPen(QPen(color, focusRingWidth));
            painter.drawPath(continuousRoundedBorder(box, 10, focusRingWidth));
        }
    }

private:
    void applyColors() {
        QPalette palette = field_->palette();
        palette.setColor(QPalette::Text, SystemColors::primary().resolved());
        palette.setColor(QPalette::PlaceholderText, SystemColors::secondary().resolved());
        palette.setColor(QPalette::Highlight, BramloTheme::accentFill().resolved());
        palette.setColor(QPalette::HighlightedText, BramloTheme::onAccentFill().resolved());
        field_->setPalette(palette);
        update();
    }

    QLineEdit* field_;
    SpringAnimator focusRing_;
};

namespace {

AppearanceColor chipTint(MenuPanelText::ChipTint tint) {
    switch (tint) {
    case MenuPanelText::ChipTint::tealInk: return BramloTheme::tealInk();
    case MenuPanelText::ChipTint::coral: return BramloTheme::coral();
    case MenuPanelText::ChipTint::secondary: break;
    }
    return SystemColors::secondary();
}

// The footer's wash, kept inside the card's rounded bottom corners.
class FooterBar final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRect card(mapFromParent(QPoint(0, 0)), parentWidget()->size());
        painter.setClipPath(continuousRoundedRect(QRectF(card), GlassSurfaceRadius));
        painter.fillRect(rect(), primaryWash(0.035));
    }

private:
    static constexpr double GlassSurfaceRadius = BramloTheme::Radius::panel;
};

} // namespace

RowClock MenuPanelView::currentClock() {
    return RowClock{[] { return Date::now(); }, ZonedCalendar::current(), ReminderFormat::userLocale()};
}

MenuPanelView::MenuPanelView(AppModel& model, SharedBuddyCharacter character, Personality personality,
                             Callbacks callbacks, RowClock clock, QWidget* parent)
    : GlassSurface(BramloTheme::Radius::panel, std::nullopt, parent), model_(model), character_(std::move(character)),
      personality_(personality), callbacks_(std::move(callbacks)), clock_(std::move(clock)),
      slide_(BramloTheme::Motion::gentle, [this](double progress) {
          if (!sliding_) return;
          const double shift = 16 * (1 - progress);
          auto* layout = sliding_->layout();
          const QMargins m = layout->contentsMargins();
          const int base = slideFromTrailing_ ? 16 : 6;
          layout->setContentsMargins(base + int(std::lround(shift)), m.top(),
                                     std::max(0, base - int(std::lround(shift))), m.bottom());
          if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(sliding_->graphicsEffect()))
              effect->setOpacity(std::clamp(progress, 0.0, 1.0));
      }) {
    setObjectName(QStringLiteral("BramloMenuPanel"));
    setAccessibleName(QStringLiteral("Bramlo"));
    setFixedWidth(panelWidth);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);

    layout_->addWidget(buildHeader());
    layout_->addWidget(buildQuickAdd());

    listsHolder_ = new QWidget(this);
    auto* listsLayout = new QVBoxLayout(listsHolder_);
    listsLayout->setContentsMargins(6, 6, 6, 0);
    lists_ = new MenuLists(
        model_, clock_, [this](const Reminder& reminder) { setEditing(ReminderEditorDraft::editing(reminder)); },
        listsHolder_);
    listsLayout->addWidget(lists_);
    layout_->addWidget(listsHolder_);

    editorHolder_ = new QWidget(this);
    auto* editorLayout = new QVBoxLayout(editorHolder_);
    editorLayout->setContentsMargins(16, 16, 16, 16);
    editorHolder_->hide();
    layout_->addWidget(editorHolder_);

    layout_->addWidget(buildFooter());
    connect(lists_, &MenuLists::rowsRebuilt, this, &MenuPanelView::updateTabOrder);
    // After a click in a row, typing goes where it would before: into quick add.
    connect(lists_, &MenuLists::rowPressed, this, [this] { quickField_->field()->setFocus(Qt::MouseFocusReason); });
    updateTabOrder();

    observations_ = {
        model_.overdue().observe([this] { modelListsChanged(); }),
        model_.upcoming().observe([this] { modelListsChanged(); }),
        model_.todos().observe([this] { modelListsChanged(); }),
        model_.lastError().observe([this] {
            updateError();
            // Its lines count in the panel's height.
            if (callbacks_.onResize) callbacks_.onResize();
        }),
        // The summary and the empty lists' rows say whether the reminders could be read.
        model_.storageState().observe([this] { modelListsChanged(); }),
    };
    connect(&Appearance::shared(), &Appearance::changed, this, qOverload<>(&QWidget::update));
}

MenuPanelView::~MenuPanelView() {
    model_.overdue().unobserve(observations_[0]);
    model_.upcoming().unobserve(observations_[1]);
    model_.todos().unobserve(observations_[2]);
    model_.lastError().unobserve(observations_[3]);
    model_.storageState().unobserve(observations_[4]);
}

QWidget* MenuPanelView::buildHeader() {
    auto* header = new QWidget(this);
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(16, 16, 16, 0);
    layout->setSpacing(12);

    portrait_ = new BuddyCanvas(character_, BuddyPose{}, BuddyStage::portrait(), false, std::nullopt, header);
    portrait_->setFixedSize(40, 50);
    hideFromAccessibility(portrait_);
    layout->addWidget(portrait_);
    updatePortrait();

    auto* texts = new QWidget(header);
    auto* textLayout = new QVBoxLayout(texts);
    textLayout->setContentsMargins(0, 0, 0, 0);
    textLayout->setSpacing(1);
    greeting_ = new PanelText(QString::fromStdString(MenuPanelText::greeting(clock_.now(), clock_.calendar)), 11,
                              QFont::Medium, SystemColors::secondary(), texts);
    summary_ = new SummaryLine(texts);
    summary_->setSummary(model_.summary(), *model_.storageState());
    textLayout->addWidget(greeting_);
    textLayout->addWidget(summary_);
    headerTexts_ = texts;
    readAsOne(texts, QAccessible::StaticText);
    updateHeaderName();
    layout->addWidget(texts, 1);

    IconButton::Style round{QSize(28, 28), IconButton::Shape::circle, 14, 13, QFont::DemiBold, 0.07, 0.12, true};
    plus_ = new IconButton(BramloSymbol::plus, QStringLiteral("New reminder"), round, header);
    connect(plus_, &QAbstractButton::clicked, this, &MenuPanelView::newReminder);
    layout->addWidget(plus_);
    return header;
}

QWidget* MenuPanelView::buildQuickAdd() {
    quickAddBlock_ = new QWidget(this);
    auto* layout = new QVBoxLayout(quickAddBlock_);
    layout->setContentsMargins(16, 14, 16, 0);
    layout->setSpacing(6);
    quickField_ = new PanelQuickAddField(quickAddBlock_);
    layout->addWidget(quickField_);
    connect(quickField_->field(), &QLineEdit::textChanged, this, &MenuPanelView::quickTextChanged);
    connect(quickField_->field(), &QLineEdit::returnPressed, this, &MenuPanelView::submitQuickAdd);

    // The chips wrap onto another line rather than cut the time short; the
    // return mark keeps to the right end of the last line.
    preview_ = new QWidget(quickAddBlock_);
    previewLayout_ = new FlowLayout(6, preview_);
    previewLayout_->setTrailingLast(true);
    returnMark_ = new PanelText(QStringLiteral("\u23CE"), 11, QFont::Normal, SystemColors::secondary(), preview_);
    previewLayout_->addWidget(returnMark_);
    preview_->setMinimumHeight(BramloChip::capsuleHeight);
    preview_->hide();
    layout->addWidget(preview_);
    return quickAddBlock_;
}

QWidget* MenuPanelView::buildFooter() {
    auto* footer = new FooterBar(this);
    auto* layout = new QHBoxLayout(footer);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(4);
    const IconButton::Style style{};
    auto button = [&](BramloSymbol symbol, const char* title, const std::function<void()>& action) {
        auto* b = new IconButton(symbol, QString::fromUtf8(title), style, footer);
        b->setObjectName(QString::fromUtf8(title));
        connect(b, &QAbstractButton::clicked, this, [action] {
            if (action) action();
        });
        footerButtons_.push_back(b);
        return b;
    };
    // The buttons keep to the panel's bottom corners however many lines the
    // note beside them takes: the hand finds them where it found them before.
    layout->addWidget(button(BramloSymbol::gearshape, "Settings", callbacks_.onSettings), 0, Qt::AlignBottom);
    layout->addWidget(button(BramloSymbol::sparkles, "More buddies", callbacks_.onMoreBuddies), 0, Qt::AlignBottom);
    layout->addStretch(1);
    error_ = new PanelText(QString(), 10, QFont::Normal, BramloTheme::coral(), footer);
    // Read whole where it stands, not from a tooltip on hover: the reason
    // for a store that can't keep anything runs to several lines.
    error_->setWrapping(true);
    layout->addWidget(error_, 0);
    layout->addWidget(button(BramloSymbol::power, "Quit", callbacks_.onQuit), 0, Qt::AlignBottom);
    updateError();
    return footer;
}

QSize MenuPanelView::sizeHint() const {
    QSize size = GlassSurface::sizeHint();
    // The footer's note is as tall as its lines at the panel's one width.
    if (layout_->hasHeightForWidth()) size.setHeight(layout_->totalHeightForWidth(panelWidth));
    return size;
}

void MenuPanelView::showEvent(QShowEvent* event) {
    GlassSurface::showEvent(event);
    // Opening the panel is for typing: the keyboard goes to quick add (or the editor's title).
    if (!editor_) quickField_->field()->setFocus(Qt::PopupFocusReason);
}

void MenuPanelView::fitHeight(int maximumHeight) {
    if (isEditing()) return;
    // What the rest of the panel takes, measured with the lists at the height
    // their rows ask for.
    lists_->setHeightLimit(std::nullopt);
    settleLayoutsAbove(lists_);
    const int rest = sizeHint().height() - lists_->maximumHeight();
    lists_->setHeightLimit(maximumHeight - rest);
    settleLayoutsAbove(lists_);
}

// Qt hands a child's new height to the layouts above it one level per turn
// of the event loop; the panel is measured and placed before the next one.
void MenuPanelView::settleLayoutsAbove(QWidget* child) {
    for (QWidget* widget = child->parentWidget(); widget != nullptr; widget = widget->parentWidget()) {
        if (QLayout* layout = widget->layout()) {
            layout->invalidate();
            layout->activate();
        }
        if (widget == this) break;
    }
}

void MenuPanelView::modelListsChanged() {
    lists_->rebuild();
    summary_->setSummary(model_.summary(), *model_.storageState());
    updateHeaderName();
    updatePortrait();
}

void MenuPanelView::updateHeaderName() {
    // What the line is counting towards, not the number it shows mid-count.
    headerTexts_->setAccessibleName(greeting_->text() + QStringLiteral(", ") + summary_->targetText());
}

void MenuPanelView::updateTabOrder() {
    // Quick add, where the panel opens, then "+" beside it, the editor, the
    // rows and the footer; on round to quick add again.
    std::vector<QWidget*> order{quickField_->field(), plus_};
    if (editor_) {
        // Not the date's calendar or the pickers' lists: they are windows of their own.
        for (QWidget* w : editor_->findChildren<QWidget*>())
            if ((w->focusPolicy() & Qt::TabFocus) && w->window() == window()) order.push_back(w);
    }
    for (QWidget* stop : lists_->tabStops()) order.push_back(stop);
    for (IconButton* button : footerButtons_) order.push_back(button);
    for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void MenuPanelView::updatePortrait() {
    if (!character_) return;
    PoseContext context{personality_, BuddyStage::portrait(), false, 1};
    BuddyPose pose = character_->targetPose(BuddyState::idle, 0, context);
    // No smile over lists that are empty only because nothing could be read.
    if (model_.overdue()->empty() && *model_.storageState() != StorageState::unavailable) {
        pose.eyeSmile = 0.25;
        pose.mouthSmile = 0.8;
    }
    portrait_->setPose(pose);
}

void MenuPanelView::updateError() {
    const auto& text = model_.lastError().value();
    error_->setText(text ? QString::fromStdString(*text) : QString());
    error_->setVisible(text.has_value());
}

std::optional<QString> MenuPanelView::errorText() const {
    if (!model_.lastError().value()) return std::nullopt;
    return error_->text();
}

QLineEdit* MenuPanelView::quickAddField() const { return quickField_->field(); }
QString MenuPanelView::greetingText() const { return greeting_->text(); }
QString MenuPanelView::summaryText() const { return summary_->targetText(); }
bool MenuPanelView::isPreviewShown() const { return !preview_->isHidden(); }
std::vector<BramloChip*> MenuPanelView::previewChips() const { return chips_; }

void MenuPanelView::quickTextChanged(const QString& text) {
    updatePreview(text);
    const bool hasText = !text.isEmpty();
    if (hasText != hadQuickText_) {
        hadQuickText_ = hasText;
        if (callbacks_.onResize) callbacks_.onResize();
    }
}

void MenuPanelView::updatePreview(const QString& text) {
    const std::string typed = text.toStdString();
    const bool shows = MenuPanelText::showsPreview(typed);
    const int width = preview_->width();
    const int heightBefore = previewLayout_->heightForWidth(width);
    for (BramloChip* chip : chips_) delete chip;
    chips_.clear();
    previewLayout_->removeWidget(returnMark_);
    if (shows) {
        const auto specs = MenuPanelText::previewChips(model_.preview(typed), clock_.now(), clock_.calendar,
                                                       clock_.locale);
        for (const auto& spec : specs) {
            auto* chip = new BramloChip(QString::fromStdString(spec.text), QString::fromStdString(spec.symbol),
                                        chipTint(spec.tint), preview_);
            previewLayout_->addWidget(chip);
            chips_.push_back(chip);
        }
    }
    previewLayout_->addWidget(returnMark_);
    // A line more or less of chips while the preview shows: the panel refits.
    const bool linesChanged = width > 0 && previewLayout_->heightForWidth(width) != heightBefore;
    if (linesChanged && shows && !preview_->isHidden() && callbacks_.onResize) callbacks_.onResize();
    if (shows != !preview_->isHidden()) {
        preview_->setVisible(shows);
        if (shows) SpringFade::fadeIn(preview_, BramloTheme::Motion::snappy);
    }
}

void MenuPanelView::submitQuickAdd() {
    const auto outcome = model_.quickAdd(quickField_->field()->text().toStdString());
    // Nothing made (blank text, or a reminder that could not be stored): the text stays for another try.
    if (outcome) quickField_->field()->clear();
}

void MenuPanelView::newReminder() { setEditing(ReminderEditorDraft::newReminder(clock_.now() + 3600)); }

void MenuPanelView::setEditing(std::optional<ReminderEditorDraft> draft) {
    if (draft) return openEditor(*draft);
    closeEditor(std::nullopt);
}

// In each direction the keyboard goes to where it ends before what held it
// hides: a widget hidden with the keyboard passes it on to the next in the
// Tab cycle (the footer's Settings), which a screen reader would announce on
// the way.

void MenuPanelView::openEditor(const ReminderEditorDraft& draft) {
    const bool wasEditing = isEditing();
    QPointer<ReminderEditorView> previous = editor_;
    std::optional<Uuid> row;
    if (draft.existing) row = draft.existing->id;
    editor_ = new ReminderEditorView(
        draft, [this](const ReminderEditorDraft& d) { save(d); },
        [this](const ReminderEditorDraft& d) { deleteDraft(d); }, [this, row] { closeEditor(row); }, editorHolder_);
    // "This year", for whether the date shows its year, by the panel's clock.
    editor_->dateField()->setToday([clock = clock_.now] {
        return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(clock().unixSeconds() * 1000))).date();
    });
    editorHolder_->layout()->addWidget(editor_);
    editorHolder_->show();
    editor_->show();
    updateTabOrder();
    editor_->titleField()->setFocus(Qt::OtherFocusReason);
    quickAddBlock_->hide();
    listsHolder_->hide();
    // Later, not now: the old editor's own button may be what replaced it.
    retireLater(previous);
    slideIn(editorHolder_, true);
    if (!wasEditing && callbacks_.onResize) callbacks_.onResize();
}

void MenuPanelView::closeEditor(const std::optional<Uuid>& keyboardTo) {
    const bool wasEditing = isEditing();
    quickAddBlock_->show();
    listsHolder_->show();
    // The row it edited, where the user was; quick add, where the panel began,
    // when there is none or it isn't listed (saved done, or far in the future).
    if (!keyboardTo || !lists_->giveKeyboardTo(*keyboardTo)) quickField_->field()->setFocus(Qt::OtherFocusReason);
    editorHolder_->hide();
    if (editor_) {
        // Later, not now: the editor's own button is what closed it.
        retireLater(editor_);
        editor_ = nullptr;
    }
    slideIn(listsHolder_, false);
    if (wasEditing && callbacks_.onResize) callbacks_.onResize();
}

void MenuPanelView::slideIn(QWidget* widget, bool fromTrailingEdge) {
    if (sliding_ && sliding_ != widget) {
        // Finish the other block's entrance where it was heading.
        sliding_->setGraphicsEffect(nullptr);
        const int base = slideFromTrailing_ ? 16 : 6;
        const QMargins m = sliding_->layout()->contentsMargins();
        sliding_->layout()->setContentsMargins(base, m.top(), base, m.bottom());
    }
    sliding_ = widget;
    slideFromTrailing_ = fromTrailingEdge;
    widget->setGraphicsEffect(new QGraphicsOpacityEffect(widget));
    disconnect(&slide_, &SpringAnimator::settled, this, nullptr);
    connect(&slide_, &SpringAnimator::settled, this, [this] {
        if (sliding_) sliding_->setGraphicsEffect(nullptr);
    });
    slide_.jumpTo(0);
    slide_.animateTo(1);
}

void MenuPanelView::save(const ReminderEditorDraft& draft) {
    const auto action = ReminderEditorRules::saveAction(draft);
    if (std::holds_alternative<ReminderEditorRules::KeepEditing>(action)) return;
    std::optional<Uuid> saved;
    if (const auto* add = std::get_if<ReminderEditorRules::Add>(&action)) {
        if (const auto added = model_.addReminder(add->draft)) saved = added->id;
    }
    if (const auto* update = std::get_if<ReminderEditorRules::Update>(&action)) {
        model_.updateReminder(update->reminder);
        saved = update->reminder.id;
    }
    // Also after a failed save: the footer shows the error.
    closeEditor(saved);
}

void MenuPanelView::deleteDraft(const ReminderEditorDraft& draft) {
    if (draft.existing) model_.deleteReminder(draft.existing->id);
    setEditing(std::nullopt);
}

} // namespace bramlo
