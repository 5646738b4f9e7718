#include "desktop/shell/shell_picture.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <stdexcept>

#include "desktop/shell/shell_style.h"

namespace zelvora::desktop {

ShellPicture::ShellPicture(QString path, int scale) : path_(std::move(path)) {
    const QImage& first = forScale(scale);
    const int loaded = static_cast<int>(&first - sets_.data()) + kSmallestPictureScale;
    size_ = first.size() / loaded;
}

const QImage& ShellPicture::forScale(int scale) {
    scale = std::clamp(scale, kSmallestPictureScale, kLargestPictureScale);
    for (int s = scale; s >= kSmallestPictureScale; --s) {
        QImage& set = sets_[index(s)];
        if (!set.isNull()) return set;
        if (unreadable_[index(s)]) continue;
        try {
            set = loadShellPicture(scaledFileName(path_, s)).toImage();
            // The reader takes "@2x" in a name for a pixel ratio; forRatio() sets the one that applies.
            set.setDevicePixelRatio(1.0);
            return set;
        } catch (const std::runtime_error& error) {
            if (s == kSmallestPictureScale) throw;
            unreadable_[index(s)] = true;
            std::cerr << "zelvora: " << error.what() << "; the " << s - 1 << "x picture stands in" << std::endl;
        }
    }
    throw std::runtime_error("no picture " + path_.toStdString());  // not reached: the 1x set loads or throws
}

QPixmap ShellPicture::forRatio(double ratio) {
    auto found = shown_.find(ratio);
    if (found != shown_.end()) return found->second;
    const QImage& source = forScale(pictureScaleFor(ratio));
    const QSize pixels(static_cast<int>(std::lround(size_.width() * ratio)),
                       static_cast<int>(std::lround(size_.height() * ratio)));
    QPixmap pixmap = QPixmap::fromImage(
        source.size() == pixels ? source : source.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(ratio);
    return shown_.emplace(ratio, pixmap).first->second;
}

QIcon applicationIcon(const QString& iconFolder) {
    QIcon icon;
    for (int scale = kSmallestPictureScale; scale <= kLargestPictureScale; ++scale)
        for (int size : {16, 32}) {
            const QImage picture(iconFolder + QLatin1Char('/') +
                                 scaledFileName(QStringLiteral("Zelvora%1.png").arg(size), scale));
            if (picture.isNull()) continue;
            // Black on white, and the white is the ground: on a taskbar or a
            // title bar the icon's ink stands on the desktop's own colour.
            QImage ink = picture.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < ink.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(ink.scanLine(y));
                for (int x = 0; x < ink.width(); ++x)
                    if (qRed(line[x]) == 255 && qGreen(line[x]) == 255 && qBlue(line[x]) == 255) line[x] = 0;
            }
            icon.addPixmap(QPixmap::fromImage(ink));
        }
    return icon;
}

ShellPictureLabel::ShellPictureLabel(ShellPicture picture, QWidget* parent)
    : QLabel(parent), picture_(std::move(picture)) {}

void ShellPictureLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The picture keeps its own size; the box clips it as a picture control does.
    painter.drawPixmap(0, 0, picture_.forRatio(devicePixelRatioF()));
}

}  // namespace zelvora::desktop
