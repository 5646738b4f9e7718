/*
 * Runs a parsed scenario Script against a Device built on simulated ports for sound, store, clock,
 * random draws and desktop, and counts and reports its checks. runTo walks the steps until a wait
 * reaches the caller's time, keeping repeat blocks on a stack of frames. step dispatches each
 * command: it applies set-up, drives the device, forces draws or checks state through expectCheck.
 * Limits on lines, words, ticks and virtual time turn a runaway file into a ScriptError, which
 * fail records before the run ends. finish then decides the pass once and reports a summary.
 */
#include "scenario/execution.h"

#include <algorithm>
#include <ostream>
#include <tuple>

#include "scenario/variables.h"

namespace zelvora::scenario {

namespace {

// What separates words: the blanks that stream extraction skips.
constexpr std::string_view kBlanks = " \t\n\v\f\r";
// Forced draws waiting for the ticks that take them; a recorded game holds a
// few at a time.
constexpr std::size_t kMaxWaitingDraws = 1000000;
// What `dump` costs against the words a file may run: it prints a page, and
// a file may print a thousand.
constexpr std::int64_t kDumpWords = 100000;

std::string str(std::string_view text) { return std::string(text); }

// Backslashes become slashes, so that "a\b.wav" and "a/b.wav" match in an opened check.
std::string normalisedPath(std::string text) {
    for (char& c : text)
        if (c == '\\') c = '/';
    return text;
}

// A cue-log entry packs op * kCueCount + cue into one byte, as ensureStarted stores it. Division
// gives back the op and the remainder gives back the cue.
std::string cueOpText(std::uint8_t entry) {
    return str(cueOpName(static_cast<CueOp>(entry / kCueCount))) + ":" +
           str(cueName(static_cast<Cue>(entry % kCueCount)));
}

// The command a step stands for, as the line names it.
std::string commandName(const Script& script, const Step& step) {
    // Set-up commands have fixed names; any other step is named by the first word of its raw text,
    // and a line with no words gives an empty name.
    switch (step.op) {
    case Op::Start: return "start";
    case Op::Time: return "time";
    case Op::Screen: return "screen";
    case Op::Stored: return "stored";
    case Op::NoSound: return "nosound";
    case Op::CueLength: return "cuelength";
    default: break;
    }
    std::vector<std::string_view> words;
    splitWords(script.rawText(step), words);
    return words.empty() ? std::string() : str(words[0]);
}

// The three window codes have their own names, and any other number is read as a ControlId.
std::string windowOrControlName(std::int32_t name) {
    switch (name) {
    case kWindowForm1: return "Form1";
    case kWindowSplash: return "SplashForm";
    case kWindowAbout: return "AboutForm";
    default: return str(controlInfo(static_cast<ControlId>(name)).name);
    }
}

}  // namespace

std::optional<std::string> HeardSound::open(Cue cue, const std::string& path) {
    // The simulated sound alone decides the result. The heard output is opened only when that
    // succeeds, and a failure there only marks the cue as unheard, without failing the script.
    auto failure = simulated_.open(cue, path);
    if (!failure && heard_) heardOpen_[static_cast<std::size_t>(cue)] = !heard_->open(cue, path).has_value();
    return failure;
}

void HeardSound::play(Cue cue) {
    simulated_.play(cue);
    // Only cues that the heard output opened are played on it; play, stop and rewind on the
    // simulation are always made.
    if (heard_ && heardOpen_[static_cast<std::size_t>(cue)]) heard_->play(cue);
}

void HeardSound::stop(Cue cue) {
    simulated_.stop(cue);
    if (heard_ && heardOpen_[static_cast<std::size_t>(cue)]) heard_->stop(cue);
}

void HeardSound::rewind(Cue cue) {
    simulated_.rewind(cue);
    if (heard_ && heardOpen_[static_cast<std::size_t>(cue)]) heard_->rewind(cue);
}

// The sound and clock read device time through lambdas that give 0 while device_ is still null,
// because they are built before the device that uses them.
Execution::Execution(std::string name, const Script& script, const CueLengths& lengths, std::ostream* out,
                     const Limits& limits, SoundOutput* heard)
    : name_(std::move(name)), script_(script), out_(out), limits_(limits),
      sound_([this] { return device_ ? device_->now() : 0; }), heardSound_(sound_, heard),
      clock_([this] { return device_ ? device_->now() : 0; }),
      device_(std::make_unique<Device>(Ports{heardSound_, store_, clock_, random_, desktop_})) {
    // Every cue starts at its length from `lengths`; a cuelength line can change one later.
    for (int i = 0; i < kCueCount; ++i) sound_.setLength(static_cast<Cue>(i), lengths[static_cast<size_t>(i)]);
}

void Execution::report(const std::string& text) {
    // Text passes through printable, and with no stream nothing is written.
    if (out_) *out_ << printable(text) << "\n";
}

// The message names the current line. Only the first failure of the file is kept as firstFailure,
// so later ones are reported but do not replace it.
void Execution::fail(const std::string& message) {
    const std::string line = name_ + ":" + std::to_string(lineNumber_) + ": error: " + message;
    report(line);
    result_.error = true;
    // Empty check, expected and got mark a line that could not run, as opposed to a check that
    // failed.
    if (!result_.firstFailure) result_.firstFailure = Failure{name_, lineNumber_, {}, {}, {}, printable(line)};
}

// A failed check does not stop the run: it is counted, reported and, when it is the first failure,
// kept.
void Execution::checkFailed(std::string what, std::string expected, std::string got) {
    ++result_.failedChecks;
    const std::string line =
        name_ + ":" + std::to_string(lineNumber_) + ": expected " + what + " " + expected + ", got " + got;
    report(line);
    if (!result_.firstFailure)
        result_.firstFailure =
            Failure{name_, lineNumber_, std::move(what), std::move(expected), std::move(got), printable(line)};
}

// Returns false while a wait still reaches past `until`, and true once the file has ended or
// failed; after that, calls do nothing. For example, with a wait ending at 5000, runTo(3000) moves
// the device to 3000 and returns false, and runTo(6000) completes the wait and goes on to the next
// steps.
bool Execution::runTo(std::int64_t until) {
    if (ended_) return true;
    try {
        // A layout error found when the file was read is raised on the first call, at the line it
        // names, before any step runs.
        if (script_.layout) {
            lineNumber_ = script_.layout->line;
            throw ScriptError(script_.layout->what);
        }
        const std::vector<Step>& steps = script_.steps;
        for (;;) {
            // A wait left open by an earlier call is resumed before any further step.
            if (waitEnd_ && !continueWait(until)) return false;
            // A frame holds the repeat's index, its end's index and the passes left. For "repeat
            // 3", left goes 3 to 2 to 1, jumping back twice; on the third arrival it reaches 0 and
            // the frame is popped, so the body runs three times.
            if (!frames_.empty() && next_ == frames_.back().end) {
                // A block's `end`, reached once a pass.
                lineNumber_ = static_cast<int>(steps[next_].line);
                charge(steps[next_], 1);
                if (--frames_.back().left > 0) {
                    next_ = frames_.back().repeat + 1;
                } else {
                    frames_.pop_back();
                    ++next_;
                }
                continue;
            }
            // Running past the last step ends the file normally.
            if (next_ >= steps.size()) break;
            const Step& current = steps[next_];
            lineNumber_ = static_cast<int>(current.line);
            step(script_, current);
        }
    } catch (const ScriptError& error) {
        // Any ScriptError ends the run for good: fail records it, and ended_ is set below.
        fail(error.message);
    }
    ended_ = true;
    return true;
}

FileResult Execution::finish() {
    // Before the run has ended, or on a second call, the result is returned as it stands and no
    // summary is reported.
    if (!ended_ || finished_) return result_;
    finished_ = true;
    // Passing needs both no error and no failed check; a file with no checks at all passes.
    result_.passed = !result_.error && result_.failedChecks == 0;
    if (result_.passed)
        report(name_ + ": ok (" + std::to_string(result_.checks) + " checks)");
    else if (result_.error)
        report(name_ + ": FAILED (error at line " + std::to_string(lineNumber_) + ")");
    else
        report(name_ + ": FAILED (" + std::to_string(result_.failedChecks) + " of " + std::to_string(result_.checks) +
               " checks)");
    return result_;
}

void Execution::charge(const Step&, std::int64_t words) {
    // Every line run counts once, so a body repeated 1000 times is charged 1000 times; its words
    // add up separately against wordsRun.
    if (++linesRun_ > limits_.linesRun)
        throw ScriptError("the file runs more than " + std::to_string(limits_.linesRun) + " lines");
    wordsRun_ += words;
    if (wordsRun_ > limits_.wordsRun)
        throw ScriptError("the file runs more than " + std::to_string(limits_.wordsRun) + " words");
}

void Execution::ensureStarted() {
    if (started_) return;
    started_ = true;
    // The listener is set before start, so the cues the device plays while starting are logged
    // too. Each op and cue pair is packed into one byte entry.
    device_->cues().setListener([this](CueOp op, Cue c) {
        cueLog_.push_back(static_cast<std::uint8_t>(static_cast<int>(op) * kCueCount + static_cast<int>(c)));
    });
    device_->start();
}

// A count of 0 jumps past the block's end without running its body. Otherwise the frame returns to
// index + 1 after each pass.
void Execution::enterBlock(std::uint32_t index, std::int64_t count) {
    const std::uint32_t end = script_.blockEnd(script_.steps[index]);
    if (count == 0) {
        next_ = end + 1;
        return;
    }
    frames_.push_back(Frame{index, end, count});
    next_ = index + 1;
}

void Execution::startWait(std::int64_t ms) {
    // waited_ totals every wait the file asks for, repeats included, against the virtual-time
    // limit; waitEnd_ is the absolute device time at which this wait is over.
    waited_ += ms;
    if (waited_ > limits_.virtualMs)
        throw ScriptError("the waits add up to more than " + std::to_string(limits_.virtualMs) + " ms of virtual time");
    waitEnd_ = now() + ms;
}

bool Execution::continueWait(std::int64_t until) {
    // The device moves only as far as the caller allows. After the game asked to quit, time is
    // counted in waitedAfterExit_ instead, since nothing runs any more.
    const std::int64_t target = std::min(until, *waitEnd_);
    if (quitAsked())
        waitedAfterExit_ += std::max<std::int64_t>(0, target - now());
    else
        advanceDevice(target);
    if (target < *waitEnd_) return false;
    waitEnd_.reset();
    return true;
}

// Every tick that falls due is delivered at its time, as `Device::advanceTo`
// does; each instant with ticks is counted against the file's limit.
void Execution::advanceDevice(std::int64_t to) {
    // Each due instant is delivered by its own advanceTo, so ticks keep their order and timing,
    // and each instant counts once against deviceTicks.
    for (auto due = device_->nextTimerDue(); due && *due <= to; due = device_->nextTimerDue()) {
        if (++ticks_ > limits_.deviceTicks)
            throw ScriptError("the device's timers tick more than " + std::to_string(limits_.deviceTicks) +
                              " times (a held TIME button ticks every millisecond)");
        device_->advanceTo(*due);
    }
    // Then the device reaches `to` itself, even when no timer falls due there.
    device_->advanceTo(to);
}

// The line as it runs: from its word `first` on, each word `$NAME` is replaced
// by the value of that counter; the rest of the line stays as written.
std::string Execution::withCounters(std::string_view raw, std::size_t first) const {
    // Only the text before '#' is kept. Blanks between words are copied as written, so only the
    // words change: "wait  $t" with t = 500 becomes "wait  500".
    const std::string_view text = raw.substr(0, raw.find('#'));
    std::string expanded;
    std::size_t pos = 0;
    for (std::size_t index = 0;; ++index) {
        const std::size_t start = std::min(text.find_first_not_of(kBlanks, pos), text.size());
        expanded.append(text, pos, start - pos);
        // The loop ends at the first position where only blanks remain.
        if (start == text.size()) return expanded;
        pos = std::min(text.find_first_of(kBlanks, start), text.size());
        const std::string_view word = text.substr(start, pos - start);
        // Words before `first` stay literal, which keeps the command, and for set and add the
        // counter's name, from being replaced.
        if (index >= first && word[0] == '$')
            expanded += counterValue(word);
        else
            expanded.append(word);
    }
}

std::string Execution::counterValue(std::string_view word) const {
    // The '$' is stripped before the lookup, and an unknown name stops the file.
    const auto found = counters_.find(word.substr(1));
    if (found == counters_.end()) throw ScriptError("unknown counter: " + str(word));
    return std::to_string(found->second);
}

// A kept line, read now: counters put in, or the reason it cannot be run given.
void Execution::runKept(const Step& kept) {
    // A line kept as text is read again after its counters are put in, as a one-line Script of its
    // own. Because that Script is not script_, step neither charges it again nor moves next_.
    const std::string_view raw = script_.rawText(kept);
    Script now;
    if (kept.op == Op::Unreadable) {
        readLineInto(now, kept.line, raw);  // throws its reason
        // Reached only if reading the unreadable line again raises nothing.
        throw ScriptError("the line cannot be run");
    }
    std::vector<std::string_view> words;
    splitWords(raw, words);
    // set and add name a counter at word 1, so their substitution starts at word 2.
    const bool namesCounter = words[0] == "set" || words[0] == "add";
    const std::string line = withCounters(raw, namesCounter ? 2 : 1);
    readLineInto(now, kept.line, line);
    step(now, now.steps.back());
}

void Execution::step(const Script& script, const Step& current) {
    // Only steps of the file itself are charged and move next_; re-read lines of runKept are
    // neither.
    const bool top = &script == &script_;
    if (current.op == Op::Repeat) {
        // A repeat costs two words whether its count is written out or given by a counter.
        charge(current, 2);
        std::int64_t count = 0;
        if (script.keepsText(current)) {
            const std::string line = withCounters(script.rawText(current), 1);
            std::vector<std::string_view> words;
            splitWords(line, words);
            if (words.size() != 2) throw ScriptError("usage: repeat N");
            Script read;
            readLineInto(read, current.line, line);  // throws the reason the count cannot be read
            // The count is the argument after the repeat's first slot, read the same way for a
            // kept line as for a written one.
            count = read.args[read.steps.back().value + 1];
        } else {
            count = script.args[current.value + 1];
        }
        // next_ is still the repeat's own index here, because the ++next_ below is skipped.
        return enterBlock(static_cast<std::uint32_t>(next_), count);
    }
    if (top) {
        // dump is charged kDumpWords because it prints a page; other lines are charged their word
        // count in extra.
        charge(current, 1 + (current.op == Op::Dump ? kDumpWords : current.extra));
        ++next_;
    }
    const When when = whenOf(current);
    if (when == When::SetUp && started_)
        throw ScriptError("set-up command after start-up: " + commandName(script, current));
    // The first command that needs a running device starts it, so a file may leave out "start".
    if (when == When::Running) ensureStarted();
    if (script.keepsText(current)) return runKept(current);

    Device& d = *device_;
    const auto arg = [&](std::size_t i) { return script.args[current.value + i]; };
    switch (current.op) {
    case Op::Start: ensureStarted(); break;
    case Op::Time: clock_.setStart(current.value); break;
    case Op::Screen:
        desktop_.width = arg(0);
        desktop_.height = arg(1);
        break;
    case Op::Stored: store_.writeText(str(script.text(current.value)), str(script.text(current.value + 2))); break;
    case Op::NoSound: sound_.setMissingFolder(true); break;
    case Op::CueLength: sound_.setLength(static_cast<Cue>(flagOf(current)), current.value); break;
    case Op::Set:
    case Op::Add: {
        const std::string_view name = script.text(current.value);
        // The 64-bit value spans two 32-bit slots, the low one read unsigned: -5 is stored as low
        // -5 and high -1, and 4294967291 - 4294967296 gives -5 back.
        const std::int64_t value = static_cast<std::int64_t>(static_cast<std::uint32_t>(arg(2))) |
                                   static_cast<std::int64_t>(arg(3)) * (1LL << 32);
        if (current.op == Op::Set) {
            counters_[str(name)] = value;
            break;
        }
        const auto found = counters_.find(name);
        if (found == counters_.end()) throw ScriptError("unknown counter: " + str(name));
        // An add may not take a counter past plus or minus 10^15; set stores its value without
        // that bound.
        constexpr std::int64_t kMaxCounter = 1000000000000000;
        const std::int64_t sum = found->second + value;
        if (sum < -kMaxCounter || sum > kMaxCounter)
            throw ScriptError(str(name) + " out of range: " + std::to_string(sum));
        found->second = sum;
        break;
    }
    // Only the wait's end is set here; the device moves toward it in continueWait, on the next
    // pass of runTo's loop.
    case Op::Wait: startWait(waitOf(current)); break;
    case Op::Play:
        // After the game asked to quit, its message loop is over, so input steps are skipped
        // without error.
        if (!quitAsked()) d.Puls_PlayClick();
        break;
    case Op::Down:
    case Op::Up: {
        // With extra set, the line placed the press: the control and x, y are in args. Otherwise
        // the control is in value and the press lands at 0, 0.
        const bool placed = current.extra != 0;
        const auto control = static_cast<ControlId>(placed ? arg(0) : static_cast<std::int32_t>(current.value));
        const auto b = static_cast<MouseButton>(flagOf(current));
        const int x = placed ? arg(1) : 0, y = placed ? arg(2) : 0;
        if (quitAsked()) break;
        current.op == Op::Down ? d.pressControl(control, b, x, y) : d.releaseControl(control, b, x, y);
        break;
    }
    case Op::Move:
        if (!quitAsked()) d.moveOverControl(static_cast<ControlId>(arg(0)), arg(1), arg(2), flagOf(current) != 0);
        break;
    case Op::KeyDown:
        if (!quitAsked()) d.keyDown(static_cast<int>(current.value));
        break;
    case Op::KeyUp:
        if (!quitAsked()) d.keyUp(static_cast<int>(current.value));
        break;
    case Op::Menu:
        if (!quitAsked()) d.chooseMenuItem(static_cast<MenuItem>(current.value));
        break;
    case Op::Draws:
        // Sixteen draws fit in one 32-bit argument, two bits each, stored as window minus 1. Draw
        // 17 reads arg(1) at bits 2 and 3, and 0 to 3 becomes window 1 to 4.
        for (std::size_t i = 0; i < current.extra; ++i)
            random_.force(static_cast<int>((static_cast<std::uint32_t>(arg(i / 16)) >> (2 * (i % 16))) & 3) + 1);
        // Draws wait in the queue until ticks take them; a queue above the bound stops the file.
        if (random_.waiting() > kMaxWaitingDraws)
            throw ScriptError("more than " + std::to_string(kMaxWaitingDraws) + " draws wait to be taken");
        break;
    case Op::Dump: dump(); break;
    // Every other op is a check.
    default: expectCheck(script, current); break;
    }
}

// Form1, the splash and the about window are asked of the device; any other name is a control on
// the face.
bool Execution::shown(std::int32_t name) const {
    if (name == kWindowForm1) return device_->windowShown(Window::Form1);
    if (name == kWindowSplash) return device_->windowShown(Window::SplashForm);
    if (name == kWindowAbout) return device_->windowShown(Window::AboutForm);
    return device_->face().IsShown(static_cast<ControlId>(name));
}

std::string Execution::readoutDigit(int position) const {
    // The picture at the position is matched against the ten digit pictures, and any other
    // picture, a blank included, reads as "_".
    const ControlId picture = device_->face().pictureOf(device_->segments().DigitPos[position]);
    for (int d = 0; d <= 9; ++d)
        if (picture == device_->segments().Digits[d]) return std::to_string(d);
    return "_";
}

std::string Execution::readoutText() const {
    // Positions 1 to 4, joined by spaces, such as "1 2 _ 0".
    return readoutDigit(1) + " " + readoutDigit(2) + " " + readoutDigit(3) + " " + readoutDigit(4);
}

// One check: counted, and when it fails, reported with what it expected and
// what it got (`parts` gives the three texts only then).
template <typename Parts>
void Execution::check(bool ok, Parts&& parts) {
    // Every check is counted, and parts is called only on failure, so its texts are built only
    // when they are reported.
    ++result_.checks;
    if (ok) return;
    auto [what, expected, got] = parts();
    checkFailed(std::move(what), std::move(expected), std::move(got));
}

void Execution::expectCheck(const Script& script, const Step& current) {
    using Texts = std::tuple<std::string, std::string, std::string>;
    const auto arg = [&](std::size_t i) { return script.args[current.value + i]; };
    const auto wide = [&](std::size_t i) {
        return static_cast<std::int64_t>(static_cast<std::uint32_t>(arg(i))) |
               static_cast<std::int64_t>(arg(i + 1)) * (1LL << 32);
    };
    switch (current.op) {
    case Op::ExpectShown:
    case Op::ExpectHidden: {
        const bool wanted = current.op == Op::ExpectShown;
        for (std::size_t i = 0; i < current.extra; ++i) {
            const bool is = shown(arg(i));
            // Each name of the line is its own check, so "expect shown A B" counts two.
            check(is == wanted, [&] {
                return Texts{windowOrControlName(arg(i)), wanted ? "shown" : "hidden", is ? "shown" : "hidden"};
            });
        }
        break;
    }
    case Op::ExpectReadout: {
        std::string wanted;
        // Four characters are packed into value, most significant first, and spaced as readoutText
        // spaces them, so the two texts compare directly.
        for (int shift = 24; shift >= 0; shift -= 8)
            wanted += std::string(shift < 24 ? " " : "") + static_cast<char>((current.value >> shift) & 0xFF);
        const std::string got = readoutText();
        check(wanted == got, [&] { return Texts{"readout", wanted, got}; });
        break;
    }
    case Op::ExpectRunning:
    case Op::ExpectStopped: {
        const bool wanted = current.op == Op::ExpectRunning;
        for (std::size_t i = 0; i < current.extra; ++i) {
            const auto timer = static_cast<TimerId>(arg(i));
            const bool running = device_->timers().enabled(timer);
            check(running == wanted, [&] {
                return Texts{str(timerName(timer)), wanted ? "running" : "stopped", running ? "running" : "stopped"};
            });
        }
        break;
    }
    case Op::ExpectInterval: {
        const auto timer = static_cast<TimerId>(arg(0));
        const std::int64_t got = device_->timers().interval(timer);
        check(got == wide(1), [&] {
            return Texts{"interval of " + str(timerName(timer)), std::to_string(wide(1)), std::to_string(got)};
        });
        break;
    }
    case Op::ExpectCues: {
        // The cues played since the last cue check must match in number and order.
        bool same = current.extra == cueLog_.size();
        for (std::size_t i = 0; same && i < current.extra; ++i) same = cueLog_[i] == arg(i);
        check(same, [&] {
            std::string wanted, got;
            for (std::size_t i = 0; i < current.extra; ++i)
                wanted += (i ? " " : "") + cueOpText(static_cast<std::uint8_t>(arg(i)));
            for (std::size_t i = 0; i < cueLog_.size(); ++i) got += (i ? " " : "") + cueOpText(cueLog_[i]);
            return Texts{"cues", "[" + wanted + "]", "[" + got + "]"};
        });
        // The log is emptied after each check, pass or fail, so the next check sees only newer
        // cues.
        cueLog_.clear();
        break;
    }
    case Op::ExpectSounding:
    case Op::ExpectSilent: {
        const bool wanted = current.op == Op::ExpectSounding;
        for (std::size_t i = 0; i < current.extra; ++i) {
            const auto cue = static_cast<Cue>(arg(i));
            const bool sounding = sound_.isSounding(cue);
            check(sounding == wanted, [&] {
                return Texts{str(cueName(cue)), wanted ? "sounding" : "silent", sounding ? "sounding" : "silent"};
            });
        }
        break;
    }
    case Op::ExpectStore: {
        const std::string name = str(script.text(current.value));
        std::string wanted = str(script.text(current.value + 2));
        const auto got = store_.readText(name);
        // "none" expects no stored value at all, while '""' expects an empty one.
        const bool wantNone = wanted == "none";
        if (wanted == "\"\"") wanted.clear();
        const std::string gotText = got ? "'" + *got + "'" : "none";
        if (wantNone)
            check(!got, [&] { return Texts{"store " + name, "none", gotText}; });
        else
            check(got && *got == wanted, [&] { return Texts{"store " + name, "'" + wanted + "'", gotText}; });
        break;
    }
    case Op::ExpectWindow: {
        const bool same = device_->windowLeft() == arg(0) && device_->windowTop() == arg(1);
        check(same, [&] {
            return Texts{"window", std::to_string(arg(0)) + " " + std::to_string(arg(1)),
                         std::to_string(device_->windowLeft()) + " " + std::to_string(device_->windowTop())};
        });
        break;
    }
    case Op::ExpectErrors: {
        const std::size_t got = desktop_.errors.size();
        check(got == current.value, [&] {
            return Texts{"errors", std::to_string(current.value), std::to_string(got)};
        });
        break;
    }
    case Op::ExpectOpened: {
        // Each expected path spans two text slots. Only paths opened since the last opened check
        // are compared, and openedSeen_ moves on whether this check passes or fails.
        const std::size_t wantedCount = current.extra / 2;
        const std::size_t seen = openedSeen_;
        bool same = wantedCount == desktop_.opened.size() - seen;
        for (std::size_t i = 0; same && i < wantedCount; ++i)
            same = normalisedPath(str(script.text(current.value + 2 * i))) == normalisedPath(desktop_.opened[seen + i]);
        openedSeen_ = desktop_.opened.size();
        check(same, [&] {
            std::string wanted, got;
            for (std::size_t i = 0; i < wantedCount; ++i)
                wanted += (i ? " " : "") + str(script.text(current.value + 2 * i));
            for (std::size_t i = seen; i < desktop_.opened.size(); ++i)
                got += (i > seen ? " " : "") + desktop_.opened[i];
            return Texts{"opened", "[" + wanted + "]", "[" + got + "]"};
        });
        break;
    }
    case Op::ExpectQuit: {
        const bool wanted = current.value != 0, got = quitAsked();
        check(wanted == got, [&] { return Texts{"quit", wanted ? "true" : "false", got ? "true" : "false"}; });
        break;
    }
    case Op::ExpectVariable: {
        const VariableInfo& variable = kVariables[flagOf(current)];
        const std::int64_t value = variable.read(device_->state());
        const std::int64_t wanted = wide(0);
        const auto text = [&](std::int64_t v) {
            return variable.flag ? std::string(v ? "true" : "false") : std::to_string(v);
        };
        // A flag variable compares only its truth, so any non-zero value meets an expected true.
        const bool same = variable.flag ? (value != 0) == (wanted != 0) : value == wanted;
        check(same, [&] { return Texts{str(variable.name), text(wanted), text(value)}; });
        break;
    }
    default: break;
    }
}

void Execution::dump() {
    // Everything goes through report, so a dump prints nothing when there is no stream; the state
    // stays untouched.
    report("--- " + name_ + ":" + std::to_string(lineNumber_) + " at " + std::to_string(now()) + " ms");
    for (const VariableInfo& variable : kVariables) {
        const std::int64_t value = variable.read(device_->state());
        report("  " + str(variable.name) + " " +
               (variable.flag ? std::string(value ? "true" : "false") : std::to_string(value)));
    }
    std::string shownLine = "  shown:";
    for (const auto& control : kControls)
        if (device_->face().IsShown(control.id)) shownLine += " " + str(control.name);
    report(shownLine);
    report("  readout: " + readoutText());
    std::string running = "  running:";
    for (int t = 0; t < kTimerCount; ++t)
        if (device_->timers().enabled(static_cast<TimerId>(t)))
            running += " " + str(timerName(static_cast<TimerId>(t)));
    report(running);
    std::string sounding = "  sounding:";
    for (int c = 0; c < kCueCount; ++c)
        if (sound_.isSounding(static_cast<Cue>(c))) sounding += " " + str(cueName(static_cast<Cue>(c)));
    report(sounding);
    std::string store = "  store:";
    for (const auto& [name, text] : store_.values()) store += " " + name + "='" + text + "'";
    report(store);
    report("  window: " + std::to_string(device_->windowLeft()) + " " + std::to_string(device_->windowTop()));
}

}  // namespace zelvora::scenario
