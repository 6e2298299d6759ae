/*
 * Builds the General settings tab: a scroll area over three form sections and a PermissionsView.
 * Each control writes into AppSettings or LaunchAtLogin when the user acts. Observers registered
 * at the end of the constructor push later changes back into the controls, so they may only be set
 * up once every control exists. A personality change rewrites the sample line and fades it in. The
 * start-at-login switch and approval row are re-read from LaunchAtLogin after each attempt and
 * each notification.
 */
#include "BramloApp/settings/GeneralTab.h"

#include "AppCore/AppSettings.h"
#include "BramloApp/settings/FormSection.h"
#include "BramloApp/settings/PermissionsView.h"
#include "BramloApp/settings/SegmentedPicker.h"
#include "BramloApp/settings/SettingsStyle.h"
#include "BramloApp/settings/SettingsSwitch.h"
#include "BramloApp/settings/SettingsTexts.h"
#include "BuddyCore/VoiceContext.h"
#include "DesignSystem/Appearance.h"
#include "DesignSystem/ScrollToFocus.h"
#include "DesignSystem/BramloFont.h"
#include "DesignSystem/BramloMenuStyle.h"
#include "DesignSystem/BramloPillButton.h"
#include "DesignSystem/BramloTheme.h"
#include "DesignSystem/FocusRing.h"
#include "Online/AppVersion.h"
#include "Platform/linux/LaunchAtLogin.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace bramlo {
namespace {

namespace Texts = SettingsTexts;

// Maps each peek-edge picker segment to its edge: 0 is left, 1 is bottom, 2 is right. The picker's
// segments are built in this order.
constexpr std::array<PeekEdge, 3> edgeOrder{PeekEdge::left, PeekEdge::bottom, PeekEdge::right};

// An edge missing from edgeOrder falls back to index 2, the right segment.
int edgeIndex(PeekEdge edge) {
    for (std::size_t index = 0; index < edgeOrder.size(); ++index) {
        if (edgeOrder[index] == edge) return static_cast<int>(index);
    }
    return 2;
}

// Box index i is read as allCases<AppIconStyle>[i] in both directions, so the box's items must
// stay in that order. A style that is not found shows as entry 0.
int iconIndex(AppIconStyle style) {
    for (std::size_t index = 0; index < allCases<AppIconStyle>.size(); ++index) {
        if (allCases<AppIconStyle>[index] == style) return static_cast<int>(index);
    }
    return 0;
}

// Green while the shortcut works, coral otherwise.
class StatusDot : public QWidget {
public:
    // The accessible name carries the state, because the dot's colour alone reaches no screen
    // reader.
    explicit StatusDot(bool active) : active_(active) {
        setObjectName(QStringLiteral("BramloShortcutStatus"));
        setFixedSize(7, 7);
        setAccessibleName(QString::fromUtf8(active ? Texts::shortcutActive : Texts::shortcutNotActive));
        connect(&Appearance::shared(), &Appearance::changed, this, qOverload<>(&QWidget::update));
    }
    bool isActive() const { return active_; }

protected:
    // Repaints on each Appearance change, so the green follows the scheme.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QColor green = Appearance::shared().isDark() ? QColor(48, 209, 88) : QColor(52, 199, 89);
        painter.setBrush(active_ ? green : BramloTheme::coral().resolved());
        painter.drawEllipse(QRectF(0, 0, 7, 7));
    }

private:
    bool active_;
};

// The list drops under the box at the box's width, in a font and padding of
// its own: the box is as wide as the list needs to show every entry whole.
// Measured when laid out, inside its window: asked earlier, the style sheet
// would settle the box's colours before the window's dark or light ones reach it.
class WholeEntriesComboBox : public QComboBox {
public:
    QSize sizeHint() const override { return widened(QComboBox::sizeHint()); }
    QSize minimumSizeHint() const override { return widened(QComboBox::minimumSizeHint()); }

private:
    // Only the width grows. It becomes at least the list's widest entry plus the list's left and
    // right content margins.
    QSize widened(QSize size) const {
        const QAbstractItemView* list = view();
        const QMargins frame = list->contentsMargins();
        size.setWidth(std::max(size.width(), list->sizeHintForColumn(0) + frame.left() + frame.right()));
        return size;
    }
};

// Holds `content` at the leading edge, with the stretch taking the rest of the width.
QWidget* leadingRow(QWidget* content) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->addWidget(content);
    layout->addStretch(1);
    return row;
}

} // namespace

