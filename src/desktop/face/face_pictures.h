// The pictures of the face at one scale, loaded once and prepared for both
// drawing rules, so that nothing is made while the program runs; and the
// sets at each scale, each loaded the first time it is needed.
#pragma once

#include <QImage>
#include <QString>

#include <array>
#include <functional>
#include <future>
#include <optional>
#include <stdexcept>

#include "core/face/controls.h"
#include "desktop/face/picture_rule.h"

namespace zelvora::desktop {

struct PictureError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class FacePictures {
public:
    // Loads every picture of its own at `scale` from `folder` (Im_Base.jpg,
    // Im_Heli1@2x.bmp ...), each its control's size times `scale`. Throws
    // PictureError naming the file when one is missing or not as the face needs it.
    static FacePictures load(const QString& folder, int scale = 1);
    // Makes the same checks from the files' headers alone, without decoding
    // them, which takes a fraction of the time; only damage inside a file's
    // picture data is left for load() to find.
    static void check(const QString& folder, int scale = 1);

    // The picture of `owner` as a control with the given drawing rule draws it:
    // opaque draws every pixel; transparent leaves out white (two-colour) or
    // the bottom-left pixel's colour (full-colour).
    const QImage& drawn(ControlId owner, bool transparent) const;

    int scale() const { return scale_; }

private:
    struct Prepared {
        QImage opaque;
        QImage transparent;
    };
    std::array<Prepared, kControlCount> pictures_{};
    int scale_ = 1;
};

// The face pictures at 1x, 2x and 3x.
class FacePictureSets {
public:
    explicit FacePictureSets(QString folder) : folder_(std::move(folder)) {}

    // The set for `scale` (1 to 3), read on first use. A larger set that
    // cannot be read is reported once on the error output and stands in with
    // the next smaller one; when no set down to 1x can be read, throws the
    // PictureError of the 1x set.
    // Waits for a set being read ahead first.
    const FacePictures& forScale(int scale);
    // Checks the set for `scale` as forScale would read it, from the files'
    // headers (FacePictures::check), with the same stand-ins; throws the
    // PictureError of the 1x set when no set down to it passes.
    void check(int scale);
    // Starts reading the set for `scale` on a second thread, so that the
    // program can go on meanwhile; the face is unseen until PLAY, so nothing
    // needs its pictures before then. `whenRead`, when given, is called on
    // that thread once the reading has ended, well or not.
    void readAhead(int scale, std::function<void()> whenRead = {});

    // Whether the set for `scale` is read, once a reading ahead has ended.
    bool isLoaded(int scale) {
        waitForReadingAhead();
        return sets_[index(scale)].has_value();
    }

private:
    static size_t index(int scale) { return static_cast<size_t>(scale - kSmallestPictureScale); }
    const FacePictures& load(int scale);
    // The sets are only touched once a reading ahead has ended.
    void waitForReadingAhead() {
        if (readingAhead_.valid()) readingAhead_.wait();
    }
    // Tries `attempt` on the set for `scale`, then on each smaller one, and
    // returns the scale it first succeeded at (see forScale).
    int firstUsable(int scale, const std::function<void(int)>& attempt);

    QString folder_;
    std::array<std::optional<FacePictures>, kLargestPictureScale> sets_;
    std::array<bool, kLargestPictureScale> unreadable_{};
    std::future<void> readingAhead_;
};

}  // namespace zelvora::desktop
