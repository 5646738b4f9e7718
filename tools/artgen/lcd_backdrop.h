// The coloured scene printed behind the liquid crystal: night sky, lattice
// tower, the four buildings of the game and the brick building with the
// landing ledge. Every segment is drawn to sit on this scene.
#pragma once

#include <QRect>

class QPainter;

namespace artgen {

// The LCD window on the face, in face pixels.
inline const QRect kLcdWindow(145, 64, 267, 180);

void paintLcdBackdrop(QPainter& painter);

}  // namespace artgen
