// A contact sheet for looking at the art: the face composed with its
// segments in several states, enlarged views of the LCD, every segment
// picture enlarged, the icon and the shell pictures.
#pragma once

#include "asset_set.h"

#include <QImage>

namespace artgen {

QImage contactSheet(const AssetFiles& files);

}  // namespace artgen
