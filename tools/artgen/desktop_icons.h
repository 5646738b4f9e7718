// The program's icon for the desktop's icon theme: the application icon's
// pixel art at the theme's sizes, and a scalable drawing of the same pixels.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <map>

namespace artgen {

// The sizes of the icon theme, 16 to 256 pixels.
inline constexpr int kDesktopIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The icon at `size`: the 32-pixel art where the size is a multiple of 32,
// else the 16-pixel art, enlarged by whole pixels and centred on white.
QImage desktopIconPicture(int size);

// The 32-pixel art as an SVG picture, one rectangle per run of ink.
QByteArray scalableIconSvg();

// File names under the assets folder ("icon/desktop/zelvora-16.png" ...,
// "icon/desktop/zelvora.svg") with their contents.
std::map<QString, QByteArray> desktopIconFiles();

}  // namespace artgen
