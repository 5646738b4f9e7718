/*
 * Paints the device's face as a photograph-like picture: a desk, a cream card, a red panel, the
 * LCD bezel and backdrop, lettering, buttons in one of two looks, an emblem, and finally a pixel
 * grain. paintFace runs the painters back to front on one QPainter scaled so that all geometry is
 * in face units. It then writes grain straight into the finished pixels. Buttons and their labels
 * take their positions from the control rectangles through rectOf, so moving a control moves its
 * drawing; the card, panel, titles and emblem use fixed coordinates. Each textured layer builds
 * its own Noise from a fixed seed.
 */
#include "face_painter.h"

#include "core/face/controls.h"
#include "lcd_backdrop.h"
#include "lettering.h"
#include "pixel_art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace artgen {
namespace {

using zelvora::ControlId;

// Converts to QRectF so callers can take fractional centres and edges without integer truncation.
QRectF rectOf(ControlId id) {
    const auto r = zelvora::controlInfo(id).rect();
    return QRectF(r.left, r.top, r.width, r.height);
}

const QColor kDesk(98, 94, 89);
const QColor kCardTop(234, 229, 213);
const QColor kCardBottom(205, 199, 182);
const QColor kPanelTop(128, 30, 33);
const QColor kPanelBottom(92, 17, 21);
const QColor kPanelLettering(236, 206, 132);
const QColor kCardLettering(112, 26, 30);
const QRectF kCardRect(0.5, 0.5, 558, 439);
constexpr double kCardRadius = 26;
const QRectF kPanelRect(22, 22, 515, 258);
constexpr double kPanelRadius = 15;

// The desk under the card, seen only outside the rounded corners; the card
// throws a soft shadow towards the lower right.
void paintDesk(QPainter& p) {
    // The desk fills the whole face first; only the area outside the card's rounded corners keeps
    // this colour.
    p.fillRect(QRect(0, 0, zelvora::kFaceWidth, zelvora::kFaceHeight), kDesk);
    // Centred near the card's lower right corner (the card ends at 558.5, 439.5), the shadow fades
    // from alpha 150 to 0 over 60 units.
    QRadialGradient shade(QPointF(540, 430), 60);
    shade.setColorAt(0, QColor(40, 38, 36, 150));
    shade.setColorAt(1, QColor(40, 38, 36, 0));
    p.fillRect(QRect(0, 0, zelvora::kFaceWidth, zelvora::kFaceHeight), shade);
}

void paintCard(QPainter& p) {
    QPainterPath card;
    card.addRoundedRect(kCardRect, kCardRadius, kCardRadius);
    // The gradient runs down the full face height, with an extra stop at 0.55 between the top and
    // bottom colours.
    QLinearGradient body(0, 0, 0, zelvora::kFaceHeight);
    body.setColorAt(0, kCardTop);
    body.setColorAt(0.55, QColor(222, 216, 199));
    body.setColorAt(1, kCardBottom);
    p.fillPath(card, body);

    // Satin metal: faint horizontal brushing.
    Noise noise(0x5EED0001);
    p.save();
    p.setClipPath(card);
    // One noise value per row is drawn as a full-width strip one unit high, clipped to the card. A
    // positive value lightens with alpha v*22 and a negative one darkens with alpha -v*16, so v =
    // 0.5 gives a pale streak of alpha 11.
    for (int y = 0; y < zelvora::kFaceHeight; ++y) {
        const double v = noise.symmetric();
        const QColor streak =
            v > 0 ? QColor(255, 255, 250, static_cast<int>(v * 22)) : QColor(60, 55, 45, static_cast<int>(-v * 16));
        p.fillRect(QRectF(0, y, zelvora::kFaceWidth, 1), streak);
    }
    // A broad soft reflection of the room's light across the card.
    QLinearGradient sheen(0, 0, zelvora::kFaceWidth, zelvora::kFaceHeight);
    sheen.setColorAt(0.0, QColor(255, 255, 255, 0));
    sheen.setColorAt(0.30, QColor(255, 255, 255, 38));
    sheen.setColorAt(0.45, QColor(255, 255, 255, 0));
    sheen.setColorAt(1.0, QColor(0, 0, 0, 18));
    p.fillRect(QRect(0, 0, zelvora::kFaceWidth, zelvora::kFaceHeight), sheen);
    // Drops the clip so that the rim strokes below can fall on and just outside the card's edge.
    p.restore();

    // Rounded edge: light catches the upper left, the lower right falls off.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 250, 150), 1.5));
    // Inset by 1.5 with the radius reduced by the same 1.5, so the highlight's corners stay
    // concentric with the card's.
    p.drawRoundedRect(kCardRect.adjusted(1.5, 1.5, -1.5, -1.5), kCardRadius - 1.5, kCardRadius - 1.5);
    QLinearGradient rim(0, 0, zelvora::kFaceWidth, zelvora::kFaceHeight);
    rim.setColorAt(0, QColor(120, 112, 96, 90));
    rim.setColorAt(1, QColor(70, 64, 52, 200));
    p.setPen(QPen(QBrush(rim), 1.2));
    p.drawRoundedRect(kCardRect, kCardRadius, kCardRadius);
}

void paintPanel(QPainter& p) {
    QPainterPath panel;
    panel.addRoundedRect(kPanelRect, kPanelRadius, kPanelRadius);
    QLinearGradient body(0, kPanelRect.top(), 0, kPanelRect.bottom());
    body.setColorAt(0, kPanelTop);
    body.setColorAt(1, kPanelBottom);
    p.fillPath(panel, body);

    // Printed ink on metal: a fine grain and a gloss towards the top.
    Noise noise(0x5EED0002);
    p.save();
    p.setClipPath(panel);
    // Rows run from the panel's top at 22 down to its bottom at 280, one noise value each, as on
    // the card but with weaker alphas.
    for (int y = static_cast<int>(kPanelRect.top()); y < kPanelRect.bottom(); ++y) {
        const double v = noise.symmetric();
        p.fillRect(
            QRectF(kPanelRect.left(), y, kPanelRect.width(), 1),
            v > 0 ? QColor(255, 220, 210, static_cast<int>(v * 10)) : QColor(0, 0, 0, static_cast<int>(-v * 14)));
    }
    // The gloss covers only the top 70 units of the panel and fades to nothing there.
    QLinearGradient gloss(0, kPanelRect.top(), 0, kPanelRect.top() + 70);
    gloss.setColorAt(0, QColor(255, 235, 225, 40));
    gloss.setColorAt(1, QColor(255, 235, 225, 0));
    p.fillRect(kPanelRect, gloss);
    p.restore();

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(60, 10, 12), 1.2));
    p.drawRoundedRect(kPanelRect, kPanelRadius, kPanelRadius);
    // The inner line sits 5 units in with radius 11, giving a border that echoes the outer edge.
    p.setPen(QPen(QColor(236, 206, 132, 150), 1.0));
    p.drawRoundedRect(kPanelRect.adjusted(5, 5, -5, -5), kPanelRadius - 4, kPanelRadius - 4);
}

