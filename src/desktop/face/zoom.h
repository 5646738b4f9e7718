// The sizes the player can show the device at, how they are asked for (keys
// with Ctrl held, the wheel with Ctrl held, the command line) and where the
// choice is kept between runs: a small settings file of the program's own,
// never the high-score file.
#pragma once

#include <QSize>
#include <QString>
#include <Qt>

#include <array>
#include <optional>

class QCommandLineParser;

namespace zelvora::desktop {

inline constexpr std::array<int, 5> kZoomSteps = {100, 150, 200, 250, 300};
inline constexpr int kDefaultZoom = 100;

// The next larger and smaller step; the ends stay where they are.
int zoomedIn(int percent);
int zoomedOut(int percent);

// The largest step up to `percent` at which the face fits in `area`
// (logical pixels); the smallest step when none does.
int largestFittingZoom(int percent, QSize area);

// "150" or "150%" for one of the steps; nothing otherwise.
std::optional<int> parseZoom(const QString& text);

enum class ZoomRequest { None, In, Out, Reset };

// The zoom keys of the table of actions (Ctrl+Plus or Ctrl+=, Ctrl+Minus or
// Ctrl+_, Ctrl+0, Shift as the layout needs); nothing without Ctrl, or with
// Alt or Meta, so every other key stays the device's.
ZoomRequest zoomRequestForKey(int qtKey, Qt::KeyboardModifiers modifiers);
// The wheel turned with Ctrl held: away from the player zooms in.
ZoomRequest zoomRequestForWheel(int angleDeltaY, Qt::KeyboardModifiers modifiers);
int applyZoomRequest(int percent, ZoomRequest request);

// The zoom kept in the view settings file: the line "zoom=PERCENT".
class ZoomSettings {
public:
    // $XDG_CONFIG_HOME/Quenmoth/zelvora-view.conf (~/.config when unset).
    static QString defaultPath();
    explicit ZoomSettings(QString path = defaultPath()) : path_(std::move(path)) {}

    // The zoom kept by the last run; 100 when the file is missing or damaged.
    // Why the file could not be read goes to `problem` (left empty when it
    // could, or is missing).
    int load(QString* problem = nullptr) const;
    // Keeps `percent` (replacing the file whole); false, with the reason in
    // `error`, when it cannot be written. A file that cannot be read is left
    // as it is: replacing it would lose the other parts' settings.
    bool save(int percent, QString* error = nullptr) const;
    const QString& path() const { return path_; }

private:
    QString path_;
};

// --zoom PERCENT on the command line.
void addZoomOption(QCommandLineParser& parser);

struct ZoomOption {
    std::optional<int> percent;  // nothing when the option is not given
    QString error;               // why the value cannot be used; empty when it can
};
ZoomOption zoomFromCommandLine(const QCommandLineParser& parser);

}  // namespace zelvora::desktop
