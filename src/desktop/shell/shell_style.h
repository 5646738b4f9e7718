// Fonts, colours and pictures shared by the shell windows.
#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

namespace zelvora::desktop {

class ShellPicture;

inline const QColor kShellBlack{0, 0, 0};
inline const QColor kShellWhite{255, 255, 255};
inline const QColor kShellSilver{192, 192, 192};
inline const QColor kShellAqua{0, 255, 255};

struct ShellFontStyle {
    int pixelSize = 11;
    bool bold = false;
    bool underline = false;
};

// The windows were laid out for Arial; a metric-compatible family keeps
// every text inside its box, and the generic sans-serif is the last resort.
QFont shellFont(ShellFontStyle style);

// Gives a top-level window a solid background colour.
void paintBackground(QWidget& widget, const QColor& colour);

// A plain, one-line label at a fixed place, in the given font and colour.
// Names it, so that it can be found by the name the window gives it.
QLabel* addLabel(QWidget& parent, const char* name, const QString& text, const QRect& box, ShellFontStyle style,
                 const QColor& colour, Qt::Alignment alignment);

// Loads a picture that the window cannot do without; throws
// std::runtime_error naming the file when it is missing or unreadable.
QPixmap loadShellPicture(const QString& path);

// A fixed-size picture control showing `picture` from its top-left corner,
// clipped to the box as a picture control does, drawn for its screen's density.
QLabel* addPicture(QWidget& parent, const char* name, ShellPicture picture, const QRect& box);

// A shell picture from `path` and its @2x/@3x files, the set for the
// desktop's density read at once.
ShellPicture loadShellPictureSet(const QString& path);

}  // namespace zelvora::desktop
