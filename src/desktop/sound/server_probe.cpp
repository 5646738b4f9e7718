/*
 * Connects to the PulseAudio server with a private main loop, waits for the context to become
 * ready, then asks for the server info and reports a problem when no default sink comes back.
 * Every wait goes through turn against one deadline taken from patience, so connecting and asking
 * share the whole budget. The loop and context are held by unique_ptrs whose deleters disconnect
 * and free them on each return. A failure gives the client library's error text, the no-answer
 * text when the deadline passed, or the no-output text.
 */
#include "desktop/sound/server_probe.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>

#include <memory>

#include "core/app/device.h"

namespace zelvora::desktop {
namespace {

using Clock = std::chrono::steady_clock;

struct LoopDeleter {
    void operator()(pa_mainloop* loop) const { pa_mainloop_free(loop); }
};
struct ContextDeleter {
    void operator()(pa_context* context) const {
        pa_context_disconnect(context);
        pa_context_unref(context);
    }
};

// One turn of the loop, waiting no later than the deadline; false when the
// deadline has passed or the loop failed.
bool turn(pa_mainloop* loop, Clock::time_point deadline) {
    // Microseconds, the unit pa_mainloop_prepare takes for its timeout: 2.5 ms left gives 2500.
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
    // A deadline already reached ends the wait without polling, so a zero patience fails at the
    // first turn.
    if (left.count() <= 0) return false;
    // Prepare, poll and dispatch in order; a negative result from any of them ends the turn.
    return pa_mainloop_prepare(loop, static_cast<int>(left.count())) >= 0 && pa_mainloop_poll(loop) >= 0 &&
           pa_mainloop_dispatch(loop) >= 0;
}

std::string unreachable(pa_context* context) {
    return std::string("No sound device: the sound server cannot be reached (") +
           pa_strerror(pa_context_errno(context)) + ").";
}

constexpr const char* kNoOutput = "No sound device: no audio output was found (is a sound server running?).";
constexpr const char* kNoAnswer = "No sound device: the sound server did not answer.";

}  // namespace

std::optional<std::string> soundServerProblem(std::chrono::milliseconds patience) {
    const Clock::time_point deadline = Clock::now() + patience;
    const std::unique_ptr<pa_mainloop, LoopDeleter> loop(pa_mainloop_new());
    if (!loop) return kNoOutput;
    // Declared after the loop, so the context is disconnected and released before the loop it runs
    // on is freed.
    const std::unique_ptr<pa_context, ContextDeleter> context(
        pa_context_new(pa_mainloop_get_api(loop.get()), kApplicationTitle));
    if (!context) return kNoOutput;
    if (pa_context_connect(context.get(), nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0) return unreachable(context.get());

    // Connecting and authorizing states are good and keep the loop turning; a failed or terminated
    // context ends it with the library's error.
    for (pa_context_state_t state; (state = pa_context_get_state(context.get())) != PA_CONTEXT_READY;) {
        if (!PA_CONTEXT_IS_GOOD(state)) return unreachable(context.get());
        if (!turn(loop.get(), deadline)) return kNoAnswer;
    }

    // A server with no output at all (no device and no stand-in) has no default one.
    struct Answer {
        bool answered = false;
        std::string defaultOutput;
    } answer;
    pa_operation* question = pa_context_get_server_info(
        context.get(),
        [](pa_context*, const pa_server_info* info, void* data) {
            auto* reply = static_cast<Answer*>(data);
            // No info, or no default sink in it, leaves defaultOutput empty, which is read below
            // as no output.
            if (info != nullptr && info->default_sink_name != nullptr) reply->defaultOutput = info->default_sink_name;
            reply->answered = true;
        },
        &answer);
    if (question == nullptr) return unreachable(context.get());
    bool waited = true;
    // Stops on the answer, on a failed turn, or once the context goes bad.
    while (!answer.answered && waited && PA_CONTEXT_IS_GOOD(pa_context_get_state(context.get())))
        waited = turn(loop.get(), deadline);
    pa_operation_unref(question);
    // Unanswered while the turns still succeeded means the context went bad, so the library's
    // error is given; a failed turn means the deadline passed or the loop failed.
    if (!answer.answered) return waited ? unreachable(context.get()) : kNoAnswer;
    if (answer.defaultOutput.empty()) return kNoOutput;
    return std::nullopt;
}

}  // namespace zelvora::desktop
