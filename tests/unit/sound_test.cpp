// The cue players and the position model of the simulated sound.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/sound/cues.h"
#include "scenario/simulated_sound.h"

namespace zelvora {
namespace {

using scenario::SimulatedSound;

// The actions a script step can take; Check runs no action and instead compares the cue's sounding
// flag and position with the step's expected values.
enum class Op { Play, Stop, Rewind, Check };

// One scripted event. `at` is written to the clock before the operation runs, so steps that share
// a time all happen at the same instant.
struct Step {
    std::int64_t at;
    Op op;
    bool sounding = false;      // for Check
    std::int64_t position = 0;  // for Check
};

// A named script for the Danger cue with the given length in clock units; `what` is added to every
// failure message so a broken case can be found.
struct Case {
    const char* what;
    std::int64_t length;
    std::vector<Step> steps;
};

// Worked example for "a Play at the end rewinds first": with length 1000, Play at 0 ends at 1000
// with position 1000. A Play at 1500 then starts over from 0, so position 999 is reached at 2499
// and silence comes at 2500.
TEST(SimulatedSoundTest, PositionModel) {
    // clang-format off
    const std::vector<Case> cases{
        {"plays its length from the start, then is silent at the end",
         1000,
         {{0, Op::Play}, {999, Op::Check, true, 999}, {1000, Op::Check, false, 1000}, {5000, Op::Check, false, 1000}}},
        {"a Play at the end rewinds first",
         1000,
         {{0, Op::Play}, {1500, Op::Play}, {1500, Op::Check, true, 0}, {2499, Op::Check, true, 999},
          {2500, Op::Check, false, 1000}}},
        {"a Play while sounding goes on without a restart",
         1000,
         {{0, Op::Play}, {600, Op::Play}, {600, Op::Check, true, 600}, {999, Op::Check, true, 999},
          {1000, Op::Check, false, 1000}}},
        {"Stop keeps the position; the next Play goes on from there",
         1000,
         {{0, Op::Play}, {300, Op::Stop}, {300, Op::Check, false, 300}, {2000, Op::Check, false, 300},
          {2000, Op::Play}, {2699, Op::Check, true, 999}, {2700, Op::Check, false, 1000}}},
        {"Stop of a silent cue changes nothing",
         1000,
         {{0, Op::Stop}, {0, Op::Check, false, 0}, {100, Op::Play}, {1099, Op::Check, true, 999}}},
        {"Rewind silences a sounding cue and goes back to the start",
         1000,
         {{0, Op::Play}, {400, Op::Rewind}, {400, Op::Check, false, 0}, {900, Op::Check, false, 0},
          {900, Op::Play}, {1899, Op::Check, true, 999}, {1900, Op::Check, false, 1000}}},
        {"Stop and Rewind then Play restarts from the start",
         1000,
         {{0, Op::Play}, {700, Op::Stop}, {700, Op::Rewind}, {700, Op::Play}, {1699, Op::Check, true, 999}}},
        {"a cue of no length never sounds", 0, {{0, Op::Play}, {0, Op::Check, false, 0}}},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The clock lambda captures `now` by reference, so assigning `now` moves simulated time
        // without any call into the sound.
        std::int64_t now = 0;
        // A fresh sound for each case, so a position left by one case cannot leak into the next.
        SimulatedSound sound([&] { return now; });
        sound.setLength(Cue::Danger, c.length);
        // open returns an error text only when it fails. ASSERT ends the whole test here, because
        // later steps would be meaningless without an opened cue.
        ASSERT_FALSE(sound.open(Cue::Danger, ".\\SOUND\\DANGER.WAV").has_value());
        for (const auto& step : c.steps) {
            // The clock is moved before the operation, so Play and Stop act at the step's own
            // time.
            now = step.at;
            switch (step.op) {
            case Op::Play: sound.play(Cue::Danger); break;
            case Op::Stop: sound.stop(Cue::Danger); break;
            case Op::Rewind: sound.rewind(Cue::Danger); break;
            case Op::Check:
                EXPECT_EQ(sound.isSounding(Cue::Danger), step.sounding) << c.what << " at " << step.at;
                EXPECT_EQ(sound.position(Cue::Danger), step.position) << c.what << " at " << step.at;
                break;
            }
        }
    }
}

// Only Start and Bar get lengths. Danger and Miss are rewound or stopped without ever being
// played, and none of this may disturb the two running cues.
TEST(SimulatedSoundTest, CuesAreIndependent) {
    std::int64_t now = 0;
    SimulatedSound sound([&] { return now; });
    sound.setLength(Cue::Start, 1000);
    sound.setLength(Cue::Bar, 200);
    sound.play(Cue::Start);
    now = 100;
    sound.play(Cue::Bar);
    // Rewind and Stop on cues that never sounded must leave them silent and must not touch other
    // cues.
    sound.rewind(Cue::Danger);
    sound.stop(Cue::Miss);
    now = 250;
    EXPECT_TRUE(sound.isSounding(Cue::Start));
    EXPECT_TRUE(sound.isSounding(Cue::Bar));
    // Bar started at 100 and stops at 250, so its position freezes at 150. Start began at 0 and
    // keeps running to 250.
    sound.stop(Cue::Bar);
    EXPECT_TRUE(sound.isSounding(Cue::Start));
    EXPECT_EQ(sound.position(Cue::Start), 250);
    EXPECT_EQ(sound.position(Cue::Bar), 150);
    EXPECT_FALSE(sound.isSounding(Cue::Danger));
    EXPECT_FALSE(sound.isSounding(Cue::Miss));
}

TEST(SimulatedSoundTest, MissingFolderFailsEveryOpenNamingTheFile) {
    // The clock stays at 0 because this test never looks at time.
    SimulatedSound sound([] { return 0; });
    // With the folder marked missing, open fails. The test only requires that the file name
    // appears somewhere in the error text.
    sound.setMissingFolder(true);
    const auto error = sound.open(Cue::Start, ".\\SOUND\\START.WAV");
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("START.WAV"), std::string::npos) << *error;
}

// A sound output whose open fails at a chosen cue with a chosen text, and
// which records what reaches it.
class ScriptedOutput final : public SoundOutput {
public:
    // Left empty, `failAt == cue` is false for every cue, so open never fails.
    std::optional<Cue> failAt;
    // Returned as the error even when empty. An engaged optional holding "" still counts as a
    // failure, and the Bar case relies on that.
    std::string failText;
    // Each call reaching the output, as text such as "open <path>" or "play Danger", so whole call
    // sequences can be compared at once.
    std::vector<std::string> calls;

