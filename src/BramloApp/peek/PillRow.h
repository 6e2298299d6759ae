#pragma once

#include "DesignSystem/BramloPillButton.h"

#include <QWidget>

#include <vector>

namespace bramlo {

// A row of pill buttons whose capsules, not their shadow margins, line up
// with the text above and sit `spacing` apart. The row keeps the room below
// the capsules for the prominent button's shadow.
class PillRow : public QWidget {
public:
    explicit PillRow(std::vector<BramloPillButton*> buttons, int spacing = 8, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<BramloPillButton*> buttons_;
    int spacing_;
};

} // namespace bramlo
