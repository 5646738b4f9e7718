// Every file the device needs, made in memory: the face and its controls,
// the icon, the two shell pictures and the four sound cues.
#pragma once

#include <QByteArray>
#include <QString>
#include <map>

namespace artgen {

// Relative path (for example "face/Im_Base.jpg") to the file's bytes.
using AssetFiles = std::map<QString, QByteArray>;

AssetFiles buildAssets();

// The path of a control's own picture file, relative to the assets folder.
QString facePicturePath(int controlIndex);

}  // namespace artgen
