#pragma once

// Owns the one settings window: made on the first showing, hidden (not
// destroyed) when closed (also by Escape and Ctrl+W), and shown again where
// the user left it with the fresh content of each opening.

#include <QPointer>
#include <QWidget>

#include <memory>

namespace bramlo {

class SettingsWindowController {
public:
    SettingsWindowController() = default;
    ~SettingsWindowController();
    SettingsWindowController(const SettingsWindowController&) = delete;
    SettingsWindowController& operator=(const SettingsWindowController&) = delete;

    // Makes `content` the window's whole content (the earlier content goes),
    // then brings the window to the front and activates it.
    void show(QWidget* content);

    // Null until the first show.
    QWidget* window() const { return window_.get(); }
    QWidget* content() const { return content_; }

private:
    std::unique_ptr<QWidget> window_;
    QPointer<QWidget> content_;
};

} // namespace bramlo
