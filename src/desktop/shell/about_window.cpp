#include "desktop/shell/about_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>

#include <algorithm>

#include "desktop/shell/raised_frame.h"
#include "desktop/shell/shell_style.h"

namespace zelvora::desktop {

AboutWindow::AboutWindow(const QString& shellPicturesFolder, QWidget* parent)
    : PictureWindow(shellPicturesFolder, kAboutLayout, parent) {
    // The top-left corner of the screen, not centred over the face.
    move(0, 0);

    auto* bevel = new RaisedFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel_Foto"));
    bevel->setGeometry(9, 9, 256, 84);

    for (const AboutLine& line : kAboutLines) {
        QLabel* caption = addLabel(*this, line.captionName, QString::fromUtf8(line.caption),
                                   QRect(kAboutCaptionLeft, line.top, line.captionWidth, kAboutLineHeight),
                                   {.pixelSize = 11}, kShellSilver, Qt::AlignLeft | Qt::AlignTop);
        // A caption box grows to its text rather than clip it: the
        // metric-compatible face runs a few pixels wider than the box in places.
        const int advance = caption->fontMetrics().horizontalAdvance(caption->text());
        caption->resize(std::max(line.captionWidth, advance), kAboutLineHeight);
        addLabel(*this, line.valueName, QString::fromUtf8(line.value),
                 QRect(line.valueLeft, line.top, kAboutValueRight - line.valueLeft, kAboutLineHeight),
                 {.pixelSize = 11, .bold = true}, kShellWhite, Qt::AlignRight | Qt::AlignTop);
    }
    // The frame is drawn over the banner and everything else.
    bevel->raise();
}

void AboutWindow::showAndRaise() {
    show();
    raise();
    activateWindow();
}

// An accepted close only hides the window: it lives on and can be shown
// again. Refusing it would also refuse the close that ends the program.
void AboutWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    emit closed();
}

void AboutWindow::keyPressEvent(QKeyEvent* event) {
    event->accept();
    if (event->key() == Qt::Key_Escape && !event->isAutoRepeat()) close();
}

}  // namespace zelvora::desktop
