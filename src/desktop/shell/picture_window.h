// What the splash and About windows share: a fixed-size dialog on a black
// ground, built around one picture from the folder of the shell pictures.
// Closing one never ends the program: the face is the window whose closing does.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

namespace zelvora::desktop {

struct PictureWindowLayout {
    const char* name;  // the window's object name
    const char* title;
    Qt::WindowFlags flags;  // the kind of window and the buttons of its frame
    QSize clientSize;
    const char* picture;  // the picture control's name; it shows "<picture>.jpg"
    QRect pictureBox;
};

class PictureWindow : public QWidget {
protected:
    // Reads the picture before anything is built, so a missing one fails
    // first: throws std::runtime_error naming the file when it cannot be
    // loaded. The picture is the first control, and later ones lie on top.
    PictureWindow(const QString& shellPicturesFolder, const PictureWindowLayout& layout, QWidget* parent);
};

}  // namespace zelvora::desktop
