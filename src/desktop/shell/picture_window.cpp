/*
 * Builds the shared body of a picture dialog from its layout: it reads the picture first, then
 * names, sizes and paints the window, and then adds the picture as its first child.
 */
#include "desktop/shell/picture_window.h"

#include "desktop/shell/shell_picture.h"
#include "desktop/shell/shell_style.h"

namespace zelvora::desktop {

PictureWindow::PictureWindow(const QString& shellPicturesFolder, const PictureWindowLayout& layout, QWidget* parent)
    : QWidget(parent, layout.flags) {
    ShellPicture picture = loadShellPictureSet(shellPicturesFolder + QLatin1Char('/') +
                                               QString::fromLatin1(layout.picture) + QStringLiteral(".jpg"));

    setObjectName(QString::fromLatin1(layout.name));
    setWindowTitle(QString::fromUtf8(layout.title));
    setFixedSize(layout.clientSize);
    paintBackground(*this, kShellBlack);
    // Without this attribute, the window is not among those whose closing makes Qt quit the
    // program when the last one closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    addPicture(*this, layout.picture, std::move(picture), layout.pictureBox);
}

}  // namespace zelvora::desktop
