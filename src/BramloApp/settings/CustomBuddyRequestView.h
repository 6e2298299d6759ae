#pragma once

// The sheet in which the user describes a buddy of their own; "Send request"
// opens a mail draft with the description and closes the sheet once a mail
// program has it. When none takes it, or the build has no address for
// requests, the sheet stays with what was typed and a line says why. It
// always starts empty. Escape cancels; Return sends when sending is possible
// (in the details editor Return starts a new line).

#include "BramloApp/settings/CustomBuddyRequest.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QAbstractButton;
class QLabel;

namespace bramlo {

class CustomBuddyRequestView : public QDialog {
public:
    static constexpr int sheetWidth = 400;

    // `mail` says where the draft goes and receives its link.
    explicit CustomBuddyRequestView(CustomBuddyRequest::Mail mail, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return name_; }
    QPlainTextEdit* detailsEditor() const { return details_; }
    QAbstractButton* sendButton() const { return send_; }
    QAbstractButton* cancelButton() const { return cancel_; }
    // Why the last "Send request" led nowhere; hidden until one did.
    QLabel* problemLine() const { return problem_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void send();
    void answered(CustomBuddyRequest::Outcome outcome);
    void updateSendButton();
    void fitHeight();

    CustomBuddyRequest::Mail mail_;
    // Between "Send request" and the opener's answer, when another press would make a second draft.
    bool sending_ = false;
    QLineEdit* name_;
    QPlainTextEdit* details_;
    QAbstractButton* cancel_;
    QAbstractButton* send_;
    QLabel* problem_;
};

} // namespace bramlo
