// The pictures of the shell windows and the application icon.
#pragma once

#include <QImage>

namespace artgen {

// The helicopter above a ladder rung with a man hanging from it, black on
// white, in a 16-colour palette; size 16 or 32, at `scale` times that.
QImage iconPicture(int size, int scale);

// The device in its retail box, photographed (232 x 142 at 1x); `face` is
// the face at any scale.
QImage boxPhotograph(const QImage& face, int scale);

// Yellow lettering on a red oval, on black (252 x 84).
QImage banner(int scale);

}  // namespace artgen
