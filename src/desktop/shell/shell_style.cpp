/*
 * Gives the shell windows their fixed look. It builds one font from a size and style, fills a
 * widget's ground with a colour, places plain labels and picture controls at fixed boxes, and
 * loads pictures. loadShellPicture throws when a picture cannot be read. loadShellPictureSet
 * chooses the set for the application's pixel ratio.
 */
#include "desktop/shell/shell_style.h"

#include <QDir>
#include <QGuiApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPalette>
#include <QWidget>

#include <stdexcept>

#include "desktop/shell/shell_picture.h"

namespace zelvora::desktop {

QFont shellFont(ShellFontStyle style) {
    QFont font;
    // The families are tried in order, and the style hint picks a sans-serif face when none of
    // them is installed.
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Arial"),
                      QStringLiteral("Helvetica")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(style.pixelSize);
    font.setBold(style.bold);
    font.setUnderline(style.underline);
    return font;
}

void paintBackground(QWidget& widget, const QColor& colour) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, colour);
    widget.setPalette(palette);
    // Without auto-fill, a child widget leaves the Window colour unpainted; the splash window's
    // released label depends on this.
    widget.setAutoFillBackground(true);
}

QLabel* addLabel(QWidget& parent, const char* name, const QString& text, const QRect& box, ShellFontStyle style,
                 const QColor& colour, Qt::Alignment alignment) {
    auto* label = new QLabel(&parent);
    label->setObjectName(QString::fromLatin1(name));
    // Plain text shows characters that look like markup just as they are typed.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(shellFont(style));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setAlignment(alignment);
    label->setGeometry(box);
    return label;
}

QPixmap loadShellPicture(const QString& path) {
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) {
        // A missing file is told as "no such file", and any other failure uses the reader's own
        // reason.
        const QString why = QFileInfo::exists(path) ? reader.errorString() : QStringLiteral("no such file");
        throw std::runtime_error("Cannot load the picture \"" + QDir::toNativeSeparators(path).toStdString() +
                                 "\": " + why.toStdString());
    }
    return QPixmap::fromImage(image);
}

QLabel* addPicture(QWidget& parent, const char* name, ShellPicture picture, const QRect& box) {
    auto* label = new ShellPictureLabel(std::move(picture), &parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(box);
    return label;
}

ShellPicture loadShellPictureSet(const QString& path) {
    // Without a QGuiApplication, the ratio is 1.0, so the 1x set is read.
    return ShellPicture(path,
                        pictureScaleFor(QGuiApplication::instance() != nullptr ? qGuiApp->devicePixelRatio() : 1.0));
}

}  // namespace zelvora::desktop
