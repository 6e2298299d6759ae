/*
 * Compares renders for test programs and reports through GoogleTest assertion results.
 * compareImages and differenceMap both premultiply their inputs and measure pixels with
 * channelDifference, the largest single-channel gap. matchesReference and imagesAgree decide
 * through compareImages. On a failure they write the inputs and a difference map through
 * saveRenderOutput, so the message can name their paths. The reference and output folders come
 * from BRAMLO_RENDER_REFERENCE_DIR and BRAMLO_RENDER_OUTPUT_DIR, which the compiling test program
 * defines.
 */
#include "TestSupport/ImageComparison.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdlib>

namespace bramlo::testing {
namespace {

// Premultiplying turns a fully transparent pixel into zero in every channel, so two transparent
// pixels match whatever colours they hide.
QImage premultiplied(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32_Premultiplied); }

int channelDifference(QRgb a, QRgb b) {
    // Example: (10,20,30,255) against (13,20,25,255) gives max(3,0,5,0) = 5. Only a difference
    // above the tolerance counts, so this pixel fails a tolerance of 3 and passes one of 5.
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
                     std::abs(qAlpha(a) - qAlpha(b))});
}

bool isOpaque(const QImage& image) {
    // Converting to ARGB32 first lets any format be read as QRgb words. A format without alpha
    // comes out with 255 everywhere, so it counts as opaque.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) != 255) return false;
        }
    }
    return true;
}

bool updatingReferences() {
    const char* value = std::getenv("BRAMLO_UPDATE_REFERENCES");
    // Only the exact text 1 switches updating on. An unset variable or any other value, such as
    // true, keeps comparing.
    return value && std::string_view(value) == "1";
}

QString referencePath(const QString& name) {
    return QStringLiteral(BRAMLO_RENDER_REFERENCE_DIR) + QLatin1Char('/') + name + QStringLiteral(".png");
}

// References are kept small: an opaque image is stored without its alpha channel.
QImage compactImage(const QImage& image) {
    // RGB888 has no alpha channel, so an image with any pixel below full alpha is kept in its own
    // format.
    return isOpaque(image) ? image.convertToFormat(QImage::Format_RGB888) : image;
}

} // namespace

ImageDifference compareImages(const QImage& actualImage, const QImage& expectedImage, int tolerance) {
    const QImage actual = premultiplied(actualImage);
    const QImage expected = premultiplied(expectedImage);
    ImageDifference result;
    // A size mismatch returns at once with both counts 0. Callers check sameSize before reading
    // differingPixels.
    if (actual.size() != expected.size()) {
        result.sameSize = false;
        return result;
    }
    for (int y = 0; y < actual.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const auto* e = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        for (int x = 0; x < actual.width(); ++x) {
            const int difference = channelDifference(a[x], e[x]);
            result.largestChannelDifference = std::max(result.largestChannelDifference, difference);
            if (difference > tolerance) ++result.differingPixels;
        }
    }
    return result;
}

QImage differenceMap(const QImage& actualImage, const QImage& expectedImage, int tolerance) {
    const QImage actual = premultiplied(actualImage);
    const QImage expected = premultiplied(expectedImage);
    // The map spans the larger width and the larger height of the two images, so a pixel present
    // in only one of them is drawn red.
    const QSize size = actual.size().expandedTo(expected.size());
    QImage map(size, QImage::Format_ARGB32);
    map.fill(Qt::white);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const bool inA = actual.valid(x, y);
            const bool inE = expected.valid(x, y);
            const QRgb e = inE ? qUnpremultiply(expected.pixel(x, y)) : qRgba(0, 0, 0, 0);
            const bool differs = !inA || !inE ||
                                 channelDifference(actual.pixel(x, y), expected.pixel(x, y)) > tolerance;
            // Faded reference for orientation; differing pixels in full red.
            const int fade = 255 - qAlpha(e) * (255 - qGray(e)) / 255 / 4;
            map.setPixel(x, y, differs ? qRgb(255, 0, 0) : qRgb(fade, fade, fade));
        }
    }
    return map;
}

