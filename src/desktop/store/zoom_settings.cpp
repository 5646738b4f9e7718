/*
 * Maps the player's zoom choice to and from the "zoom" key of the view settings file. Each load
 * and each save opens a fresh ViewSettings on the same path. save reloads the file first, so keys
 * written by other parts survive, and it refuses to write when that reload reports a problem.
 */
#include "desktop/store/zoom_settings.h"

#include <algorithm>

#include "desktop/store/view_settings.h"

namespace zelvora::store {

namespace {
const QString kZoomKey = QStringLiteral("zoom");
}  // namespace

std::optional<int> parseZoom(const QString& text) {
    QString number = text.trimmed();
    // A single trailing '%' is allowed, so "150%" reads as 150.
    if (number.endsWith(QLatin1Char('%'))) number.chop(1);
    bool ok = false;
    const int percent = number.toInt(&ok, 10);
    // A leading '+' is rejected here even though toInt accepts it.
    if (!ok || number.startsWith(QLatin1Char('+')) || number.isEmpty()) return std::nullopt;
    // Only the listed steps are accepted, so "175" gives nothing.
    if (std::find(kZoomSteps.begin(), kZoomSteps.end(), percent) == kZoomSteps.end()) return std::nullopt;
    return percent;
}

QString ZoomSettings::defaultPath() { return ViewSettings::defaultPath(); }

int ZoomSettings::load(QString* problem) const {
    ViewSettings settings(path_);
    settings.load();
    if (problem) *problem = settings.problem();
    const auto text = settings.value(kZoomKey);
    // A missing key and an unreadable value both fall back to kDefaultZoom.
    return text ? parseZoom(*text).value_or(kDefaultZoom) : kDefaultZoom;
}

bool ZoomSettings::save(int percent, QString* error) const {
    // The other keys of the file are kept.
    ViewSettings settings(path_);
    settings.load();
    if (!settings.problem().isEmpty()) {
        if (error) *error = settings.problem() + QStringLiteral(", so it is left as it is");
        return false;
    }
    // Only the zoom key changes, and every other key from the reload is written back as it was
    // read.
    settings.setValue(kZoomKey, QString::number(percent));
    return settings.save(error);
}

}  // namespace zelvora::store
