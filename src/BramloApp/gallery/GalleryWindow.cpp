/*
 * Builds the fixed-size "Bramlo sizes" window. One pose is computed from the character and shared
 * by a row of columns, each a buddy canvas on the portrait stage above its width caption.
 * Stretches on all four sides keep the row centred, and present places the window on the primary
 * screen before showing it.
 */
#include "BramloApp/gallery/GalleryWindow.h"

#include "BramloApp/gallery/GalleryCaption.h"
#include "BuddyRender/BuddyCanvas.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

namespace bramlo {
namespace {

constexpr int spacing = 28;
constexpr int padding = 32;
constexpr int captionGap = 8;

// The portrait stage is 220 wide and 272 high; each canvas keeps its proportion.
int canvasHeight(int size) { return static_cast<int>(std::lround(size * 272.0 / 220.0)); }

QWidget* sizeColumn(const SharedBuddyCharacter& character, const BuddyPose& pose, int size, QWidget* parent) {
    auto* column = new QWidget(parent);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(captionGap);

    auto* canvas = new BuddyCanvas(character, pose, BuddyStage::portrait(), /*showsEffects=*/true, std::nullopt,
                                   column);
    canvas->setObjectName(QStringLiteral("BramloGalleryCanvas%1").arg(size));
    // Width 320 gives a height of round(320 × 272 / 220) = 396, 128 gives 158 and 48 gives 59.
    canvas->setFixedSize(size, canvasHeight(size));
    layout->addWidget(canvas, 0, Qt::AlignHCenter);

    QLabel* caption = makeGalleryCaption(size, column);
    layout->addWidget(caption, 0, Qt::AlignHCenter);
    return column;
}

} // namespace

BuddyPose GalleryWindow::pose(const BuddyCharacter& character) {
    PoseContext context;
    context.personality = Personality::playful;
    context.stage = BuddyStage::portrait();
    context.reduceMotion = false;
    context.seed = 1;
    return character.targetPose(BuddyState::idle, 0, context);
}

GalleryWindow::GalleryWindow(SharedBuddyCharacter character, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("BramloGalleryWindow"));
    setWindowRole(objectName());
    setWindowTitle(QStringLiteral("Bramlo sizes"));
    // The row fits: 48 + 128 + 320 wide, plus two 28 spacings and two 32 paddings, makes 616 of
    // the 640.
    setFixedSize(width, height);

    // The pose is computed once so every column draws the same moment; a null character gets a
    // default pose.
    const BuddyPose shown = character ? pose(*character) : BuddyPose{};
    auto* row = new QHBoxLayout;
    row->setContentsMargins(padding, padding, padding, padding);
    row->setSpacing(spacing);
    // Bottom alignment lines up the captions under canvases of different heights.
    for (int size : sizes) row->addWidget(sizeColumn(character, shown, size, this), 0, Qt::AlignBottom);

    // The row keeps its own size, centred in the window.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addStretch();
    auto* centred = new QHBoxLayout;
    centred->addStretch();
    centred->addLayout(row);
    centred->addStretch();
    outer->addLayout(centred);
    outer->addStretch();
}

void GalleryWindow::present() {
    // With no primary screen, the window is shown wherever it already is.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
    raise();
    activateWindow();
}

} // namespace bramlo
