/*
 * Assembles the settings window: a tab bar over a stack of the General, Buddies and About pages.
 * The pages are added in the same order as the tab bar's items, so a Tab value, a segment index
 * and a page index are the same number. Picker activation and the window's tab shortcuts both end
 * in setTab, which moves the bar and the page together. Observations on the settings keep the
 * Buddies page's selection and personality current, and they end when the view is destroyed.
 */
#include "BramloApp/settings/SettingsView.h"

#include "AppCore/AppSettings.h"
#include "BramloApp/settings/AboutTab.h"
#include "BramloApp/settings/GeneralTab.h"
#include "BramloApp/settings/MoreBuddiesView.h"
#include "BramloApp/settings/SegmentedPicker.h"
#include "BramloApp/settings/SettingsTexts.h"

#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace bramlo {

SettingsView::SettingsView(AppSettings& settings, LaunchAtLogin& launchAtLogin, PermissionsModel& permissions,
                           HotKeyStatus hotKeyStatus, std::string hotKeyTrigger, SharedBuddyCharacter character,
                           std::vector<SharedBuddyCharacter> buddies, Callbacks callbacks, Tab tab,
                           CustomBuddyRequest::Mail requestMail, QWidget* parent)
    : QWidget(parent), settings_(settings), buddies_(std::move(buddies)), tab_(tab),
      tabBar_(new SegmentedPicker(QStringLiteral("Settings"),
                                  {{QString::fromUtf8(SettingsTexts::generalTab), BramloSymbol::gearshape},
                                   {QString::fromUtf8(SettingsTexts::buddiesTab), BramloSymbol::sparkles},
                                   {QString::fromUtf8(SettingsTexts::aboutTab), BramloSymbol::infoCircle}},
                                  static_cast<int>(tab))),
      pages_(new QStackedWidget) {
    setFixedSize(windowWidth, windowHeight);
    tabBar_->setObjectName(QStringLiteral("BramloSettingsTabs"));
    tabBar_->setKind(SegmentedPicker::Kind::tabs);

    general_ = new GeneralTab(settings, launchAtLogin, permissions, hotKeyStatus, std::move(hotKeyTrigger), character,
                              {callbacks.onCheckUpdates, callbacks.onPreviewPeek});
    // The stored buddy goes through the same fallback used on later changes, so a stored ID
    // missing from the list never reaches the page.
    buddiesTab_ = new MoreBuddiesView(selectedBuddyID(*settings.selectedBuddyID(), buddies_), buddies_,
                                      *settings.personality(), callbacks.onSelectBuddy, std::move(requestMail));
    about_ = new AboutTab(character);
    pages_->addWidget(general_);
    pages_->addWidget(buddiesTab_);
    pages_->addWidget(about_);
    pages_->setCurrentIndex(static_cast<int>(tab));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 12, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(tabBar_, 0, Qt::AlignHCenter);
    layout->addWidget(pages_, 1);

    // setTab only calls setCurrentIndex, which moves the choice without emitting activated, so
    // this connection cannot loop back into itself.
    connect(tabBar_, &SegmentedPicker::activated, this, [this](int index) { setTab(static_cast<Tab>(index)); });
    // The keys that switch the tabs of any tabbed window, wherever the keyboard is in it.
    // Qt matches a Shift+Tab pressed on the keyboard, which arrives as Backtab,
    // against Shift+Tab: a shortcut of Shift+Backtab it never fires.
    const std::pair<QKeySequence, int> steps[] = {{QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
                                                  {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1},
                                                  {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
                                                  {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1}};
    for (const auto& [keys, step] : steps) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, [this, step = step] { stepTab(step); });
    }
    observations_.observe(settings_.selectedBuddyID(), [this] { showSelectedBuddy(); });
    observations_.observe(settings_.personality(), [this] { buddiesTab_->setPersonality(*settings_.personality()); });
}

void SettingsView::setTab(Tab tab) {
    tab_ = tab;
    tabBar_->setCurrentIndex(static_cast<int>(tab));
    pages_->setCurrentIndex(static_cast<int>(tab));
}

void SettingsView::stepTab(int step) {
    const int count = tabBar_->count();
    // Adding count keeps the sum non-negative for a step of -1. From the first of 3 tabs, (0 − 1 +
    // 3) % 3 = 2 wraps to the last.
    const int index = (tabBar_->currentIndex() + step + count) % count;
    // The keyboard goes to the tab bar first: a control on the page that goes
    // would otherwise hand it to some control of the next page on the way.
    tabBar_->setFocus(Qt::ShortcutFocusReason);
    // Uses choose, the same path as a click on the segment, rather than calling setTab directly.
    tabBar_->choose(index);
}

// Keeps the stored ID when some buddy has it and otherwise falls back to the first buddy: a stored
// "x" with buddies "a" and "b" gives "a". With no buddies, the stored ID comes back unchanged.
std::string SettingsView::selectedBuddyID(const std::string& stored, const std::vector<SharedBuddyCharacter>& buddies) {
    for (const auto& buddy : buddies) {
        if (buddy->id() == stored) return stored;
    }
    return buddies.empty() ? stored : buddies.front()->id();
}

// Runs on every change of the selected buddy ID, so a stored ID that is not in the list shows as
// the first buddy.
void SettingsView::showSelectedBuddy() {
    buddiesTab_->setSelectedID(selectedBuddyID(*settings_.selectedBuddyID(), buddies_));
}

} // namespace bramlo
