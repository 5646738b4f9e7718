// The pictures of the shell windows and the application icon.
#pragma once

#include <QImage>

namespace artgen {

// The helicopter above a ladder rung with a man hanging from it, black on
// white, in a 16-colour palette; size 16 or 32.
QImage iconPicture(int size);

// The device in its retail box, photographed (232 x 142).
QImage boxPhotograph(const QImage& face);

// Yellow lettering on a red oval, on black (252 x 84).
QImage banner();

}  // namespace artgen
