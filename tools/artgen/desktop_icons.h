// The program's icon for the desktop's icon theme: the helicopter with a man
// hanging from its ladder, drawn afresh at each of the theme's sizes on a
// transparent ground, and as a scalable drawing of the same shapes.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <map>

namespace artgen {

// The sizes of the icon theme, 16 to 256 pixels.
inline constexpr int kDesktopIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The icon at `size`, each shape laid on whole pixels of that size (no
// stroke thinner than a pixel), transparent around the drawing.
QImage desktopIconPicture(int size);

// The same shapes as an SVG picture on a 32-unit grid, without a ground.
QByteArray scalableIconSvg();

// File names under the assets folder ("icon/desktop/zelvora-16.png" ...,
// "icon/desktop/zelvora.svg") with their contents.
std::map<QString, QByteArray> desktopIconFiles();

}  // namespace artgen
