// Retiring a widget: out of sight and out of its layout at once, deleted when
// control is back in the event loop, and never twice when its parent goes first.

#include "DesignSystem/RetireLater.h"

#include "TestSupport/RenderTestApp.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace bramlo {
namespace {

void deleteRetired() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

TEST(RetireLater, TakesTheWidgetOutOfANestedLayoutNowAndDeletesItLater) {
    testing::ensureRenderTestApp();
    QWidget parent;
    auto* outer = new QVBoxLayout(&parent);
    auto* inner = new QHBoxLayout;
    outer->addLayout(inner);
    auto* kept = new QWidget(&parent);
    QPointer<QWidget> retired = new QWidget(&parent);
    inner->addWidget(kept);
    inner->addWidget(retired);
    parent.show();

    retireLater(retired);
    ASSERT_FALSE(retired.isNull()) << "deleted at once";
    EXPECT_FALSE(retired->isVisible());
    EXPECT_EQ(inner->indexOf(retired), -1);
    EXPECT_EQ(inner->count(), 1);
    EXPECT_EQ(inner->itemAt(0)->widget(), kept);

    deleteRetired();
    EXPECT_TRUE(retired.isNull());
    retireLater(nullptr);
}

TEST(RetireLater, AWidgetWhoseParentGoesFirstIsDeletedOnce) {
    testing::ensureRenderTestApp();
    auto parent = std::make_unique<QWidget>();
    QPointer<QWidget> retired = new QWidget(parent.get());
    retireLater(retired);
    parent.reset();
    EXPECT_TRUE(retired.isNull());
    deleteRetired(); // the pending deletion went with the widget
}

} // namespace
} // namespace bramlo
