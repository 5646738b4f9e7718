/*
 * Implements the simulated clock, random source and settings store: local time is the start time
 * of day plus virtual time, wrapped into one day; forced draws are served before seeded ones;
 * names are folded to lower case on read and write alike.
 */
#include "scenario/simulated_platform.h"

#include "core/text/ascii_text.h"

namespace zelvora::scenario {

TimeOfDay VirtualLocalClock::now() {
    constexpr std::int64_t day = 24LL * 3600 * 1000;
    // The double modulo keeps a negative sum in range: start 0 and virtual time -1000 give
    // 86,399,000, that is 23:59:59.000.
    const std::int64_t t = ((start_ + virtualNow_()) % day + day) % day;
    return TimeOfDay{static_cast<int>(t / 3600000), static_cast<int>(t / 60000 % 60), static_cast<int>(t / 1000 % 60),
                     static_cast<int>(t % 1000)};
}

int ScriptedRandom::next(int range) {
    // Only a draw over range 4 uses a forced window; windows 1 to 4 become draws 0 to 3, and other
    // ranges leave the queue untouched.
    if (!forced_.empty() && range == 4) {
        const int window = forced_.front();
        forced_.pop_front();
        return window - 1;
    }
    return generator_.next(range);
}

std::optional<std::string> MemoryStore::readText(const std::string& name) {
    const auto it = values_.find(text::foldedAscii(name));
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void MemoryStore::writeText(const std::string& name, const std::string& text) {
    values_[text::foldedAscii(name)] = text;
}

}  // namespace zelvora::scenario
