// A picture of a shell window, with its @2x and @3x files beside it, drawn
// from the set that suits the screen the window is on.
#pragma once

#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <array>
#include <map>

#include "desktop/face/picture_rule.h"

namespace zelvora::desktop {

class ShellPicture {
public:
    // Reads the set for `scale` at once (or the next smaller one that can be
    // read), so that a window without its picture fails as it is made.
    // Throws std::runtime_error naming the 1x file when it cannot be read.
    ShellPicture(QString path, int scale);

    // The picture at `scale`, read on first use; a larger file that cannot be
    // read is reported once and the next smaller set stands in.
    const QImage& forScale(int scale);

    // The picture for a screen of `ratio` device pixels per pixel: drawn from the set for the ratio, resized to whole
    // device pixels when the ratio is fractional, carrying that ratio.
    QPixmap forRatio(double ratio);

    // The picture's size in logical pixels: its 1x size.
    QSize size() const { return size_; }

private:
    static size_t index(int scale) { return static_cast<size_t>(scale - kSmallestPictureScale); }

    QString path_;
    QSize size_;
    std::array<QImage, kLargestPictureScale> sets_;
    std::array<bool, kLargestPictureScale> unreadable_{};
    std::map<double, QPixmap> shown_;
};

// The application icon: Zelvora16.png and Zelvora32.png from `iconFolder`,
// with their @2x and @3x sizes.
QIcon applicationIcon(const QString& iconFolder);

// A picture control that draws its ShellPicture for its screen's density.
class ShellPictureLabel : public QLabel {
public:
    ShellPictureLabel(ShellPicture picture, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ShellPicture picture_;
};

}  // namespace zelvora::desktop