// The black bezel and printed frame around the liquid crystal.
void paintLcdFrame(QPainter& p) {
    // The bezel reaches 8 units beyond the window, and the lettering-coloured outline another 4
    // beyond that.
    const QRectF window(kLcdWindow);
    const QRectF bezel = window.adjusted(-8, -8, 8, 8);
    p.setPen(QPen(kPanelLettering, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(bezel.adjusted(-4, -4, 4, 4), 7, 7);
    QLinearGradient bezelShade(0, bezel.top(), 0, bezel.bottom());
    bezelShade.setColorAt(0, QColor(34, 30, 32));
    bezelShade.setColorAt(1, QColor(16, 14, 15));
    p.setPen(Qt::NoPen);
    p.setBrush(bezelShade);
    p.drawRoundedRect(bezel, 5, 5);
    p.setPen(QPen(QColor(90, 80, 80), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(bezel.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    // The shadow lines come after this call, so they land on top of whatever the backdrop paints.
    paintLcdBackdrop(p);
    // The glass sits a little below the bezel: a thin shadow along its top and left.
    p.fillRect(QRectF(window.left(), window.top(), window.width(), 1), QColor(0, 0, 0, 70));
    p.fillRect(QRectF(window.left(), window.top(), 1, window.height()), QColor(0, 0, 0, 50));
}

// Blends each channel linearly from the top colour to the bottom colour of the chosen look; any
// look other than Bright gets the pressed pair. For Bright at shade 0.5 the red channel is 244 +
// (214 - 244) * 0.5 = 229.
QColor capColour(ButtonLook look, double shade) {
    // shade 0 = lit top, 1 = shadowed bottom
    const QColor bright(244, 238, 220);
    const QColor brightLow(214, 205, 182);
    const QColor pressed(190, 188, 181);
    const QColor pressedLow(162, 160, 153);
    const QColor& a = look == ButtonLook::Bright ? bright : pressed;
    const QColor& b = look == ButtonLook::Bright ? brightLow : pressedLow;
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * shade),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * shade),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * shade));
}

// An oval cream button in a dark slot on the panel.
void paintOvalButton(QPainter& p, QRectF area, ButtonLook look) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 8, 10));
    p.drawEllipse(area.adjusted(0.5, 0.5, -0.5, -0.5));
    // A pressed cap is inset less at the bottom and pushed down 0.6, so it reads as sunk; only the
    // Bright look gets the shine.
    const QRectF cap = area.adjusted(2.5, 2.0, -2.5, look == ButtonLook::Bright ? -2.5 : -2.0)
                           .translated(0, look == ButtonLook::Bright ? 0 : 0.6);
    QLinearGradient body(0, cap.top(), 0, cap.bottom());
    body.setColorAt(0, capColour(look, 0.0));
    body.setColorAt(1, capColour(look, 1.0));
    p.setBrush(body);
    p.drawEllipse(cap);
    if (look == ButtonLook::Bright) {
        QRadialGradient shine(cap.center() + QPointF(-cap.width() * 0.12, -cap.height() * 0.22), cap.width() * 0.42);
        shine.setColorAt(0, QColor(255, 255, 255, 170));
        shine.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(shine);
        p.drawEllipse(cap);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(90, 70, 60, 140), 0.8));
    p.drawEllipse(cap);
}

