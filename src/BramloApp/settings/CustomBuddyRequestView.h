#pragma once

// The sheet in which the user describes a buddy of their own; "Send request"
// opens a mail draft with the description and closes the sheet. It always
// starts empty. Escape cancels; Return sends when sending is possible (in the
// details editor Return starts a new line).

#include "Online/UrlOpener.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QAbstractButton;

namespace bramlo {

class CustomBuddyRequestView : public QDialog {
public:
    static constexpr int sheetWidth = 400;

    // `opener` receives the mail draft's link.
    CustomBuddyRequestView(UrlOpener opener, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return name_; }
    QPlainTextEdit* detailsEditor() const { return details_; }
    QAbstractButton* sendButton() const { return send_; }
    QAbstractButton* cancelButton() const { return cancel_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void send();
    void updateSendButton();

    UrlOpener opener_;
    QLineEdit* name_;
    QPlainTextEdit* details_;
    QAbstractButton* cancel_;
    QAbstractButton* send_;
};

} // namespace bramlo
