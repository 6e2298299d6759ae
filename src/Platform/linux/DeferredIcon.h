#pragma once

#include <QIcon>

#include <functional>

namespace bramlo {

// An icon whose pictures are drawn the first time anyone looks at them: its
// sizes, a pixmap or a paint. Until then it costs nothing, so a tray icon can
// be handed over and registered before its pictures exist; a tray host reads
// them afterwards. Once drawn, every answer is the drawn icon's. Main thread only.
QIcon deferredIcon(std::function<QIcon()> draw);

} // namespace bramlo
