#pragma once

// The "Permissions & privacy" section of the General tab: one row per
// capability with its reason, a badge of its live state and the button that
// moves it forward, then what the program never asks for. The states are read
// again whenever the section is shown and whenever the program becomes active,
// so a change made in the desktop's settings shows when the user comes back.

#include "BramloApp/settings/FormSection.h"
#include "BramloApp/settings/PermissionGuide.h"
#include "BramloApp/settings/SettingsObservations.h"

#include <vector>

class QAbstractButton;

namespace bramlo {

class LaunchAtLogin;
class SettingsLabel;

// One capability's row; its object name is "BramloPermission-<kind>".
class PermissionRow : public QWidget {
public:
    explicit PermissionRow(const PermissionGuide::Item& item, QWidget* parent = nullptr);

    // Shows the state; the button stays the same widget, so a state that
    // changes while its button is being pressed is safe.
    void setState(PermissionRowState state);

    QString badgeText() const;
    bool badgeOk() const { return ok_; }
    // Null while the row has no button.
    QAbstractButton* button() const;

private:
    const PermissionGuide::Item& item_;
    SettingsLabel* badge_;
    QAbstractButton* button_;
    QWidget* buttonHolder_;
    std::function<void()> action_;
    bool ok_ = false;
};

class PermissionsView : public FormSection {
public:
    PermissionsView(PermissionsModel& model, LaunchAtLogin& launchAtLogin, QWidget* parent = nullptr);

    // Reads the states again (on showing and on the program's activation).
    void refresh();
    const std::vector<PermissionRow*>& rows() const { return rows_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showStates();

    PermissionsModel& model_;
    std::vector<PermissionRow*> rows_;
    SettingsObservations observations_;
};

} // namespace bramlo