    std::optional<std::string> open(Cue cue, const std::string& path) override {
        calls.push_back("open " + path);
        if (failAt == cue) return failText;
        return std::nullopt;
    }
    void play(Cue cue) override { calls.push_back("play " + std::string(cueName(cue))); }
    void stop(Cue cue) override { calls.push_back("stop " + std::string(cueName(cue))); }
    void rewind(Cue cue) override { calls.push_back("rewind " + std::string(cueName(cue))); }
};

// The text of the failure that ended the opening, if any.
std::optional<std::string> openError(CuePlayers& players) {
    // openAll reports failure by throwing std::runtime_error; its message is turned into an
    // optional so EXPECT_EQ can compare it. Other exception types propagate and fail the test.
    try {
        players.openAll();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return std::nullopt;
}

// The expected paths show the opening order Start, Danger, Miss, Bar. The Bar case shows that an
// empty failure text from the output reaches the caller as "Unknown error code".
TEST(CuePlayersTest, OpeningStopsAtTheFirstFailure) {
    struct OpenCase {
        std::optional<Cue> failAt;
        std::string failText;
        std::optional<std::string> error;
        std::vector<std::string> opened;
    };
    // clang-format off
    const std::vector<OpenCase> cases{
        {std::nullopt, "", std::nullopt,
         {".\\SOUND\\START.WAV", ".\\SOUND\\DANGER.WAV", ".\\SOUND\\MISS.WAV", ".\\SOUND\\BAR.WAV"}},
        {Cue::Start, "The specified file was not found.", "The specified file was not found.", {".\\SOUND\\START.WAV"}},
        {Cue::Miss, "No sound device.", "No sound device.",
         {".\\SOUND\\START.WAV", ".\\SOUND\\DANGER.WAV", ".\\SOUND\\MISS.WAV"}},
        {Cue::Bar, "", "Unknown error code",
         {".\\SOUND\\START.WAV", ".\\SOUND\\DANGER.WAV", ".\\SOUND\\MISS.WAV", ".\\SOUND\\BAR.WAV"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        ScriptedOutput output;
        output.failAt = c.failAt;
        output.failText = c.failText;
        CuePlayers players(output);
        std::vector<std::string> noted;
        // Each operation is recorded as "Op:Cue" so the listener's traffic can be counted and
        // compared.
        players.setListener(
            [&](CueOp op, Cue cue) { noted.push_back(std::string(cueOpName(op)) + ":" + std::string(cueName(cue))); });
        EXPECT_EQ(openError(players), c.error);
        std::vector<std::string> expectedCalls;
        for (const auto& path : c.opened) expectedCalls.push_back("open " + path);
        EXPECT_EQ(output.calls, expectedCalls);
        // The failed open is also noted, so one note is expected per attempted path, counting the
        // failing one.
        EXPECT_EQ(noted.size(), c.opened.size());
        const std::vector<Cue> all{Cue::Start, Cue::Danger, Cue::Miss, Cue::Bar};
        for (std::size_t i = 0; i < all.size(); ++i) {
            // Example with failAt Miss and 3 paths opened: Start and Danger are open. Miss has
            // index 2, which is below 3, but it failed. Bar has index 3, which is not below 3, so
            // it was never tried. This relies on `all` being in the opening order.
            const bool shouldBeOpen = i < c.opened.size() && all[i] != c.failAt;
            EXPECT_EQ(players.isOpen(all[i]), shouldBeOpen) << cueName(all[i]);
        }
    }
}

// Miss fails, so only Start and Danger are open and Bar is never attempted. The listener still
// hears about every cue, while the output receives calls only for the two open players.
TEST(CuePlayersTest, EveryOperationIsNotedButOnlyOpenPlayersReceiveIt) {
    ScriptedOutput output;
    output.failAt = Cue::Miss;
    output.failText = "No sound device.";
    CuePlayers players(output);
    std::vector<std::string> noted;
    players.setListener(
        [&](CueOp op, Cue cue) { noted.push_back(std::string(cueOpName(op)) + ":" + std::string(cueName(cue))); });
    // The opening traffic is cleared so only the calls below are compared.
    ASSERT_TRUE(openError(players).has_value());
    output.calls.clear();
    noted.clear();

    players.Play(Cue::Danger);
    players.Play(Cue::Miss);
    // The noted list shows BloccaMPlayers issues Stop for all four cues, in table order, before
    // any Rewind.
    players.BloccaMPlayers();
    EXPECT_EQ(noted,
              (std::vector<std::string>{"Play:Danger", "Play:Miss", "Stop:Start", "Stop:Danger", "Stop:Miss",
                                        "Stop:Bar", "Rewind:Start", "Rewind:Danger", "Rewind:Miss", "Rewind:Bar"}));
    EXPECT_EQ(output.calls,
              (std::vector<std::string>{"play Danger", "stop Start", "stop Danger", "rewind Start", "rewind Danger"}));
}

// The simulated sound is the output here, so the player operations move real positions. At 600,
// Start is at 600, Bar is stopped at 400 and Miss is at 200.
TEST(CuePlayersTest, BloccaMPlayersLeavesEveryCueSilentAtItsStart) {
    std::int64_t now = 0;
    SimulatedSound sound([&] { return now; });
    for (Cue cue : {Cue::Start, Cue::Danger, Cue::Miss, Cue::Bar}) sound.setLength(cue, 1000);
    CuePlayers players(sound);
    ASSERT_FALSE(openError(players).has_value());
    players.Play(Cue::Start);
    players.Play(Cue::Bar);
    now = 400;
    players.Stop(Cue::Bar);
    players.Play(Cue::Miss);
    now = 600;
    players.BloccaMPlayers();
    for (Cue cue : {Cue::Start, Cue::Danger, Cue::Miss, Cue::Bar}) {
        EXPECT_FALSE(sound.isSounding(cue)) << cueName(cue);
        EXPECT_EQ(sound.position(cue), 0) << cueName(cue);
    }
    // Start restarts at 600 and must still sound at 1599, a full 1000 later. Had BloccaMPlayers
    // not rewound it, playback would resume from 600 and fall silent at 1000.
    players.Play(Cue::Start);
    now = 1599;
    EXPECT_TRUE(sound.isSounding(Cue::Start));
}

}  // namespace
}  // namespace zelvora
