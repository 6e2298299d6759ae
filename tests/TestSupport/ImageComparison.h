#pragma once

// Comparing a render with its committed reference image.
//
// Two images match when they have the same size and at most
// `maxDifferingPixels` pixels differ by more than `tolerance` (0 to 255) in any
// channel. On a mismatch the actual image and a difference map (differing
// pixels in red over a faded copy of the reference) are saved next to the
// build's test output and their paths are printed.
//
// Regenerating the references: run the render tests with the environment
// variable BRAMLO_UPDATE_REFERENCES=1, e.g.
//   BRAMLO_UPDATE_REFERENCES=1 ctest --test-dir build/render -L render
// Every reference comparison then writes the actual image over its reference
// in the test's reference folder and passes. Look at the new images before
// committing them.
//
// Each test program compiles ImageComparison.cpp itself and defines
// BRAMLO_RENDER_REFERENCE_DIR (its reference folder) and BRAMLO_RENDER_OUTPUT_DIR
// (where failures and renders to look at go).

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

namespace bramlo::testing {

struct ImageDifference {
    bool sameSize = true;
    int differingPixels = 0;
    int largestChannelDifference = 0;
};

// Both images are compared as premultiplied ARGB.
ImageDifference compareImages(const QImage& actual, const QImage& expected, int tolerance);

// Red where the images differ beyond the tolerance, over a faded `expected`.
QImage differenceMap(const QImage& actual, const QImage& expected, int tolerance);

// The folder of this build's test output, made on first use.
QString renderOutputFolder();
// Saves the image as <output folder>/<name>.png and returns the path.
QString saveRenderOutput(const QImage& image, const QString& name);

// Checks `actual` against reference/<name>.png within the tolerance, with the
// behaviour described above.
::testing::AssertionResult matchesReference(const QImage& actual, const QString& name, int tolerance = 3,
                                            int maxDifferingPixels = 40);

// Checks two renders of the same thing against each other; on a mismatch both
// and their difference map are saved under <name>-a, -b and -diff.
::testing::AssertionResult imagesAgree(const QImage& a, const QImage& b, const QString& name, int tolerance,
                                       int maxDifferingPixels);

} // namespace bramlo::testing
