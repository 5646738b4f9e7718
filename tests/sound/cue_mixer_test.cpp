/*
 * Drives the cue mixer through lists of play, stop, rewind and render steps, using four small
 * loaded cues whose sample values show how far each cue has played. It then checks the mixer's
 * queries, stopAll, empty sounds and reloading directly. Render blocks are filled with -1
 * beforehand, so a sample the mixer leaves unwritten shows up as a mismatch instead of passing as
 * silence.
 */
#include "desktop/sound/cue_mixer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelvora::desktop {
namespace {

// Each cue's samples give away its position: Start counts 1 to 6.
const std::vector<std::int16_t> kStart{1, 2, 3, 4, 5, 6};
const std::vector<std::int16_t> kDanger{100, 200, 300};
// Miss and Bar together overflow 16 bits: 30000 + 10000 = 40000 must clip to 32767, and -30000 -
// 10000 = -40000 must clip to -32768. The third sample is 30000 alone, because Bar has only two
// samples.
const std::vector<std::int16_t> kMiss{30000, -30000, 30000};
const std::vector<std::int16_t> kBar{10000, -10000};

// One operation on the mixer. For Render, `cue` is ignored and `heard` gives both the block size
// and the exact samples expected.
struct Step {
    enum Kind { Play, Stop, Rewind, Render } kind;
    Cue cue = Cue::Start;
    std::vector<std::int16_t> heard;  // what Render must give
};

Step play(Cue cue) { return {Step::Play, cue, {}}; }
Step stop(Cue cue) { return {Step::Stop, cue, {}}; }
Step rewind(Cue cue) { return {Step::Rewind, cue, {}}; }
// Cue::Start is only a filler here, because render acts on the whole mix.
Step render(std::vector<std::int16_t> heard) { return {Step::Render, Cue::Start, std::move(heard)}; }

struct MixCase {
    const char* name;
    std::vector<Step> steps;
};

class CueMixerPlaying : public ::testing::TestWithParam<MixCase> {};

TEST_P(CueMixerPlaying, SoundsAsTheOperationsSay) {
    CueMixer mixer;
    mixer.load(Cue::Start, kStart);
    mixer.load(Cue::Danger, kDanger);
    mixer.load(Cue::Miss, kMiss);
    mixer.load(Cue::Bar, kBar);

    // Steps are counted from 1, so a failure message names the step as it appears in the case
    // list.
    int stepNumber = 0;
    for (const Step& step : GetParam().steps) {
        ++stepNumber;
        switch (step.kind) {
        case Step::Play: mixer.play(step.cue); break;
        case Step::Stop: mixer.stop(step.cue); break;
        case Step::Rewind: mixer.rewind(step.cue); break;
        case Step::Render: {
            // The block is sized to the expected samples and prefilled with -1, so render must
            // write every slot.
            std::vector<std::int16_t> out(step.heard.size(), -1);
            mixer.render(out);
            ASSERT_EQ(out, step.heard) << "at step " << stepNumber;
            break;
        }
        }
    }
}

// Each case's name becomes its test name, so names must be unique identifiers. In TwoCuesAddUp,
// Start at 3 and 4 adds to Danger's 100 and 200, giving 103 and 204. With Start stopped, Danger's
// last sample 300 is followed by silence. Start then resumes at 5 and 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, CueMixerPlaying,
    ::testing::Values(
        MixCase{"NothingSoundsBeforePlay", {render({0, 0, 0})}},
        MixCase{"PlayStartsAtTheBeginning", {play(Cue::Start), render({1, 2, 3, 4})}},
        MixCase{"StopSilencesAndKeepsThePosition",
                {play(Cue::Start), render({1, 2}), stop(Cue::Start), render({0, 0}), play(Cue::Start), render({3, 4})}},
        MixCase{"RewindSilencesAndGoesBackToTheStart",
                {play(Cue::Start), render({1, 2, 3}), rewind(Cue::Start), render({0, 0}), play(Cue::Start),
                 render({1, 2})}},
        MixCase{"PlayWhileSoundingGoesOnWithoutRestart",
                {play(Cue::Start), render({1, 2}), play(Cue::Start), render({3, 4})}},
        MixCase{"TheEndFallsSilentMidBlock", {play(Cue::Start), render({1, 2, 3, 4, 5, 6, 0, 0}), render({0, 0})}},
        MixCase{"PlayAtTheEndStartsAgainFromTheBeginning",
                {play(Cue::Start), render({1, 2, 3, 4, 5, 6}), play(Cue::Start), render({1, 2})}},
        MixCase{"StopAndRewindThenPlayRestarts",
                {play(Cue::Start), render({1, 2, 3}), stop(Cue::Start), rewind(Cue::Start), play(Cue::Start),
                 render({1, 2})}},
        MixCase{"TwoCuesAddUpEachFromItsOwnPosition",
                {play(Cue::Start), render({1, 2}), play(Cue::Danger), render({103, 204}), stop(Cue::Start),
                 render({300, 0}), play(Cue::Start), render({5, 6})}},
        MixCase{"AnOperationOnOneCueLeavesTheOthersAlone",
                {play(Cue::Start), play(Cue::Danger), rewind(Cue::Danger), stop(Cue::Bar), render({1, 2})}},
        MixCase{"LoudCuesTogetherClipInsteadOfWrappingRound",
                {play(Cue::Miss), play(Cue::Bar), render({32767, -32768, 30000})}},
        MixCase{"StopAndRewindOfASilentCueChangeNothing",
                {stop(Cue::Start), rewind(Cue::Start), render({0}), play(Cue::Start), render({1})}}),
    [](const ::testing::TestParamInfo<MixCase>& param) { return std::string(param.param.name); });