// A round cream arrow button sunk into the card.
void paintArrowButton(QPainter& p, QRectF area, bool pointsLeft, ButtonLook look) {
    const QPointF c = area.center();
    // The shorter side sets the radius. The well darkens inside 0.85 of it and lightens towards
    // its rim.
    const double r = std::min(area.width(), area.height()) / 2.0;
    QRadialGradient well(c, r);
    well.setColorAt(0.85, QColor(120, 112, 98));
    well.setColorAt(1.0, QColor(170, 162, 145));
    p.setPen(Qt::NoPen);
    p.setBrush(well);
    p.drawEllipse(c, r - 0.5, r - 0.5);
    const bool bright = look == ButtonLook::Bright;
    // The cap is 3.5 units smaller than the well and shifts up 0.4 when Bright or down 0.6 when
    // pressed.
    const double capR = r - 3.5;
    const QPointF capC = c + QPointF(0, bright ? -0.4 : 0.6);
    QLinearGradient body(capC.x() - capR, capC.y() - capR, capC.x() + capR * 0.6, capC.y() + capR);
    body.setColorAt(0, capColour(look, 0.0));
    body.setColorAt(1, capColour(look, 1.0));
    p.setBrush(body);
    p.drawEllipse(capC, capR, capR);
    if (bright) {
        QRadialGradient shine(capC + QPointF(-capR * 0.35, -capR * 0.4), capR * 0.8);
        shine.setColorAt(0, QColor(255, 255, 255, 150));
        shine.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(shine);
        p.drawEllipse(capC, capR, capR);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(110, 96, 80, 160), 1.0));
    p.drawEllipse(capC, capR, capR);

    // The arrow, moulded in: a dark triangle with a lit lower edge.
    const double d = pointsLeft ? -1.0 : 1.0;
    QPolygonF arrow;
    arrow << capC + QPointF(d * capR * 0.52, 0) << capC + QPointF(-d * capR * 0.36, -capR * 0.46)
          << capC + QPointF(-d * capR * 0.36, capR * 0.46);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 245, bright ? 150 : 80));
    // A pale copy one unit lower is drawn first, so the dark arrow over it leaves only its lower
    // edge lit.
    p.drawPolygon(arrow.translated(0, 1.0));
    p.setBrush(bright ? QColor(120, 30, 32) : QColor(104, 40, 40));
    p.drawPolygon(arrow);
}

