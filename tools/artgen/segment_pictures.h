// The LCD segments: solid marks of even stroke weight, each exactly the size
// of its control at the given scale (1, 2 or 3), made to sit on the printed
// backdrop.
#pragma once

#include "core/face/controls.h"

#include <QImage>

namespace artgen {

// A two-colour segment, ink and paper (see pixel_art.h for the colours).
QImage twoColourSegment(zelvora::ControlId id, int scale);

// A full-colour segment: the decoded face under the control, with the
// segment's strokes in the stroke colour; `decodedFace` is at the same scale.
QImage fullColourSegment(zelvora::ControlId id, const QImage& decodedFace, int scale);

// The stroke mask of a full-colour segment (ink where the stroke is).
QImage fullColourStrokes(zelvora::ControlId id, int scale);

}  // namespace artgen
