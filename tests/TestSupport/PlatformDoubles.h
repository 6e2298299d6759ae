#pragma once

// Doubles of the desktop services the app core talks to: the hot key, the tray
// item and the application icon. Each records what it was asked and lets the
// test play the user (a press, a click).

#include "Platform/linux/AppIconSwitching.h"
#include "Platform/linux/HotKeyRegistering.h"
#include "Platform/linux/StatusItemShowing.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace bramlo::testing {

class FakeHotKey : public HotKeyRegistering {
public:
    // What registerKey() will report.
    Status outcome = Status::active();
    int registrations = 0;
    int unregistrations = 0;

    Status registerKey() override {
        ++registrations;
        return status_ = outcome;
    }
    void unregisterKey() override { ++unregistrations; }
    Status status() const override { return status_; }
    void setOnPress(std::function<void()> onPress) override { onPress_ = std::move(onPress); }

    // The user presses the shortcut.
    void press() {
        if (onPress_) onPress_();
    }

private:
    Status status_ = Status::failed(0);
    std::function<void()> onPress_;
};

class FakeStatusItem : public StatusItemShowing {
public:
    struct Counts {
        int overdue;
        int waiting;
        StorageState storage = StorageState::kept;
        bool operator==(const Counts&) const = default;
    };
    std::vector<Counts> updates;
    std::optional<Rect> frame;

    void update(int overdue, int waiting, StorageState storage = StorageState::kept) override {
        updates.push_back({overdue, waiting, storage});
    }
    std::optional<Rect> buttonScreenFrame() const override { return frame; }
    void setOnClick(std::function<void()> onClick) override { onClick_ = std::move(onClick); }

    // The user clicks the item.
    void click() {
        if (onClick_) onClick_();
    }

private:
    std::function<void()> onClick_;
};

class FakeAppIconSwitcher : public AppIconSwitching {
public:
    std::vector<AppIconStyle> applied;
    void apply(AppIconStyle style) override { applied.push_back(style); }
};

} // namespace bramlo::testing
