// zelvora-bench-face: what drawing the face costs at each density.
//  1. Loading one picture set, as start-up does for the set it shows.
//  2. The largest change of an hour of Game B (the handler whose repaint
//     covers the most of the face): the time to repaint just that area, at
//     1x, at fractional densities and at 3x (a 4K screen at 300 %), against
//     repainting the whole window.
// Drawn off screen into an image the size of the window's device pixels, as
// the window's backing store is.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iomanip>
#include <iostream>
#include <vector>

#include "core/app/device.h"
#include "desktop/face/face_pictures.h"
#include "desktop/face/face_renderer.h"
#include "desktop/face/face_scale.h"
#include "game_b_hour.h"
#include "scenario/simulated_device.h"

namespace {

using namespace zelvora;
using Clock = std::chrono::steady_clock;

struct LargestChange {
    std::vector<Rect> rects;
    std::int64_t area = 0;
    Face face;
};

LargestChange largestChangeOfAnHour() {
    scenario::SimulatedDevice rig;
    rig.startToClock();
    Device& d = *rig.device;
    d.takeChangedRects();
    LargestChange largest;
    auto afterHandler = [&](const auto&) {
        const std::vector<Rect> rects = d.takeChangedRects();
        std::int64_t area = 0;
        for (const Rect& r : rects) area += static_cast<std::int64_t>(r.width) * r.height;
        if (area > largest.area) largest = {rects, area, d.face()};
    };
    bench::playHourOfGameB(d, afterHandler);
    return largest;
}

// Seconds per call of `work`: the median of five batches of a tenth of a
// second each, so that a busy moment of a shared machine does not count.
template <typename Work>
double timePerCall(Work&& work) {
    std::vector<double> batches;
    for (int batch = 0; batch < 5; ++batch) {
        long calls = 0;
        const auto start = Clock::now();
        double seconds = 0;
        do {
            work();
            ++calls;
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
        } while (seconds < 0.1);
        batches.push_back(seconds / static_cast<double>(calls));
    }
    std::sort(batches.begin(), batches.end());
    return batches[batches.size() / 2];
}

void pictureSets() {
    std::cout << "1. Reading one face picture set, each picture prepared for the rules it is drawn by\n" << std::fixed;
    for (int scale = 1; scale <= 3; ++scale) {
        const double seconds = timePerCall([&] { desktop::FacePictures::load(ZELVORA_SOURCE_ASSETS "/face", scale); });
        std::cout << "   " << scale << "x: " << std::setprecision(1) << seconds * 1000.0 << " ms\n";
    }
    std::cout << "\n";
}

void repaints(const LargestChange& change) {
    std::cout << "2. Repaint of the largest change of an hour of Game B: " << change.rects.size() << " rectangles, "
              << change.area << " face pixels (" << std::setprecision(1)
              << 100.0 * static_cast<double>(change.area) / (kFaceWidth * kFaceHeight) << "% of the face)\n";
    desktop::FacePictureSets sets(ZELVORA_SOURCE_ASSETS "/face");
    for (double density : {1.0, 1.25, 1.5, 2.0, 2.25, 3.0}) {
        const desktop::FaceScale scale(1.0, density);
        desktop::FaceRenderer renderer;
        renderer.setScale(scale, sets.forScale(scale.pictureScale()));
        QImage frame(scale.pixelSize(), QImage::Format_ARGB32_Premultiplied);
        QRegion changed;
        for (const Rect& r : change.rects) {
            // The window's repaint: its logical update rectangles, in device pixels.
            const QRect logical = scale.toUpdateRect(r);
            changed +=
                QRect(QPoint(static_cast<int>(logical.left() * density), static_cast<int>(logical.top() * density)),
                      QPoint(static_cast<int>((logical.right() + 1) * density) - 1,
                             static_cast<int>((logical.bottom() + 1) * density) - 1));
        }
        auto paint = [&](const QRegion& region) {
            QPainter painter(&frame);
            renderer.paint(painter, region, change.face);
        };
        const QRegion whole(QRect(QPoint(0, 0), scale.pixelSize()));
        paint(whole);  // the first drawing at a density resizes the pictures; a repaint does not
        paint(changed);
        const double part = timePerCall([&] { paint(changed); });
        const double all = timePerCall([&] { paint(whole); });
        std::int64_t changedPixels = 0;
        for (const QRect& r : changed) changedPixels += static_cast<std::int64_t>(r.width()) * r.height();
        std::cout << "   density " << std::setprecision(2) << density << " (" << scale.pixelSize().width() << "x"
                  << scale.pixelSize().height() << ", " << scale.pictureScale() << "x set"
                  << (scale.drawsPicturesAsTheyAre() ? "" : ", resized") << "): changed area " << std::setprecision(1)
                  << 100.0 * static_cast<double>(changedPixels) /
                         (scale.pixelSize().width() * scale.pixelSize().height())
                  << "% of the window, repaint " << std::setprecision(0) << part * 1e6 << " us; whole window "
                  << all * 1e6 << " us\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    pictureSets();
    repaints(largestChangeOfAnHour());
    return 0;
}
