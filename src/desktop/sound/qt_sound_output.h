// The desktop program's sound: the four cue players of the device, mixed into
// one stream on the default audio output of the sound server.
//
// Lives on the UI thread, inside a running Qt event loop, and must be
// destroyed before the application object. Play, stop and rewind never talk
// to the sound server: they change the players, and the mix reaches the
// output from the event loop, on the same thread. The players' positions are
// those of the mix, which runs up to one output buffer (about 30 ms) ahead of
// what is heard; Stop and Rewind are heard within that time. A stream left
// silent for a while is closed, as even a suspended one keeps the sound
// library's thread waking for the server's timing; the next play opens it
// again, which costs that play one round trip to the server.
#pragma once

#include <QAudio>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QTimer>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/sound/cue_mixer.h"
#include "desktop/sound/desktop_sound.h"

class QAudioSink;
class QIODevice;

namespace zelvora::desktop {

// The output the cues are mixed for: the sound server's default output and
// the format the mix takes there, or why there is none.
struct OutputChoice {
    QAudioDevice device;
    QAudioFormat format;
    std::optional<std::string> error;
};

// Reaches the sound server and chooses the output. Most of its time is spent
// waiting for the server's answers, so the program runs it on a thread of its
// own as soon as it starts, even before the application object exists.
OutputChoice chooseOutput();

class QtSoundOutput final : public DesktopSound {
public:
    // Cue paths are resolved against baseDir, or against the working
    // directory at the time of opening when baseDir is empty.
    explicit QtSoundOutput(std::filesystem::path baseDir = {});
    // Cue paths are looked up in each folder in turn (locateCueFile); an
    // empty folder stands for the working directory at the time of opening.
    explicit QtSoundOutput(std::vector<std::filesystem::path> searchFolders);
    ~QtSoundOutput() override;
    QtSoundOutput(const QtSoundOutput&) = delete;
    QtSoundOutput& operator=(const QtSoundOutput&) = delete;

    // Takes an output chosen elsewhere (see chooseOutput) instead of
    // reaching the server itself at the first open.
    void useOutputChoice(OutputChoice choice);
    void chooseNow() override;
    void openStream() override;

    std::optional<std::string> open(Cue cue, const std::string& path) override;
    void play(Cue cue) override;
    void stop(Cue cue) override;
    void rewind(Cue cue) override;
    void setMuted(bool muted) override { muted_ = muted; }
    bool muted() const { return muted_; }

    bool isOpen(Cue cue) const;
    bool isSounding(Cue cue) const;
    // The rate, in samples per second, at which the cues are mixed; 0 before a device is found.
    int mixRate() const { return mixRate_; }
    // The audio output went away while the program ran: from then on all is
    // silent. Noticed at the first play or top-up after the loss.
    bool outputLost() const { return outputLost_; }
    // Whether the output is idle at the server: its stream not opened yet, or
    // suspended, as it is whenever nothing has sounded for a while.
    bool outputSuspended() const;
    // Whether the stream is open at the server (suspended or not).
    bool streamOpen() const { return sink_ != nullptr; }
    // How long a silent stream stays open (kDefaultCloseAfter unless set).
    void setCloseAfter(std::chrono::milliseconds silence) { closeTimer_.setInterval(silence); }
    static constexpr std::chrono::milliseconds kDefaultCloseAfter{5000};

private:
    using Clock = std::chrono::steady_clock;

    void requestFeed();
    void feed();
    bool checkOutput();
    void loseOutput();
    void closeStream();

    std::vector<std::filesystem::path> searchFolders_;
    CueMixer mixer_;
    std::array<bool, kCueCount> open_{};
    std::optional<OutputChoice> choice_;
    bool outputLost_ = false;
    bool muted_ = false;
    int mixRate_ = 0;

    std::unique_ptr<QAudioSink> sink_;
    QIODevice* sinkInput_ = nullptr;  // owned by the sink while it runs
    QTimer feedTimer_;
    QTimer closeTimer_;
    bool feedRequested_ = false;
    Clock::time_point lastSound_{};
    std::vector<std::int16_t> block_;
};

}  // namespace zelvora::desktop
