#pragma once

// The update window's content, following one UpdateModel through its phases:
// the offer with its notes and three buttons, the download's progress, the
// finished download, and the answers of a failed or empty check. Every part
// exists once and is shown or hidden by phase, so a button whose press moves
// the phase is never destroyed under its own click.

#include "Online/UpdateModel.h"

#include <QWidget>

#include <memory>
#include <string>

class QAbstractButton;
class QProgressBar;
class QVBoxLayout;

namespace bramlo {

class SettingsLabel;

class UpdateView : public QWidget {
public:
    static constexpr int windowWidth = 460;
    static constexpr int windowHeight = 380;

    // `onQuit` ends the program ("Quit Bramlo").
    UpdateView(std::shared_ptr<UpdateModel> model, std::function<void()> onQuit, std::string currentVersion,
               QWidget* parent = nullptr);
    ~UpdateView() override;

    const std::shared_ptr<UpdateModel>& model() const { return model_; }

    QString title() const;
    QString subtitle() const;
    bool showsNotes() const;
    bool showsProgress() const;
    bool showsReadyText() const;
    // The buttons shown now, in order from leading to trailing.
    std::vector<QAbstractButton*> visibleButtons() const;
    // What Return presses now, or null.
    QAbstractButton* defaultButton() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showPhase();
    void fillNotes(const UpdateFeed& feed);

    std::shared_ptr<UpdateModel> model_;
    std::function<void()> onQuit_;
    std::string currentVersion_;
    ChangeObservers::Id observation_;

    SettingsLabel* title_;
    SettingsLabel* subtitle_;
    QWidget* notesBox_;
    QVBoxLayout* notes_;
    QWidget* notesScroll_ = nullptr;
    QWidget* progress_;
    SettingsLabel* readyText_;
    QAbstractButton* skip_;
    QAbstractButton* later_;
    QAbstractButton* download_;
    QAbstractButton* quit_;
    QAbstractButton* ok_;
};

} // namespace bramlo
