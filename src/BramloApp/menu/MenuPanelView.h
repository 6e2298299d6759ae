#pragma once

// The content of the menu panel: a glass card 352 px wide with the header
// (the buddy's portrait, a greeting, what waits, the new-reminder button), the
// quick-add field with its live preview, the Reminders and Todos lists and the
// footer (Settings, More buddies, the last error, Quit). While a reminder is
// created or edited, the inline editor takes the place of quick add and the
// lists. The view hands every change to the model and keeps only its own
// transient state, which goes with it when the panel closes.

#include "AppCore/AppModel.h"
#include "BramloApp/menu/HeightFitting.h"
#include "BramloApp/menu/MenuRows.h"
#include "BramloApp/menu/ReminderEditorDraft.h"
#include "BramloApp/menu/ReminderEditorView.h"
#include "BuddyCore/BuddyCharacter.h"
#include "DesignSystem/GlassSurface.h"
#include "DesignSystem/SpringAnimator.h"

#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

class QLineEdit;
class QVBoxLayout;

namespace bramlo {

class BramloChip;
class BuddyCanvas;
class IconButton;
class MenuLists;
class PanelText;
class FlowLayout;
class PanelQuickAddField;
class SummaryLine;

class MenuPanelView final : public GlassSurface, public HeightFitting {
    Q_OBJECT

public:
    static constexpr int panelWidth = 352;

    struct Callbacks {
        std::function<void()> onSettings;
        std::function<void()> onMoreBuddies;
        std::function<void()> onQuit;
        // The content's height may have changed: the owner refits the window.
        std::function<void()> onResize;
    };

    // The current date, the system's zone and the user's locale.
    static RowClock currentClock();

    MenuPanelView(AppModel& model, SharedBuddyCharacter character, Personality personality, Callbacks callbacks,
                  RowClock clock = currentClock(), QWidget* parent = nullptr);
    ~MenuPanelView() override;

    // The editor on a draft, or the lists again for none; the new content slides in on the gentle spring.
    void setEditing(std::optional<ReminderEditorDraft> draft);
    bool isEditing() const { return editor_ != nullptr; }
    ReminderEditorView* editor() const { return editor_; }
    // Return in the quick-add field.
    void submitQuickAdd();
    // The editor's answers.
    void save(const ReminderEditorDraft& draft);
    void deleteDraft(const ReminderEditorDraft& draft);
    // What the "+" button does.
    void newReminder();
    // The lists give up what the panel has beyond `maximumHeight`. The
    // editor can't: while it shows, nothing changes.
    void fitHeight(int maximumHeight) override;
    QSize sizeHint() const override;

    QLineEdit* quickAddField() const;
    QString greetingText() const;
    // The summary the line is counting towards.
    QString summaryText() const;
    bool isPreviewShown() const;
    std::vector<BramloChip*> previewChips() const;
    MenuLists* lists() const { return lists_; }
    BuddyCanvas* portrait() const { return portrait_; }
    IconButton* newReminderButton() const { return plus_; }
    // The header's greeting and summary read as one element.
    QWidget* headerTexts() const { return headerTexts_; }
    // The footer's error line, when the model has one.
    std::optional<QString> errorText() const;
    std::vector<IconButton*> footerButtons() const { return footerButtons_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildQuickAdd();
    QWidget* buildFooter();
    void modelListsChanged();
    void settleLayoutsAbove(QWidget* child);
    void updateHeaderName();
    void openEditor(const ReminderEditorDraft& draft);
    // Back to the lists, the keyboard on the reminder's row if it shows, else on quick add.
    void closeEditor(const std::optional<Uuid>& keyboardTo);
    void updateTabOrder();
    void updatePortrait();
    void updateError();
    void quickTextChanged(const QString& text);
    void updatePreview(const QString& text);
    void slideIn(QWidget* widget, bool fromTrailingEdge);

    AppModel& model_;
    SharedBuddyCharacter character_;
    Personality personality_;
    Callbacks callbacks_;
    RowClock clock_;
    std::vector<ChangeObservers::Id> observations_;

    QVBoxLayout* layout_ = nullptr;
    BuddyCanvas* portrait_ = nullptr;
    PanelText* greeting_ = nullptr;
    SummaryLine* summary_ = nullptr;
    QWidget* headerTexts_ = nullptr;
    IconButton* plus_ = nullptr;
    QWidget* quickAddBlock_ = nullptr;
    PanelQuickAddField* quickField_ = nullptr;
    QWidget* preview_ = nullptr;
    FlowLayout* previewLayout_ = nullptr;
    QWidget* returnMark_ = nullptr;
    std::vector<BramloChip*> chips_;
    QWidget* listsHolder_ = nullptr;
    MenuLists* lists_ = nullptr;
    QWidget* editorHolder_ = nullptr;
    QPointer<ReminderEditorView> editor_;
    PanelText* error_ = nullptr;
    std::vector<IconButton*> footerButtons_;
    bool hadQuickText_ = false;
    SpringAnimator slide_;
    QPointer<QWidget> sliding_;
    bool slideFromTrailing_ = false;
};

} // namespace bramlo
