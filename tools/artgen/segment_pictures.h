// The LCD segments: solid marks of even stroke weight, each exactly the size
// of its control, made to sit on the printed backdrop.
#pragma once

#include "face/controls.h"

#include <QImage>

namespace artgen {

// A two-colour segment, ink and paper (see pixel_art.h for the colours).
QImage twoColourSegment(zelvora::ControlId id);

// A full-colour segment: the decoded face under the control, with the
// segment's strokes in the stroke colour.
QImage fullColourSegment(zelvora::ControlId id, const QImage& decodedFace);

// The stroke mask of a full-colour segment (ink where the stroke is).
QImage fullColourStrokes(zelvora::ControlId id);

}  // namespace artgen
