#pragma once

#include <QString>
#include <QStringList>

namespace artgen {

// Writes every generated image under root:
//   Buddies/       every offered buddy's images, the program's own resources
//   Icons/         AppIcon-Light.png and AppIcon-Dark.png
// Returns the files it could not write (empty on success).
QStringList writeArtworkSet(const QString& root);

} // namespace artgen
