#include "desktop/face/zoom.h"

#include <QCommandLineParser>

#include <algorithm>

#include "desktop/face/face_scale.h"
#include "desktop/input/qt_keys.h"
#include "desktop/store/view_settings.h"

namespace zelvora::desktop {

namespace {
const QString kZoomKey = QStringLiteral("zoom");
const QString kZoomOptionName = QStringLiteral("zoom");
}  // namespace

int zoomedIn(int percent) {
    const auto next = std::upper_bound(kZoomSteps.begin(), kZoomSteps.end(), percent);
    return next == kZoomSteps.end() ? kZoomSteps.back() : *next;
}

int zoomedOut(int percent) {
    const auto next = std::lower_bound(kZoomSteps.begin(), kZoomSteps.end(), percent);
    return next == kZoomSteps.begin() ? kZoomSteps.front() : *(next - 1);
}

int largestFittingZoom(int percent, QSize area) {
    for (auto step = kZoomSteps.rbegin(); step != kZoomSteps.rend(); ++step) {
        if (*step > percent) continue;
        const QSize size = FaceScale(*step / 100.0).windowSize();
        if (size.width() <= area.width() && size.height() <= area.height()) return *step;
    }
    return kZoomSteps.front();
}

std::optional<int> parseZoom(const QString& text) {
    QString number = text.trimmed();
    if (number.endsWith(QLatin1Char('%'))) number.chop(1);
    bool ok = false;
    const int percent = number.toInt(&ok, 10);
    if (!ok || number.startsWith(QLatin1Char('+')) || number.isEmpty()) return std::nullopt;
    if (std::find(kZoomSteps.begin(), kZoomSteps.end(), percent) == kZoomSteps.end()) return std::nullopt;
    return percent;
}

ZoomRequest zoomRequestForKey(int qtKey, Qt::KeyboardModifiers modifiers) {
    // The zoom keys are the table of actions': the same table reserves them,
    // so that no key the player binds is one the zoom takes first.
    switch (fixedActionForKey(QKeyCombination(modifiers & ~Qt::KeypadModifier, Qt::Key(qtKey)))
                .value_or(controls::Action::Menu)) {
    case controls::Action::ZoomIn: return ZoomRequest::In;
    case controls::Action::ZoomOut: return ZoomRequest::Out;
    case controls::Action::ZoomReset: return ZoomRequest::Reset;
    default: return ZoomRequest::None;
    }
}

ZoomRequest zoomRequestForWheel(int angleDeltaY, Qt::KeyboardModifiers modifiers) {
    if (!modifiers.testFlag(Qt::ControlModifier) || angleDeltaY == 0) return ZoomRequest::None;
    return angleDeltaY > 0 ? ZoomRequest::In : ZoomRequest::Out;
}

int applyZoomRequest(int percent, ZoomRequest request) {
    switch (request) {
    case ZoomRequest::In: return zoomedIn(percent);
    case ZoomRequest::Out: return zoomedOut(percent);
    case ZoomRequest::Reset: return kDefaultZoom;
    case ZoomRequest::None: break;
    }
    return percent;
}

QString ZoomSettings::defaultPath() { return store::ViewSettings::defaultPath(); }

int ZoomSettings::load(QString* problem) const {
    store::ViewSettings settings(path_);
    settings.load();
    if (problem) *problem = settings.problem();
    const auto text = settings.value(kZoomKey);
    return text ? parseZoom(*text).value_or(kDefaultZoom) : kDefaultZoom;
}

bool ZoomSettings::save(int percent, QString* error) const {
    // The other keys of the file are kept.
    store::ViewSettings settings(path_);
    settings.load();
    if (!settings.problem().isEmpty()) {
        if (error) *error = settings.problem() + QStringLiteral(", so it is left as it is");
        return false;
    }
    settings.setValue(kZoomKey, QString::number(percent));
    return settings.save(error);
}

void addZoomOption(QCommandLineParser& parser) {
    parser.addOption(QCommandLineOption(
        kZoomOptionName, QStringLiteral("Shows the device at PERCENT of its size: 100, 150, 200, 250 or 300."),
        QStringLiteral("PERCENT")));
}

ZoomOption zoomFromCommandLine(const QCommandLineParser& parser) {
    if (!parser.isSet(kZoomOptionName)) return {};
    const QString value = parser.value(kZoomOptionName);
    if (const auto percent = parseZoom(value)) return {percent, {}};
    return {std::nullopt, QStringLiteral("--zoom %1: the zoom must be one of 100, 150, 200, 250 and 300 (percent)")
                              .arg(value.isEmpty() ? QStringLiteral("\"\"") : value)};
}

}  // namespace zelvora::desktop
