// The face as the program shows it: the face picture, then every shown
// control in stacking order, each by its drawing rule.
#pragma once

#include "asset_set.h"
#include "core/face/controls.h"

#include <QImage>
#include <array>

namespace artgen {

class FaceScene {
public:
    // Pictures are read from the asset files; copied pictures come from
    // their source controls, as at start-up.
    explicit FaceScene(const AssetFiles& files);

    void show(zelvora::ControlId id) { shown_[index(id)] = true; }
    void hide(zelvora::ControlId id) { shown_[index(id)] = false; }
    // A readout position (1 to 4) shows digit 0 to 9, or nothing for -1.
    void setDigit(int position, int digit);

    QImage render() const;

private:
    static size_t index(zelvora::ControlId id) { return static_cast<size_t>(zelvora::index(id)); }
    std::array<QImage, zelvora::kControlCount> pictures_;
    std::array<bool, zelvora::kControlCount> shown_{};
};

}  // namespace artgen
