#include "DesignSystem/DesignSystemAccessibility.h"

#include "DesignSystem/BramloCheckbox.h"
#include "DesignSystem/BramloChip.h"
#include "DesignSystem/BramloSectionHeader.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace bramlo {
namespace {

// A check box, checked while it is ticked.
class CheckboxAccessible final : public QAccessibleWidget {
public:
    explicit CheckboxAccessible(BramloCheckbox* box) : QAccessibleWidget(box, QAccessible::CheckBox) {
        addControllingSignal(QStringLiteral("clicked(bool)"));
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        const auto* box = static_cast<const BramloCheckbox*>(widget());
        state.checkable = true;
        state.checked = box->isOn();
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

const char* const listedWindowProperty = "bramloListedWindow";
const char* const hiddenProperty = "bramloAccessibleHidden";
const char* const oneElementRoleProperty = "bramloOneElementRole";

bool isHidden(const QObject* object) { return object && object->property(hiddenProperty).toBool(); }

const char* const filtersProperty = "bramloFiltersChildren";

bool hasHiddenChild(const QWidget* widget) { return widget->property(filtersProperty).toBool(); }

// A plain container, which Qt would present as a generic widget: only those
// may leave children out without losing what a special widget says.
bool isPlainContainer(const QWidget* widget) {
    const QMetaObject* meta = widget->metaObject();
    return meta == &QWidget::staticMetaObject || meta->superClass() == &QWidget::staticMetaObject;
}

// A container that leaves its decorative children out of the tree.
class FilteringAccessible final : public QAccessibleWidget {
public:
    explicit FilteringAccessible(QWidget* widget) : QAccessibleWidget(widget) {}
    int childCount() const override { return int(shown().size()); }
    QAccessibleInterface* child(int index) const override {
        const auto all = shown();
        return index >= 0 && index < int(all.size()) ? all[std::size_t(index)] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto all = shown();
        const auto at = std::find(all.begin(), all.end(), child);
        return at == all.end() ? -1 : int(at - all.begin());
    }

private:
    std::vector<QAccessibleInterface*> shown() const {
        std::vector<QAccessibleInterface*> all;
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
            QAccessibleInterface* child = QAccessibleWidget::child(i);
            if (child && !isHidden(child->object())) all.push_back(child);
        }
        return all;
    }
};

// Several texts read as one element: the name says it all, no children.
class OneElementAccessible final : public QAccessibleWidget {
public:
    OneElementAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
};

bool isListedWindow(const QObject* object) { return object && object->property(listedWindowProperty).toBool(); }

const char* const opensMenuProperty = "bramloOpensMenu";

// The widget a multi-line field draws its text on. Qt makes it the field's
// focus proxy, so it would report the field's keyboard as its own.
bool isTextViewport(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    return parent && widget->objectName() == QLatin1String("qt_scrollarea_viewport") &&
           (qobject_cast<const QPlainTextEdit*>(parent) || qobject_cast<const QTextEdit*>(parent));
}

// The surface the field draws its text on: the field has the keyboard, not it.
class TextViewportAccessible final : public QAccessibleWidget {
public:
    explicit TextViewportAccessible(QWidget* viewport) : QAccessibleWidget(viewport) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.focused = false;
        state.focusable = false;
        return state;
    }
};

// The application's windows as assistive technology sees them: Qt leaves out
// every pop-up, which would hide the menu panel and the open menus (the
// snooze menu, the due-date menu); the pickers' lists stay left out, as Qt has them.
class ApplicationAccessible final : public QAccessibleApplication {
public:
    int childCount() const override { return int(windows().size()); }
    QAccessibleInterface* child(int index) const override {
        const QObjectList all = windows();
        if (index < 0 || index >= all.size()) return nullptr;
        return QAccessible::queryAccessibleInterface(all.at(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child ? int(windows().indexOf(child->object())) : -1;
    }

private:
    static QObjectList windows() {
        QObjectList list;
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            if (window->type() == Qt::Desktop) continue;
            QAccessibleInterface* root = window->accessibleRoot();
            if (!root || !root->object()) continue;
            const bool openMenu = qobject_cast<QMenu*>(root->object()) && window->isVisible();
            if (window->type() == Qt::Popup && !isListedWindow(root->object()) && !openMenu) continue;
            list.append(root->object());
        }
        return list;
    }
};

// A picker is named by its label, as everywhere else, and its choice is its value.
// (Qt on Linux names it by the choice and leaves the label to a relation, which
// screen readers and tests then have to find.)
class ComboBoxAccessible final : public QAccessibleWidget {
public:
    explicit ComboBoxAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {
        addControllingSignal(QStringLiteral("currentIndexChanged(int)"));
    }

    QString text(QAccessible::Text t) const override {
        const auto* box = static_cast<const QComboBox*>(widget());
        if (t == QAccessible::Name && !box->accessibleName().isEmpty()) return box->accessibleName();
        if (t == QAccessible::Name || t == QAccessible::Value) return box->currentText();
        return QAccessibleWidget::text(t);
    }
    // Its list, as Qt's own combo box has it: where a screen reader finds the choices and the chosen one.
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(static_cast<QComboBox*>(widget())->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == static_cast<QComboBox*>(widget())->view() ? 0 : -1;
    }
    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& action) override {
        auto* box = static_cast<QComboBox*>(widget());
        if ((action == showMenuAction() || action == pressAction()) && box->isEnabled()) box->showPopup();
    }
};

QAccessibleInterface* bramloAccessibleFactory(const QString& className, QObject* object) {
    if (object == qApp && className == QLatin1String(qApp->metaObject()->className())) return new ApplicationAccessible;
    if (!object || !object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (widget->isWindow() && isListedWindow(widget)) return new QAccessibleWidget(widget, QAccessible::Window);
    if (className == QLatin1String("QComboBox")) return new ComboBoxAccessible(static_cast<QComboBox*>(widget));
    if (const QVariant role = widget->property(oneElementRoleProperty); role.isValid())
        return new OneElementAccessible(widget, QAccessible::Role(role.toInt()));
    if (isTextViewport(widget)) return new TextViewportAccessible(widget);
    if (isPlainContainer(widget) && hasHiddenChild(widget)) return new FilteringAccessible(widget);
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
        // Qt may have made the application's interface already: drop it so that ours takes its place.
        if (qApp) {
            QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
            if (app && !dynamic_cast<ApplicationAccessible*>(app))
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(app));
        }
        return true;
    }();
    (void)installed;
}

void hideFromAccessibility(QWidget* widget, bool hidden) {
    installBramloAccessibility();
    widget->setProperty(hiddenProperty, hidden);
    if (QWidget* parent = widget->parentWidget()) parent->setProperty(filtersProperty, true);
}

void readAsOne(QWidget* widget, QAccessible::Role role) {
    installBramloAccessibility();
    widget->setProperty(oneElementRoleProperty, int(role));
}

void setOpensMenu(QWidget* button) { button->setProperty(opensMenuProperty, true); }

bool opensMenu(const QWidget* button) { return button && button->property(opensMenuProperty).toBool(); }

void listAsWindow(QWidget* window) {
    installBramloAccessibility();
    window->setProperty(listedWindowProperty, true);
}

} // namespace bramlo
