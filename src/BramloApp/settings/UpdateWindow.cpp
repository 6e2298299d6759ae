#include "BramloApp/settings/UpdateWindow.h"

#include "BramloApp/settings/SettingsStyle.h"
#include "BramloApp/settings/UpdateTexts.h"
#include "BramloApp/settings/UpdateView.h"
#include "DesignSystem/RetireLater.h"

#include <QAbstractButton>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace bramlo {

UpdateWindow::UpdateWindow(std::function<void()> onQuit, std::string currentVersion)
    : onQuit_(std::move(onQuit)), currentVersion_(std::move(currentVersion)) {}

UpdateWindow::~UpdateWindow() = default;

void UpdateWindow::show(std::shared_ptr<UpdateModel> model) {
    if (!window_) {
        // A dialog: assistive technology meets it as one, and Escape closes it.
        window_ = std::make_unique<QDialog>(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        window_->setObjectName(QStringLiteral("BramloUpdateWindow"));
        window_->setWindowRole(window_->objectName());
        window_->setWindowTitle(QString::fromUtf8(UpdateTexts::windowTitle));
        window_->setFixedSize(UpdateView::windowWidth, UpdateView::windowHeight);
        auto* layout = new QVBoxLayout(window_.get());
        layout->setContentsMargins(0, 0, 0, 0);
        SettingsStyle::followAppearance(*window_);
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            window_->move(screen->availableGeometry().center() - window_->rect().center());
        }
    }
    // The earlier view may be the sender of the call that brought us here;
    // its model lives on while a download holds it.
    retireLater(view_);
    view_ = new UpdateView(std::move(model), onQuit_, currentVersion_);
    window_->layout()->addWidget(view_);
    view_->show();
    window_->show();
    window_->raise();
    window_->activateWindow();
    // The view gave its button the keyboard before it joined the window; a
    // window shown again keeps the keyboard where the earlier view had it.
    if (QAbstractButton* button = view_->defaultButton()) button->setFocus(Qt::OtherFocusReason);
}

void UpdateWindow::close() {
    if (window_) window_->hide();
}

} // namespace bramlo
