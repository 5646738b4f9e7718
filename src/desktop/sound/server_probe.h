// Asking the sound server, before the program's windows appear, whether it
// has an output to play on. The audio output itself comes later, with
// libraries that take a while to load; the question needs only the server's
// client library and one connection, made the way the output will make its
// own (the same server address, autospawn and client properties).
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace zelvora::desktop {

// The reason no sound can be played ("No sound device: ..."), or nothing
// when the server answered and has a default output. A server that gives no
// answer within `patience` counts as missing.
std::optional<std::string> soundServerProblem(std::chrono::milliseconds patience = std::chrono::seconds(5));

}  // namespace zelvora::desktop
