// Every file the device needs, made in memory: the face and its controls,
// the icon and the two shell pictures at 1x, 2x and 3x, and the four sound
// cues.
#pragma once

#include <QByteArray>
#include <QString>
#include <map>

#include "core/face/controls.h"

namespace artgen {

// Relative path (for example "face/Im_Base.jpg") to the file's bytes.
using AssetFiles = std::map<QString, QByteArray>;

AssetFiles buildAssets();

// The path of a control's own picture file at `scale`, relative to the
// assets folder.
QString facePicturePath(zelvora::ControlId owner, int scale = 1);

}  // namespace artgen
