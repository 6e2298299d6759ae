#include "Platform/linux/DeferredIcon.h"

#include <QIconEngine>
#include <QPainter>

#include <memory>
#include <optional>
#include <utility>

namespace bramlo {
namespace {

// Shared by an engine and its clones, so the pictures are drawn once.
struct Pictures {
    std::function<QIcon()> draw;
    std::optional<QIcon> icon;

    const QIcon& drawn() {
        if (!icon) {
            icon = draw ? draw() : QIcon();
            draw = nullptr;
        }
        return *icon;
    }
};

class DeferredIconEngine final : public QIconEngine {
public:
    explicit DeferredIconEngine(std::shared_ptr<Pictures> pictures) : pictures_(std::move(pictures)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        drawn().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return drawn().actualSize(size, mode, state);
    }
    // A ratio of 1 asks the drawn icon's own engine for exactly this size;
    // QIcon sets the ratio of what is returned here itself.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return drawn().pixmap(size, 1.0, mode, state);
    }
    // Asked for a denser screen, `size` is in device pixels: the drawn icon is
    // asked for the size the tray means at that ratio, so it picks or draws
    // its picture for the ratio as it would without us in between.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        if (!(scale > 1.0)) return pixmap(size, mode, state);
        return drawn().pixmap((QSizeF(size) / scale).toSize(), scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return drawn().availableSizes(mode, state);
    }
    QString key() const override { return QStringLiteral("bramlo-deferred"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(pictures_); }
    // Null only when the drawing gave nothing, which needs drawing to tell;
    // the tray's pictures are never empty, so this doesn't draw.
    bool isNull() override { return pictures_->icon && pictures_->icon->isNull(); }

private:
    const QIcon& drawn() { return pictures_->drawn(); }

    std::shared_ptr<Pictures> pictures_;
};

} // namespace

QIcon deferredIcon(std::function<QIcon()> draw) {
    auto pictures = std::make_shared<Pictures>();
    pictures->draw = std::move(draw);
    return QIcon(new DeferredIconEngine(std::move(pictures)));
}

} // namespace bramlo
