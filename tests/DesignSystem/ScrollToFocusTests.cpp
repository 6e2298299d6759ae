// Scroll areas keep the control with the keyboard in sight however the
// keyboard arrives: here from code, as after a rebuild, which Qt's own
// scrolling (for Tab pressed inside an area) never sees; in an area of its
// own and in one inside another.
#include "DesignSystem/ScrollToFocus.h"

#include "TestSupport/RenderTestApp.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <vector>

namespace bramlo {
namespace {

// A column of fields far taller than the area showing it.
std::vector<QLineEdit*> fillWithFields(QScrollArea& area, int count) {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    std::vector<QLineEdit*> fields;
    for (int i = 0; i < count; ++i) {
        fields.push_back(new QLineEdit(column));
        layout->addWidget(fields.back());
    }
    area.setWidget(column);
    area.setWidgetResizable(true);
    return fields;
}

bool showsWhole(const QScrollArea& area, const QWidget* widget) {
    const QRect at(widget->mapTo(area.viewport(), QPoint(0, 0)), widget->size());
    return area.viewport()->rect().contains(at);
}

TEST(ScrollToFocus, AControlGivenTheKeyboardByCodeComesIntoEveryAreaAroundIt) {
    testing::ensureRenderTestApp();
    scrollAreasFollowFocus();
    scrollAreasFollowFocus(); // once is enough, twice does no harm

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* outer = new QScrollArea(&window);
    layout->addWidget(outer);
    const std::vector<QLineEdit*> outerFields = fillWithFields(*outer, 30);
    // A second area inside the first one's content, at its very end.
    auto* inner = new QScrollArea;
    inner->setFixedHeight(80);
    outer->widget()->layout()->addWidget(inner);
    const std::vector<QLineEdit*> innerFields = fillWithFields(*inner, 12);
    window.resize(240, 200);
    window.show();
    window.activateWindow();
    testing::processEventsUntil([&] { return window.isActiveWindow(); });

    struct Case {
        const char* name;
        QWidget* field;
        std::vector<QScrollArea*> areas;
    };
    const Case cases[] = {
        {"the last field of the outer area", outerFields.back(), {outer}},
        {"the first field of the outer area", outerFields.front(), {outer}},
        {"the last field of the inner area", innerFields.back(), {inner, outer}},
        {"the first field of the inner area", innerFields.front(), {inner, outer}},
        {"a middle field of the outer area", outerFields[15], {outer}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.field->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        ASSERT_TRUE(c.field->hasFocus());
        for (const QScrollArea* area : c.areas)
            EXPECT_TRUE(showsWhole(*area, c.field)) << (area == inner ? "inner" : "outer");
    }
}

} // namespace
} // namespace bramlo
