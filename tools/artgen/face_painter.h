// The face of the device as a photograph: card, panel, LCD window with its
// printed backdrop, buttons and lettering.
#pragma once

#include <QImage>

namespace artgen {

// The face picture shows every button in its own darker, greyer drawing; the
// button-cap pictures are cut from the same face painted with bright caps,
// so that a hidden cap reads as a press.
enum class ButtonLook { Pressed, Bright };

// The face at `scale` times its size in pixels, drawn from the same shapes.
QImage paintFace(ButtonLook look, int scale);

}  // namespace artgen