TEST(CueMixer, TellsWhichCuesSoundAndWhereTheyAre) {
    CueMixer mixer;
    mixer.load(Cue::Start, kStart);
    mixer.load(Cue::Danger, kDanger);
    std::vector<std::int16_t> block(2);

    mixer.play(Cue::Danger);
    mixer.render(block);
    EXPECT_TRUE(mixer.isSounding(Cue::Danger));
    EXPECT_FALSE(mixer.isSounding(Cue::Start));
    EXPECT_TRUE(mixer.anySounding());
    // Danger has three samples, so after one two-sample block it stands at 2. The next block plays
    // its last sample and leaves it at its length, 3, no longer sounding.
    EXPECT_EQ(mixer.position(Cue::Danger), 2u);

    mixer.render(block);
    EXPECT_FALSE(mixer.isSounding(Cue::Danger));
    EXPECT_EQ(mixer.position(Cue::Danger), mixer.length(Cue::Danger));
    EXPECT_FALSE(mixer.anySounding());
}

TEST(CueMixer, StopAllSilencesEveryCueWhereItIs) {
    CueMixer mixer;
    mixer.load(Cue::Start, kStart);
    mixer.load(Cue::Danger, kDanger);
    mixer.play(Cue::Start);
    mixer.play(Cue::Danger);
    std::vector<std::int16_t> block(1);
    mixer.render(block);

    mixer.stopAll();

    EXPECT_FALSE(mixer.anySounding());
    // One one-sample block moved both cues to 1, and stopAll keeps those positions instead of
    // rewinding them.
    EXPECT_EQ(mixer.position(Cue::Start), 1u);
    EXPECT_EQ(mixer.position(Cue::Danger), 1u);
}

TEST(CueMixer, AnEmptySoundNeverSounds) {
    CueMixer mixer;
    // An empty sound stays silent after play, and render still overwrites the -1 fill with zeros.
    mixer.load(Cue::Bar, {});
    mixer.play(Cue::Bar);
    std::vector<std::int16_t> block(2, -1);
    mixer.render(block);
    EXPECT_FALSE(mixer.isSounding(Cue::Bar));
    EXPECT_EQ(block, (std::vector<std::int16_t>{0, 0}));
}

TEST(CueMixer, LoadingReplacesTheSoundAndStartsSilentAtTheBeginning) {
    CueMixer mixer;
    mixer.load(Cue::Start, kStart);
    mixer.play(Cue::Start);
    std::vector<std::int16_t> block(3);
    mixer.render(block);

    // Reloading while the cue sounds silences it, and the next play starts at the new sound's
    // first sample. The third slot of the block is 0, because the new sound has two samples.
    mixer.load(Cue::Start, {7, 8});

    EXPECT_FALSE(mixer.isSounding(Cue::Start));
    mixer.play(Cue::Start);
    mixer.render(block);
    EXPECT_EQ(block, (std::vector<std::int16_t>{7, 8, 0}));
}

}  // namespace
}  // namespace zelvora::desktop