GeneralTab::GeneralTab(AppSettings& settings, LaunchAtLogin& launchAtLogin, PermissionsModel& permissions,
                       HotKeyStatus hotKeyStatus, std::string hotKeyTrigger, SharedBuddyCharacter character,
                       Callbacks callbacks, QWidget* parent)
    : QScrollArea(parent), settings_(settings), launchAtLogin_(launchAtLogin), character_(std::move(character)),
      callbacks_(std::move(callbacks)) {
    setFrameShape(QFrame::NoFrame);
    // Tab goes to the controls inside, not to the scrolling frame.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport does not fill its background, so the window's background shows through behind
    // the sections.
    viewport()->setAutoFillBackground(false);
    SettingsStyle::useThinScrollBars(*this);
    scrollAreasFollowFocus();

    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(22, 14, 22, 22);
    layout->setSpacing(18);
    layout->addWidget(buildBramloSection());
    layout->addWidget(buildFocusSection());
    layout->addWidget(buildSystemSection(hotKeyStatus, hotKeyTrigger));
    // The permissions view is kept so permissions() can hand it out.
    permissions_ = new PermissionsView(permissions, launchAtLogin);
    layout->addWidget(permissions_);
    layout->addStretch(1);
    setWidget(content);

    // These callbacks dereference the pickers and switches created just above. The build functions
    // must therefore run first, or the callbacks would meet null pointers.
    observations_.observe(settings_.personality(), [this] { showPersonality(); });
    observations_.observe(settings_.peekEdge(),
                          [this] { edgePicker_->setCurrentIndex(edgeIndex(*settings_.peekEdge())); });
    observations_.observe(settings_.appIcon(),
                          [this] { iconPicker_->setCurrentIndex(iconIndex(*settings_.appIcon())); });
    observations_.observe(settings_.focusModeEnabled(), [this] { focusSwitch_->setOn(*settings_.focusModeEnabled()); });
    // Any change LaunchAtLogin reports refreshes both the switch and the approval row.
    observations_.observe(launchAtLogin_.observers(), [this] { showLaunchAtLogin(); });
}

QString GeneralTab::sampleLine(const BuddyCharacter& character, Personality personality) {
    // Builds the sample line that sampleLine's header describes, for the given personality.
    return QString::fromStdString(character.voice().line(VoiceContext::launchSummary(3, 0), personality, 0));
}

QString GeneralTab::versionTitle() {
    return QString::fromUtf8(Texts::versionPrefix) + QString::fromStdString(AppVersion::current());
}

