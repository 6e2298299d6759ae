/*
 * Records where a window draws text by rendering it once into a paint device whose engine ignores
 * everything but text items. textsDrawnBy switches off enabled graphics effects on child widgets,
 * renders into the device, and then switches those effects back on. The device's one engine
 * appends into the caller's vector. Each text item is cut to the clip, dropped if empty or fully
 * transparent, and merged with the previous entry when it continues that line in the same pen
 * colour.
 */
#include "TestSupport/DrawnText.h"

#include <QGraphicsEffect>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>
#include <QWidget>

#include <cmath>
#include <cstdlib>

namespace bramlo::testing {
namespace {

bool isLarge(const QFont& font) {
    // Point sizes become pixels at 96 dpi, the device's own resolution. For example, 18 pt is 24
    // px and counts as large, and 14 pt is 18.67 px and counts as large only when bold.
    const double pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
    return pixels >= 24 || (pixels >= 18.66 && font.weight() >= QFont::Bold);
}

// Draws nothing; notes each text item with the painter's transform and clip.
class TextRecordingEngine final : public QPaintEngine {
public:
    explicit TextRecordingEngine(std::vector<DrawnText>& texts) : QPaintEngine(AllFeatures), texts_(texts) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}

    void drawTextItem(const QPointF& origin, const QTextItem& item) override {
        QPainter* painter = this->painter();
        if (!painter) return;
        const QFont font = item.font();
        // The origin is on the baseline, so the box's top is the baseline minus the ascent.
        const QRectF line(origin.x(), origin.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        QRectF shown = painter->deviceTransform().mapRect(line);
        // The clip bounding rect is in the painter's logical coordinates, so it goes through the
        // same transform before the two boxes are intersected.
        if (painter->hasClipping()) shown &= painter->deviceTransform().mapRect(painter->clipBoundingRect());
        if (const QRegion system = systemClip(); !system.isEmpty()) shown &= QRectF(system.boundingRect());
        if (shown.width() < 1 || shown.height() < 1 || painter->opacity() <= 0) return;
        const QRect rect = shown.toAlignedRect();
        const QRgb pen = painter->pen().color().rgba();
        if (!texts_.empty()) {
            // The next piece of the same line in the same colour (a selection
            // is another colour on another ground): same top and height,
            // starting where the last one ended.
            DrawnText& last = texts_.back();
            // QRect::right() is left + width − 1, so a piece that starts right after the last one
            // gives 0 here. For example, if the last right is 49 and the new left is 50, they
            // merge, and up to 2 px of gap or overlap is tolerated.
            if (pen == lastPen_ && last.rect.top() == rect.top() && last.rect.height() == rect.height() &&
                std::abs(rect.left() - last.rect.right() - 1) <= 2 && last.large == isLarge(font)) {
                last.text += item.text();
                last.rect = last.rect.united(rect);
                return;
            }
        }
        texts_.push_back({item.text(), rect, isLarge(font)});
        // This is set only for a new entry, because a merged piece already shares this pen.
        lastPen_ = pen;
    }

private:
    std::vector<DrawnText>& texts_;
    QRgb lastPen_ = 0;
};

class TextRecordingDevice final : public QPaintDevice {
public:
    TextRecordingDevice(QSize size, std::vector<DrawnText>& texts) : size_(size), engine_(texts) {}
    ~TextRecordingDevice() override = default;
    // The engine is mutable so that this const override can hand it out.
    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        // Millimetres at 96 dpi: 25.4 / 96 = 254 / 960, so 960 px comes out as 254 mm.
        case PdmWidthMM: return size_.width() * 254 / 960;
        case PdmHeightMM: return size_.height() * 254 / 960;
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSize size_;
    mutable TextRecordingEngine engine_;
};

} // namespace

std::vector<DrawnText> textsDrawnBy(QWidget* window) {
    std::vector<DrawnText> texts;
    // An effect draws what it holds through a picture of its own, or through a
    // painter of its own placed elsewhere.
    std::vector<QGraphicsEffect*> setAside;
    for (QWidget* widget : window->findChildren<QWidget*>())
        if (QGraphicsEffect* effect = widget->graphicsEffect(); effect && effect->isEnabled()) {
            effect->setEnabled(false);
            setAside.push_back(effect);
        }
    TextRecordingDevice device(window->size(), texts);
    window->render(&device);
    // Effects are restored only after rendering has finished.
    for (QGraphicsEffect* effect : setAside) effect->setEnabled(true);
    return texts;
}

} // namespace bramlo::testing
