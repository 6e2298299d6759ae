#include "BramloApp/settings/SettingsWindowController.h"

#include "BramloApp/settings/SettingsStyle.h"
#include "BramloApp/settings/SettingsTexts.h"
#include "BramloApp/settings/SettingsView.h"
#include "DesignSystem/RetireLater.h"
#include "DesignSystem/DesignSystemAccessibility.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

namespace bramlo {

SettingsWindowController::~SettingsWindowController() = default;

void SettingsWindowController::show(QWidget* content) {
    if (!window_) {
        window_ = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        window_->setObjectName(QStringLiteral("BramloSettingsWindow"));
        window_->setWindowRole(window_->objectName());
        window_->setWindowTitle(QString::fromUtf8(SettingsTexts::windowTitle));
        listAsWindow(window_.get());
        window_->setFixedSize(SettingsView::windowWidth, SettingsView::windowHeight);
        auto* layout = new QVBoxLayout(window_.get());
        layout->setContentsMargins(0, 0, 0, 0);
        SettingsStyle::followAppearance(*window_);
        // The keys that close any ordinary window; a sheet or list open over the
        // window is a window of its own and takes its Escape first.
        for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
            auto* shortcut = new QShortcut(keys, window_.get());
            QObject::connect(shortcut, &QShortcut::activated, window_.get(), &QWidget::close);
        }
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            window_->move(screen->availableGeometry().center() - window_->rect().center());
        }
    }
    // The old content may be the sender of the call that brought us here.
    retireLater(content_);
    content_ = content;
    window_->layout()->addWidget(content);
    content->show();
    window_->show();
    window_->raise();
    window_->activateWindow();
}

} // namespace bramlo
