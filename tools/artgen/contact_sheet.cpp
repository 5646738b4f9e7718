/*
 * Lays out a review sheet from the asset files. At the top are four full faces in two columns,
 * each from a fresh FaceScene with its own shown and hidden controls and readout. Below them, the
 * LCD window of two of those faces is enlarged three times. Next comes every control's own picture
 * at four times, in table order, wrapping to new rows. The 16 and 32 pixel icons and both shell
 * pictures close the sheet. The height is first over-allocated, then cut to what was drawn.
 */
#include "contact_sheet.h"

#include "compositor.h"
#include "core/face/controls.h"
#include "lcd_backdrop.h"
#include "lettering.h"

#include <QPainter>
#include <initializer_list>
#include <stdexcept>
#include <vector>

namespace artgen {
namespace {

using zelvora::ControlId;
using enum ControlId;

constexpr int kMargin = 24;
constexpr int kCaption = 22;
constexpr int kLcdZoom = 3;
constexpr int kSegmentZoom = 4;
const QColor kSheetBackground(236, 236, 232);
const QColor kCaptionColour(40, 40, 40);

// The face as at start-up, but with `readout` on the readout (right-aligned,
// the positions left of its first digit blank), `shown` shown and `hidden` hidden.
QImage faceWith(const AssetFiles& files, int readout, const std::vector<ControlId>& shown,
                std::initializer_list<ControlId> hidden = {}) {
    FaceScene scene(files);
    for (ControlId id : shown) scene.show(id);
    for (ControlId id : hidden) scene.hide(id);
    // Digits go in from the right, and the loop ends when the readout reaches 0. 1245 fills
    // positions 4, 3, 2 and 1 with 5, 4, 2 and 1. 120 fills positions 4, 3 and 2 with 0, 2 and 1,
    // leaving position 1 as loaded. A readout of 0 sets no digit.
    for (int position = 4; position >= 1 && readout > 0; --position, readout /= 10)
        scene.setDigit(position, readout % 10);
    return scene.render();
}

// Every LCD segment on and 88:88 on the readout.
QImage allSegments(const AssetFiles& files) {
    std::vector<ControlId> segments;
    // Every control from Im_TimePM to Im_Quake4D, both included, in table order.
    for (int i = zelvora::index(Im_TimePM); i <= zelvora::index(Im_Quake4D); ++i)
        segments.push_back(static_cast<ControlId>(i));
    return faceWith(files, 8888, segments);
}

QImage clockAt1245(const AssetFiles& files) { return faceWith(files, 1245, {Im_TimePM, Im_TimePP}); }

// Game B: two men aboard at column 2, building 1 and 3 in danger, 2 and 4
// intact, men waiting at buildings 1 and 3, one chance lost, score 120.
QImage gameB(const AssetFiles& files) {
    return faceWith(files, 120,
                    {Im_Heli2, Im_Heli2Bar1, Im_Heli2ML1, Im_Heli2MR1, Im_Smoke1, Im_Smoke2, Im_Smoke3, Im_Building2A,
                     Im_Building2B, Im_Building3A, Im_Building3B, Im_Quake3A, Im_Quake3B, Im_Building4, Im_Man1,
                     Im_Man3, Im_Miss1});
}

// Building 1 lost in flames, building 4 cracking, two men set down on the
// ledge, a crash at the left edge; every button held down.
QImage lossesAndPressedButtons(const AssetFiles& files) {
    return faceWith(files, 30, {Im_Smoke1,    Im_Smoke2,    Im_Smoke3,     Im_Fire1,      Im_Fire2,     Im_Fire3,
                                Im_Fire4,     Im_Fire5,     Im_Building3A, Im_Building3B, Im_Building4, Im_Quake4A,
                                Im_Quake4B,   Im_Quake4C,   Im_Quake4D,    Im_Heli5,      Im_ManSafe1,  Im_ManSafe2,
                                Im_HeliMissL, Im_Miss1,     Im_Miss2,      Im_Heli3Bar1,  Im_Heli3Bar2, Im_Heli3Bar3,
                                Im_Heli3ML3,  Im_Heli1Bar1, Im_Heli1Bar2,  Im_Heli1MR2,   Im_Man2,      Im_Man4},
                    {Puls_Time, Puls_GameA, Puls_GameB, Puls_Left, Puls_Right});
}

QImage enlarged(const QImage& image, int zoom) {
    // Fast transformation scales by nearest neighbour, so each source pixel becomes a sharp
    // zoom-by-zoom block.
    return image.scaled(image.width() * zoom, image.height() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

void caption(QPainter& p, const QString& text, int x, int y) {
    drawLettering(p, text, QPointF(x, y), 13, kCaptionColour, Weight::Bold);
}

}  // namespace

QImage contactSheet(const AssetFiles& files) {
    struct Panel {
        QString title;
        QImage image;
    };
    const QImage all = allSegments(files);
    const QImage game = gameB(files);
    const std::array<Panel, 4> faces = {
        {{QStringLiteral("every segment, 88:88"), all},
         {QStringLiteral("clock 12:45 PM"), clockAt1245(files)},
         {QStringLiteral("game B: two aboard, danger, one chance lost"), game},
         {QStringLiteral("fire, quake, landing, crash; buttons held"), lossesAndPressedButtons(files)}}};
    // The same window is cut from two faces, so the two enlarged crops are the same size and sit
    // side by side.
    const QImage lcdAll = enlarged(all.copy(kLcdWindow), kLcdZoom);
    const QImage lcdGame = enlarged(game.copy(kLcdWindow), kLcdZoom);

    // Both columns take the enlarged LCD width. The faces are placed at those column offsets too.
    const int columnWidth = lcdAll.width();
    const int width = 2 * columnWidth + 3 * kMargin;
    const int faceRowHeight = zelvora::kFaceHeight + kCaption + kMargin;
    const int lcdRowHeight = lcdAll.height() + kCaption + kMargin;
    // Each gallery row reserves 52 source pixels of height at the segment zoom, plus caption and
    // margin.
    constexpr int kGalleryRowHeight = 52 * kSegmentZoom + kCaption + kMargin;
    // Room to spare; the sheet is cut to what was drawn at the end.
    const int height = kMargin + 2 * faceRowHeight + lcdRowHeight + 3 * kGalleryRowHeight;

    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(kSheetBackground);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing, true);
    int y = kMargin;
    for (size_t i = 0; i < faces.size(); ++i) {
        // Panels 0 and 1 fill the top row and panels 2 and 3 the second.
        const int column = static_cast<int>(i % 2);
        const int row = static_cast<int>(i / 2);
        const int x = kMargin + column * (columnWidth + kMargin);
        const int top = y + row * faceRowHeight;
        caption(p, faces[i].title, x + zelvora::kFaceWidth / 2, top + 8);
        p.drawImage(x, top + kCaption, faces[i].image);
    }
    y += 2 * faceRowHeight;
    caption(p, QStringLiteral("LCD, every segment, x3"), kMargin + columnWidth / 2, y + 8);
    p.drawImage(kMargin, y + kCaption, lcdAll);
    caption(p, QStringLiteral("LCD, game B, x3"), 2 * kMargin + columnWidth + columnWidth / 2, y + 8);
    p.drawImage(2 * kMargin + columnWidth, y + kCaption, lcdGame);
    y += lcdRowHeight;

    // Every picture of its own, enlarged, in table order, wrapping rows.
    caption(p, QStringLiteral("segment pictures, x4"), width / 2, y + 8);
    int x = kMargin;
    int rowTop = y + kCaption;
    int rowHeight = 0;
    // Starts at Im_Num0 and skips controls without a picture of their own. When the next picture
    // would pass the right margin, it wraps to a new row placed below the tallest picture of the
    // row just ended.
    for (int i = zelvora::index(Im_Num0); i < zelvora::kControlCount; ++i) {
        const auto& control = zelvora::kControls[static_cast<size_t>(i)];
        if (!control.ownsPicture()) continue;
        const QImage picture = enlarged(QImage::fromData(files.at(facePicturePath(control.id))), kSegmentZoom);
        if (x + picture.width() > width - kMargin) {
            x = kMargin;
            rowTop += rowHeight + 8;
            rowHeight = 0;
        }
        // A band 2 pixels wider on every side frames each picture against the sheet background.
        p.fillRect(QRect(x - 2, rowTop - 2, picture.width() + 4, picture.height() + 4), QColor(150, 160, 200));
        p.drawImage(x, rowTop, picture);
        x += picture.width() + 10;
        rowHeight = std::max(rowHeight, picture.height());
    }
    // The icons and shell pictures start one margin below the last gallery row.
    rowTop += rowHeight + kMargin;
    x = kMargin;
    for (const char* name : {"icon/Zelvora16.png", "icon/Zelvora32.png"}) {
        // Icons are enlarged four times; the shell pictures below are drawn at their own size.
        const QImage icon = enlarged(QImage::fromData(files.at(QString::fromLatin1(name))), 4);
        p.drawImage(x, rowTop, icon);
        x += icon.width() + kMargin;
    }
    for (const char* name : {"shell/Im_Piccina.jpg", "shell/Im_Foto.jpg"}) {
        const QImage picture = QImage::fromData(files.at(QString::fromLatin1(name)));
        p.drawImage(x, rowTop, picture);
        x += picture.width() + kMargin;
    }
    p.end();
    // Cut to a fixed allowance below the top of the last row, never beyond the allocated height.
    return sheet.copy(0, 0, width, std::min(height, rowTop + 142 + kMargin));
}

}  // namespace artgen
