// The main of desktop test programs: an application object for the event loop
// and D-Bus, then the tests; a failing test's pictures are written out.

#include "FailureEvidence.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new bramlo::testing::FailureEvidenceWriter);
    return RUN_ALL_TESTS();
}