QString renderOutputFolder() {
    const QString folder = QStringLiteral(BRAMLO_RENDER_OUTPUT_DIR);
    QDir().mkpath(folder);
    return folder;
}

QString saveRenderOutput(const QImage& image, const QString& name) {
    const QString path = renderOutputFolder() + QLatin1Char('/') + name + QStringLiteral(".png");
    QDir().mkpath(QFileInfo(path).absolutePath());
    image.save(path);
    return path;
}

::testing::AssertionResult matchesReference(const QImage& actual, const QString& name, int tolerance,
                                            int maxDifferingPixels) {
    const QString reference = referencePath(name);
    // In update mode the old reference is neither loaded nor compared. The result passes unless
    // writing the file fails.
    if (updatingReferences()) {
        if (!compactImage(actual).save(reference, "PNG"))
            return ::testing::AssertionFailure() << "could not write " << reference.toStdString();
        return ::testing::AssertionSuccess() << "reference rewritten: " << reference.toStdString();
    }
    const QImage expected(reference);
    // A missing or unreadable reference fails the check, but the render is still saved so it can
    // be inspected or copied in.
    if (expected.isNull()) {
        const QString saved = saveRenderOutput(actual, name + QStringLiteral("-actual"));
        return ::testing::AssertionFailure()
               << "no reference image " << reference.toStdString() << "; the render is in " << saved.toStdString()
               << " (BRAMLO_UPDATE_REFERENCES=1 writes the references)";
    }
    const ImageDifference difference = compareImages(actual, expected, tolerance);
    // Up to maxDifferingPixels pixels beyond the tolerance still pass. With the defaults, 40
    // pixels may each be off by more than 3.
    if (difference.sameSize && difference.differingPixels <= maxDifferingPixels) {
        return ::testing::AssertionSuccess();
    }
    const QString actualPath = saveRenderOutput(actual, name + QStringLiteral("-actual"));
    const QString diffPath = saveRenderOutput(differenceMap(actual, expected, tolerance),
                                              name + QStringLiteral("-diff"));
    auto failure = ::testing::AssertionFailure() << name.toStdString() << " differs from its reference";
    if (!difference.sameSize) {
        failure << " in size (" << actual.width() << "x" << actual.height() << " against " << expected.width() << "x"
                << expected.height() << ")";
    } else {
        failure << ": " << difference.differingPixels << " pixels beyond " << tolerance << " (at most "
                << maxDifferingPixels << " allowed; largest difference " << difference.largestChannelDifference << ")";
    }
    return failure << "\n  reference: " << reference.toStdString() << "\n  actual:    " << actualPath.toStdString()
                   << "\n  diff:      " << diffPath.toStdString();
}

::testing::AssertionResult imagesAgree(const QImage& a, const QImage& b, const QString& name, int tolerance,
                                       int maxDifferingPixels) {
    // Unlike matchesReference, both images come from the caller and the reference folder is never
    // touched. A failure writes three files named after `name`.
    const ImageDifference difference = compareImages(a, b, tolerance);
    if (difference.sameSize && difference.differingPixels <= maxDifferingPixels) return ::testing::AssertionSuccess();
    const QString aPath = saveRenderOutput(a, name + QStringLiteral("-a"));
    const QString bPath = saveRenderOutput(b, name + QStringLiteral("-b"));
    const QString diffPath = saveRenderOutput(differenceMap(a, b, tolerance), name + QStringLiteral("-diff"));
    return ::testing::AssertionFailure() << name.toStdString() << ": " << difference.differingPixels
                                         << " pixels differ beyond " << tolerance << " (at most " << maxDifferingPixels
                                         << "; largest " << difference.largestChannelDifference << ")\n  "
                                         << aPath.toStdString() << "\n  " << bPath.toStdString() << "\n  "
                                         << diffPath.toStdString();
}

} // namespace bramlo::testing
