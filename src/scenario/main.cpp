// zelvora-scenario FILE...: runs each scenario file from a fresh start.
#ifdef ZELVORA_WITH_SNDFILE
#include <sndfile.h>
#endif

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "scenario/scenario.h"

namespace {

namespace fs = std::filesystem;

#ifdef ZELVORA_WITH_SNDFILE
// Gives a recording's length in whole milliseconds, or nothing when the file cannot be opened or
// reports no positive sample rate, which also keeps the division below from dividing by zero.
std::optional<std::int64_t> recordingLength(const fs::path& file) {
    SF_INFO info{};
    SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
    if (!sound) return std::nullopt;
    sf_close(sound);
    if (info.samplerate <= 0) return std::nullopt;
    // Integer division truncates: 10000 frames at 11025 Hz give 10000000 / 11025 = 907 ms.
    return info.frames * 1000 / info.samplerate;
}

// The lengths of the recordings shipped beside the runner, or else in the source tree.
zelvora::scenario::CueLengths shippedCueLengths() {
    // The assumed lengths, in the order of `files` below, used only when no folder holds all four
    // recordings.
    zelvora::scenario::CueLengths lengths{1000, 700, 1200, 120};
    const char* files[] = {"START.WAV", "DANGER.WAV", "MISS.WAV", "BAR.WAV"};
    std::error_code error;
    // If the link cannot be read, the error overload yields an empty path, so this becomes the
    // relative folder "SOUND".
    const fs::path beside = fs::read_symlink("/proc/self/exe", error).parent_path() / "SOUND";
    // The folder beside the runner is tried first; lengths are never mixed across folders, since a
    // folder counts only when all four of its files are read.
    for (const fs::path& folder : {beside, fs::path(ZELVORA_SOURCE_SOUND_DIR)}) {
        bool all = true;
        zelvora::scenario::CueLengths found{};
        // Stops at the first file that fails, leaving that folder's partial lengths unused.
        for (std::size_t i = 0; i < 4 && all; ++i) {
            const auto length = recordingLength(folder / files[i]);
            all = length.has_value();
            if (all) found[i] = *length;
        }
        if (all) return found;
    }
    std::cerr << "zelvora-scenario: the shipped recordings were not found; cue lengths are assumed\n";
    return lengths;
}
#else
// The lengths the recordings in assets/SOUND have (frames * 1000 / rate), for
// a runner that reads no sound file.
zelvora::scenario::CueLengths shippedCueLengths() { return {951, 681, 1191, 31}; }
#endif

}  // namespace

int main(int argc, char** argv) {
    const std::string usage =
        "usage: zelvora-scenario FILE...\n"
        "Runs each scenario file on a fresh device, headless, and prints one line per file.\n"
        "Lines between 'repeat N' and 'end' run N times (blocks may nest).\n"
        "'set NAME N' and 'add NAME N' set and step a counter of the file; '$NAME' as a later word\n"
        "of a line stands for its value, so that each pass of a block can check other values.\n"
        "'expect readout N' checks the four digits of N with leading zeros, as a game shows a score.\n"
        "\n"
        "A replay that the desktop program kept of a game (in ~/.local/share/zelvora/replays/) is a\n"
        "scenario file: to verify one someone sent you, run\n"
        "  zelvora-scenario 2026-12-17_16-20-31_B_120.scenario\n"
        "It passes only when this device plays the same game to its last check; otherwise the\n"
        "first check that fails is named, as in 'FILE:412: expected Score 130, got 120'.\n";
    // Only a lone "--help" prints the usage; among other arguments it is run as a file name.
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::cout << usage;
        return 0;
    }
    if (argc < 2) {
        std::cerr << usage;
        return 2;
    }
    // Read once and shared by every file, so all files run with the same cue lengths.
    const auto lengths = shippedCueLengths();
    int passed = 0, failed = 0;
    for (int i = 1; i < argc; ++i) {
        const auto result = zelvora::scenario::runScenarioFile(argv[i], lengths, std::cout);
        result.passed ? ++passed : ++failed;
    }
    std::cout << passed << " passed, " << failed << " failed" << std::endl;
    // Exit code 0 when every file passed, 1 when any failed; 2 is kept for a missing argument.
    return failed == 0 ? 0 : 1;
}
