// Printed lettering, drawn as outlines of a font file loaded from a fixed
// path, so that the pictures never depend on which fonts a machine has.
#pragma once

#include <QColor>
#include <QPointF>
#include <QString>

class QPainter;

namespace artgen {

// Loads the lettering faces; returns an error text, empty on success.
QString loadLetteringFonts();

enum class Weight { Regular, Bold };

// Draws `text` centred on `centre` (the middle of its cap height).
void drawLettering(QPainter& painter, const QString& text, QPointF centre, double pixelSize, const QColor& colour,
                   Weight weight = Weight::Bold, double letterSpacing = 0.0);

}  // namespace artgen
