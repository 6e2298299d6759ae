#pragma once

// The window of the menu panel: frameless, translucent, above other windows,
// taking the keyboard while it shows. It is a Qt popup, so a click anywhere
// outside it closes it, whatever the window manager (or none) does with focus.
// Its content (the panel view) is set on every opening and dropped on every
// closing; around it lies a margin for the soft shadow where a compositor can
// show one.

#include "BuddyCore/BuddyGeometry.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

namespace bramlo {

class MenuPanelWindow final : public QWidget {
    Q_OBJECT

public:
    static constexpr double cornerRadius = 26;
    static constexpr int shadowRadius = 14;
    static constexpr int shadowOffsetY = 4;

    MenuPanelWindow();

    // Takes ownership of `content`; the previous content is discarded.
    void setContent(QWidget* content);
    // Discards the content and with it all its transient state.
    void dropContent();
    QWidget* content() const { return content_; }

    // The content's own size once laid out.
    Size contentFittingSize();
    // Where the content stands on screen (the glass card, without the shadow margin).
    Rect contentFrame() const;
    void setContentFrame(const Rect& frame);

signals:
    // The window was hidden: by the controller, or by a click outside it.
    void hidden();
    // The window was shown.
    void shown();

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int margin() const;
    void updateShape();

    QPointer<QWidget> content_;
    QImage shadow_;
    QSize shadowFor_;
};

} // namespace bramlo
