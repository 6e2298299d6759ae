#pragma once

// The one update window: made on first use, hidden when closed, and shown
// again where the user left it, each time with the model it is given. Closing
// it never stops a download its model started.

#include "Online/UpdateChecker.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

namespace bramlo {

class UpdateView;

class UpdateWindow final : public UpdatePresenting {
public:
    // `onQuit` ends the program ("Quit Bramlo"); `currentVersion` is the running version.
    explicit UpdateWindow(std::function<void()> onQuit, std::string currentVersion = AppVersion::current());
    ~UpdateWindow() override;
    UpdateWindow(const UpdateWindow&) = delete;
    UpdateWindow& operator=(const UpdateWindow&) = delete;

    void show(std::shared_ptr<UpdateModel> model) override;
    void close() override;

    // Null until the first show.
    QWidget* window() const { return window_.get(); }
    UpdateView* view() const { return view_; }

private:
    std::function<void()> onQuit_;
    std::string currentVersion_;
    std::unique_ptr<QWidget> window_;
    QPointer<UpdateView> view_;
};

} // namespace bramlo
