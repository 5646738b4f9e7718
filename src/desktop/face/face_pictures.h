// The pictures of the face, loaded once at start and prepared for both
// drawing rules, so that nothing is made while the program runs.
#pragma once

#include <QImage>
#include <QString>

#include <array>
#include <stdexcept>

#include "face/controls.h"

namespace zelvora::desktop {

struct PictureError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class FacePictures {
public:
    // Loads every picture of its own from `folder` (Im_Base.jpg, Im_Heli1.bmp ...).
    // Throws PictureError naming the file when one is missing or not as the face needs it.
    static FacePictures load(const QString& folder);

    // The picture of `owner` as a control with the given drawing rule draws it:
    // opaque draws every pixel; transparent leaves out white (two-colour) or
    // the bottom-left pixel's colour (full-colour).
    const QImage& drawn(ControlId owner, bool transparent) const;

    static QString fileName(ControlId owner);

private:
    struct Prepared {
        QImage opaque;
        QImage transparent;
    };
    std::array<Prepared, kControlCount> pictures_{};
};

// The drawing rule on one picture.
QImage leaveOutColour(const QImage& picture, PictureKind kind);

}  // namespace zelvora::desktop