QWidget* GeneralTab::buildBramloSection() {
    auto* section = new FormSection(QString::fromUtf8(Texts::bramloSection));

    // Only playful selects segment 1; every other personality shows as calm, in segment 0.
    personalityPicker_ = new SegmentedPicker(QString::fromUtf8(Texts::personality),
                                             {{QString::fromUtf8(Texts::calm), {}},
                                              {QString::fromUtf8(Texts::playful), {}}},
                                             *settings_.personality() == Personality::playful ? 1 : 0);
    personalityPicker_->setObjectName(QStringLiteral("BramloPersonalityPicker"));
    connect(personalityPicker_, &SegmentedPicker::activated, this,
            [this](int index) { settings_.setPersonality(index == 1 ? Personality::playful : Personality::calm); });
    section->addRow(labeledRow(QString::fromUtf8(Texts::personality), personalityPicker_));

    sample_ = new SettingsLabel({}, SettingsStyle::callout, QFont::Normal, TextTone::secondary);
    sample_->setObjectName(QStringLiteral("BramloPersonalitySample"));
    sample_->setWordWrap(true);
    // The fade is parented to the label, so it is deleted with it. It runs from 0 to 1 over 350
    // ms.
    sampleFade_ = new QVariantAnimation(sample_);
    sampleFade_->setDuration(350);
    sampleFade_->setEasingCurve(QEasingCurve::InOutQuad);
    sampleFade_->setStartValue(0.0);
    sampleFade_->setEndValue(1.0);
    // Connected only now: setting the start value already reports it.
    connect(sampleFade_, &QVariantAnimation::valueChanged, sample_,
            [this](const QVariant& value) { sample_->setOpacity(value.toDouble()); });
    // Without a character the sample stays empty, and showPersonality never fills it.
    if (character_) sample_->setText(sampleLine(*character_, *settings_.personality()));
    section->addRow(sample_);

    edgePicker_ = new SegmentedPicker(QString::fromUtf8(Texts::peekFrom),
                                      {{QString::fromUtf8(Texts::left), {}},
                                       {QString::fromUtf8(Texts::bottom), {}},
                                       {QString::fromUtf8(Texts::right), {}}},
                                      edgeIndex(*settings_.peekEdge()));
    edgePicker_->setObjectName(QStringLiteral("BramloPeekEdgePicker"));
    connect(edgePicker_, &SegmentedPicker::activated, this,
            [this](int index) { settings_.setPeekEdge(edgeOrder[static_cast<std::size_t>(index)]); });
    section->addRow(labeledRow(QString::fromUtf8(Texts::peekFrom), edgePicker_));

    auto* preview = new BramloPillButton(QString::fromUtf8(Texts::previewPeek));
    preview->setObjectName(QStringLiteral("BramloPreviewPeek"));
    connect(preview, &QAbstractButton::clicked, this, [this] {
        if (callbacks_.onPreviewPeek) callbacks_.onPreviewPeek();
    });
    // The preview pill's capsule sits flush with the row's leading edge.
    section->addRow(leadingRow(capsuleOnly(preview)));

    iconPicker_ = new WholeEntriesComboBox;
    iconPicker_->setObjectName(QStringLiteral("BramloAppIconPicker"));
    iconPicker_->setAccessibleName(QString::fromUtf8(Texts::appIcon));
    styleComboPopup(*iconPicker_);
    // A box with a style sheet keeps the colours it had when it was polished,
    // which may be before it joins the window and its palette, and every change
    // of scheme polishes it again with the colours it had: it takes the
    // window's palette itself, after the style sheet has had its turn.
    const auto followScheme = [box = iconPicker_] {
        box->setPalette(SettingsStyle::palette(Appearance::shared().colorScheme()));
    };
    // Applied once now, and again on each scheme change.
    followScheme();
    connect(&Appearance::shared(), &Appearance::changed, iconPicker_, followScheme);
    iconPicker_->setFont(bramloFont(SettingsStyle::body));
    // The style marks a focused box faintly or not at all: it takes the ring every control has.
    drawFocusRingOutside(iconPicker_, [](const QRectF& box) { return roundedRingAround(box, 4); });
    iconPicker_->addItems(
        {QString::fromUtf8(Texts::matchSystem), QString::fromUtf8(Texts::light), QString::fromUtf8(Texts::dark)});
    iconPicker_->setCurrentIndex(iconIndex(*settings_.appIcon()));
    // QComboBox::activated fires only for the user's choice, not for setCurrentIndex. The
    // observer's update therefore does not write back into settings.
    connect(iconPicker_, &QComboBox::activated, this,
            [this](int index) { settings_.setAppIcon(allCases<AppIconStyle>[static_cast<std::size_t>(index)]); });
    section->addRow(labeledRow(QString::fromUtf8(Texts::appIcon), iconPicker_));
    return section;
}

QWidget* GeneralTab::buildFocusSection() {
    auto* section = new FormSection(QString::fromUtf8(Texts::focusSection));
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new SettingsLabel(QString::fromUtf8(Texts::focusMode), SettingsStyle::body));
    auto* detail = new SettingsLabel(QString::fromUtf8(Texts::focusModeDetail), SettingsStyle::caption, QFont::Normal,
                                     TextTone::secondary);
    detail->setWordWrap(true);
    texts->addWidget(detail);
    // The text column takes the stretch, so the detail wraps and the switch stays at the trailing
    // edge.
    layout->addLayout(texts, 1);
    focusSwitch_ = new SettingsSwitch(QString::fromUtf8(Texts::focusMode), *settings_.focusModeEnabled());
    focusSwitch_->setObjectName(QStringLiteral("BramloFocusMode"));
    connect(focusSwitch_, &QAbstractButton::clicked, this, [this](bool on) { settings_.setFocusModeEnabled(on); });
    layout->addWidget(focusSwitch_, 0, Qt::AlignVCenter);
    section->addRow(row);
    return section;
}

