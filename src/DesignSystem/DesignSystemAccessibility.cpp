#include "DesignSystem/DesignSystemAccessibility.h"

#include "DesignSystem/BramloCheckbox.h"
#include "DesignSystem/BramloChip.h"
#include "DesignSystem/BramloSectionHeader.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace bramlo {
namespace {

// A button that is selected while its box is ticked.
class CheckboxAccessible final : public QAccessibleWidget {
public:
    explicit CheckboxAccessible(BramloCheckbox* box) : QAccessibleWidget(box, QAccessible::Button) {
        addControllingSignal(QStringLiteral("clicked(bool)"));
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        const auto* box = static_cast<const BramloCheckbox*>(widget());
        state.selectable = true;
        state.selected = box->isOn();
        return state;
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& action) override {
        if (action == pressAction() && widget()->isEnabled()) static_cast<BramloCheckbox*>(widget())->click();
    }
};

// The header and the chip are single elements whose names already say everything.
class LabelAccessible final : public QAccessibleWidget {
public:
    LabelAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}
};

QAccessibleInterface* bramloAccessibleFactory(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String(BramloCheckbox::staticMetaObject.className())) {
        return new CheckboxAccessible(static_cast<BramloCheckbox*>(widget));
    }
    if (className == QLatin1String(BramloSectionHeader::staticMetaObject.className())) {
        return new LabelAccessible(widget, QAccessible::Heading);
    }
    if (className == QLatin1String(BramloChip::staticMetaObject.className())) {
        return new LabelAccessible(widget, QAccessible::StaticText);
    }
    return nullptr;
}

} // namespace

void installBramloAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(bramloAccessibleFactory);
        return true;
    }();
    (void)installed;
}

} // namespace bramlo