// A small recessed hole for a pin-pressed button.
void paintHole(QPainter& p, QRectF area) {
    const QPointF c = area.center();
    // The hole's sizes are fixed; only the control rectangle's centre is used.
    QRadialGradient rim(c, 6.5);
    rim.setColorAt(0.6, QColor(30, 6, 8));
    rim.setColorAt(0.8, QColor(60, 12, 14));
    rim.setColorAt(1.0, QColor(150, 60, 60, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(rim);
    p.drawEllipse(c, 6.5, 6.5);
    p.setBrush(QColor(14, 4, 5));
    p.drawEllipse(c, 4.0, 4.0);
    // The light from the upper left falls on the hole's lower right lip.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(230, 170, 160, 150), 1.0));
    // Qt arc angles are in sixteenths of a degree, counter-clockwise from three o'clock: this
    // starts 20 degrees below the right and sweeps 110 degrees clockwise across the lower right
    // lip.
    p.drawArc(QRectF(c.x() - 4.8, c.y() - 4.8, 9.6, 9.6), -20 * 16, -110 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(110, 100, 96));
    p.drawEllipse(c + QPointF(0.6, 0.8), 1.6, 1.6);
}

// All eight controls use the same look, so a face is either wholly unpressed or wholly pressed.
void paintButtons(QPainter& p, ButtonLook look) {
    paintOvalButton(p, rectOf(ControlId::Puls_Time), look);
    paintOvalButton(p, rectOf(ControlId::Puls_GameA), look);
    paintOvalButton(p, rectOf(ControlId::Puls_GameB), look);
    paintArrowButton(p, rectOf(ControlId::Puls_Left), true, look);
    paintArrowButton(p, rectOf(ControlId::Puls_Right), false, look);
    paintHole(p, rectOf(ControlId::Puls_TimeSet));
    paintHole(p, rectOf(ControlId::Puls_AlarmSet));
    paintHole(p, rectOf(ControlId::Puls_ACL));
}

void paintPanelLabels(QPainter& p) {
    // Both helpers anchor at the control's horizontal centre, gap units below its bottom or above
    // its top.
    auto below = [](ControlId id, double gap) {
        const QRectF r = rectOf(id);
        return QPointF(r.center().x(), r.bottom() + gap);
    };
    auto above = [](ControlId id, double gap) {
        const QRectF r = rectOf(id);
        return QPointF(r.center().x(), r.top() - gap);
    };
    drawLettering(p, QStringLiteral("TIME"), below(ControlId::Puls_Time, 8), 8.5, kPanelLettering, Weight::Bold, 0.8);
    drawLettering(p, QStringLiteral("TIME(S)"), above(ControlId::Puls_TimeSet, 6), 7.5, kPanelLettering, Weight::Bold,
                  0.5);
    drawLettering(p, QStringLiteral("ALARM"), above(ControlId::Puls_AlarmSet, 6), 7.5, kPanelLettering, Weight::Bold,
                  0.6);
    drawLettering(p, QStringLiteral("GAME A"), below(ControlId::Puls_GameA, 8), 8.5, kPanelLettering, Weight::Bold,
                  0.8);
    drawLettering(p, QStringLiteral("GAME B"), below(ControlId::Puls_GameB, 8), 8.5, kPanelLettering, Weight::Bold,
                  0.8);
    drawLettering(p, QStringLiteral("ACL"), above(ControlId::Puls_ACL, 6), 7.5, kPanelLettering, Weight::Bold, 0.6);
    // The name of the game over the window, and the maker under it.
    drawLettering(p, QStringLiteral("ZELVORA"), QPointF(278.5, 38), 13, kPanelLettering, Weight::Bold, 4.0);
    drawLettering(p, QStringLiteral("NIGHT  \u00B7  RESCUE"), QPointF(278.5, 264), 7.5, kPanelLettering, Weight::Bold,
                  1.6);
}

// The emblem between the arrow buttons: a twin-rotor helicopter with a man
// on its rope ladder, printed in the panel's red.
void paintEmblem(QPainter& p) {
    const QColor ink(122, 28, 32);
    p.save();
    // The emblem is drawn in coordinates around (279, 318); save and restore undo this translation
    // and the pen and brush changes.
    p.translate(279, 318);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    QPainterPath body;
    body.moveTo(-40, -2);
    body.cubicTo(-42, -12, -30, -14, -18, -13);
    body.lineTo(26, -13);
    body.cubicTo(38, -13, 44, -6, 42, 2);
    body.cubicTo(41, 8, 34, 10, 26, 10);
    body.lineTo(-30, 10);
    body.cubicTo(-38, 10, -40, 5, -40, -2);
    p.drawPath(body);
    // Rotor pylons and blades.
    p.drawRect(QRectF(-31, -20, 6, 8));
    p.drawRect(QRectF(23, -20, 6, 8));
    p.drawRoundedRect(QRectF(-58, -24, 60, 3.2), 1.6, 1.6);
    p.drawRoundedRect(QRectF(-2, -24, 60, 3.2), 1.6, 1.6);
    // Windows.
    p.setBrush(QColor(222, 216, 199));
    // Five windows 5 units wide, 9 apart, starting at x = -22.
    for (int i = 0; i < 5; ++i) p.drawRoundedRect(QRectF(-22 + i * 9, -8, 5, 5), 1, 1);
    p.drawRoundedRect(QRectF(31, -9, 8, 6), 2, 2);
    // Wheels.
    p.setBrush(ink);
    p.drawEllipse(QPointF(-26, 13.5), 2.6, 2.6);
    p.drawEllipse(QPointF(24, 13.5), 2.6, 2.6);
    // Rope ladder with a hanging man.
    p.setPen(QPen(ink, 1.4));
    p.drawLine(QPointF(1, 10), QPointF(1, 34));
    p.drawLine(QPointF(6, 10), QPointF(6, 34));
    // Four rungs between the rails, at y = 15, 21, 27 and 33.
    for (int i = 0; i < 4; ++i) p.drawLine(QPointF(1, 15 + i * 6), QPointF(6, 15 + i * 6));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(12.5, 26), 2.6, 2.6);
    QPainterPath man;
    // The figure starts at the right rail (x 6 to 7) and stretches out to x = 23.
    man.moveTo(7, 21);
    man.lineTo(11, 28);
    man.lineTo(23, 31);
    man.lineTo(23, 33.5);
    man.lineTo(10, 31);
    man.lineTo(6, 23);
    man.closeSubpath();
    p.drawPath(man);
    p.restore();
}

void paintCardLettering(QPainter& p) {
    drawLettering(p, QStringLiteral("Quenmoth"), QPointF(279, 376), 15, kCardLettering, Weight::Bold, 0.6);
    p.fillRect(QRectF(40, 393, 479, 1.2), QColor(122, 28, 32, 180));
    drawLettering(p, QStringLiteral("LCD RESCUE GAME WITH ALARM CLOCK"), QPointF(279, 406), 8.5, kCardLettering,
                  Weight::Bold, 2.2);
    drawLettering(p, QStringLiteral("ZELVORA  TOLVIK-01"), QPointF(279, 421), 7.0, QColor(120, 110, 96),
                  Weight::Regular, 1.6);
}

// A faint even grain over the whole photograph, as a camera sensor adds.
void addGrain(QImage& image) {
    // Each pixel gets one rounded offset, added equally to all three channels and clamped to
    // 0..255. qRgb writes full alpha, which suits the RGB32 image. The grain is added after
    // scaling, so it is per output pixel rather than per face unit.
    Noise noise(0x5EED0003);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int g = static_cast<int>(std::lround(noise.symmetric() * 2.5));
            const QRgb c = line[x];
            line[x] = qRgb(std::clamp(qRed(c) + g, 0, 255), std::clamp(qGreen(c) + g, 0, 255),
                           std::clamp(qBlue(c) + g, 0, 255));
        }
    }
}

}  // namespace

QImage paintFace(ButtonLook look, int scale) {
    // An integer scale multiplies the pixel size, while p.scale lets every painter keep working in
    // face units.
    QImage face(zelvora::kFaceWidth * scale, zelvora::kFaceHeight * scale, QImage::Format_RGB32);
    {
        QPainter p(&face);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.scale(scale, scale);
        paintDesk(p);
        paintCard(p);
        paintPanel(p);
        paintLcdFrame(p);
        paintPanelLabels(p);
        paintButtons(p, look);
        paintEmblem(p);
        paintCardLettering(p);
    }
    addGrain(face);
    return face;
}

}  // namespace artgen
