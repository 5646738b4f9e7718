/*
 * Loads two font files from a fixed folder and stores their family names in file-level strings,
 * which drawLettering picks by weight. loadLetteringFonts must therefore succeed before any
 * lettering is drawn. Text becomes an outline at 100 pixels, is scaled to the wanted size, and is
 * centred on its ink horizontally and on its cap height vertically.
 */
#include "lettering.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace artgen {
namespace {

const char* const kFontDir = "/usr/share/fonts/truetype/liberation/";
QString regularFamily;
QString boldFamily;

// A negative id, or a font with no families, gives the error text and leaves family unchanged.
QString loadOne(const QString& file, QString& family) {
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(kFontDir) + file);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        return QStringLiteral("cannot load the lettering font %1%2 (install the package fonts-liberation)")
            .arg(QString::fromLatin1(kFontDir), file);
    family = families.first();
    return {};
}

}  // namespace

QString loadLetteringFonts() {
    QString error = loadOne(QStringLiteral("LiberationSans-Regular.ttf"), regularFamily);
    // The bold face is tried only if the regular one loaded, so the first failure is the one
    // reported.
    if (error.isEmpty()) error = loadOne(QStringLiteral("LiberationSans-Bold.ttf"), boldFamily);
    return error;
}

void drawLettering(QPainter& painter, const QString& text, QPointF centre, double pixelSize, const QColor& colour,
                   Weight weight, double letterSpacing) {
    QFont font(weight == Weight::Bold ? boldFamily : regularFamily);
    font.setPixelSize(100);  // outlines are taken large and scaled, so hinting never enters
    font.setBold(weight == Weight::Bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    // Spacing comes in target pixels and is scaled into the 100-pixel outline: 1 at a pixelSize of
    // 10 becomes 10.
    font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing * 100.0 / pixelSize);
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QFontMetricsF metrics(font);
    const QRectF bounds = path.boundingRect();
    const double capHeight = metrics.capHeight();
    const double scale = pixelSize / 100.0;
    painter.save();
    // The baseline is at y 0 and capitals reach up to −capHeight. Shifting down by half the cap
    // height puts their middle on centre.
    painter.translate(centre.x() - (bounds.left() + bounds.width() / 2.0) * scale,
                      centre.y() + capHeight / 2.0 * scale);
    painter.scale(scale, scale);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(path);
    painter.restore();
}

}  // namespace artgen