QWidget* GeneralTab::buildSystemSection(HotKeyStatus hotKeyStatus, const std::string& hotKeyTrigger) {
    auto* section = new FormSection(QString::fromUtf8(Texts::systemSection));

    loginSwitch_ = new SettingsSwitch(QString::fromUtf8(Texts::startAtLogin), launchAtLogin_.isOn());
    loginSwitch_->setObjectName(QStringLiteral("BramloStartAtLogin"));
    connect(loginSwitch_, &QAbstractButton::clicked, this, [this](bool on) {
        // set may fail. showLaunchAtLogin then reads the real state back instead of trusting the
        // click.
        launchAtLogin_.set(on);
        // A change that failed leaves the status as it was: put the switch back.
        showLaunchAtLogin();
    });
    section->addRow(labeledRow(QString::fromUtf8(Texts::startAtLogin), loginSwitch_));

    // Hidden unless LaunchAtLogin asks for approval. While hidden, FormCard gives it no room and
    // no hairline.
    approvalRow_ = new QWidget;
    approvalRow_->setObjectName(QStringLiteral("BramloLoginApproval"));
    auto* approval = new QHBoxLayout(approvalRow_);
    approval->addWidget(new SettingsLabel(QString::fromUtf8(Texts::loginApproval), SettingsStyle::caption,
                                          QFont::Normal, TextTone::secondary));
    approval->addStretch(1);
    auto* openLogin = new BramloPillButton(QString::fromUtf8(Texts::openLoginItems));
    connect(openLogin, &QAbstractButton::clicked, this, [this] { launchAtLogin_.openSystemSettings(); });
    approval->addWidget(capsuleOnly(openLogin));
    section->addRow(approvalRow_);
    // Called once here so the switch and the approval row show the current status before any
    // notification arrives. It needs both widgets to exist already.
    showLaunchAtLogin();

    // Only the active kind shows the green dot; every other kind shows coral.
    const bool active = hotKeyStatus.kind() == HotKeyStatus::Kind::active;
    auto* shortcut = new QWidget;
    auto* shortcutLayout = new QHBoxLayout(shortcut);
    shortcutLayout->setContentsMargins(0, 0, 0, 0);
    shortcutLayout->setSpacing(6);
    // The desktop may have bound another trigger than the one asked for.
    auto* trigger = new SettingsLabel(QString::fromStdString(hotKeyTrigger), SettingsStyle::body, QFont::DemiBold);
    trigger->setObjectName(QStringLiteral("BramloShortcutTrigger"));
    shortcutLayout->addWidget(trigger);
    shortcutLayout->addWidget(new StatusDot(active), 0, Qt::AlignVCenter);
    section->addRow(labeledRow(QString::fromUtf8(Texts::quickAddShortcut), shortcut));

    // This row exists only for the taken kind; other statuses add no line.
    if (hotKeyStatus.kind() == HotKeyStatus::Kind::taken) {
        auto* taken = new SettingsLabel(QString::fromUtf8(Texts::shortcutTaken), SettingsStyle::caption, QFont::Normal,
                                        TextTone::coral);
        taken->setObjectName(QStringLiteral("BramloShortcutTaken"));
        taken->setWordWrap(true);
        section->addRow(taken);
    }

    auto* check = new BramloPillButton(QString::fromUtf8(Texts::checkForUpdates));
    check->setObjectName(QStringLiteral("BramloCheckUpdates"));
    connect(check, &QAbstractButton::clicked, this, [this] {
        if (callbacks_.onCheckUpdates) callbacks_.onCheckUpdates();
    });
    // versionTitle gives "Version " followed by the running version, as the row's title.
    section->addRow(labeledRow(versionTitle(), capsuleOnly(check)));
    return section;
}

void GeneralTab::showPersonality() {
    // Kept in step first, even when no character can speak the line.
    personalityPicker_->setCurrentIndex(*settings_.personality() == Personality::playful ? 1 : 0);
    if (!character_) return;
    const QString line = sampleLine(*character_, *settings_.personality());
    // An unchanged line neither rewrites the text nor restarts the fade.
    if (line == sample_->text()) return;
    sample_->setText(line);
    // Fades only when motion is allowed and the label is on screen. stop then start replays the
    // fade from 0 even if one is under way.
    if (!Appearance::shared().reduceMotion() && sample_->isVisible()) {
        sampleFade_->stop();
        sampleFade_->start();
    }
}

void GeneralTab::showLaunchAtLogin() {
    loginSwitch_->setOn(launchAtLogin_.isOn());
    // The switch is disabled only when the status is unavailable. The approval row shows only for
    // needsApproval.
    loginSwitch_->setEnabled(launchAtLogin_.status() != LaunchAtLogin::Status::unavailable);
    approvalRow_->setVisible(launchAtLogin_.status() == LaunchAtLogin::Status::needsApproval);
}

} // namespace bramlo
