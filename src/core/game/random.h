// The device's pseudo-random generator: a 32-bit linear congruential
// sequence, reseeded from the clock once per spawn.
#pragma once

#include <cstdint>

#include "core/platform/ports.h"

namespace zelvora {

class SeededRandom final : public RandomSource {
public:
    void seed(unsigned int value) override { state_ = value; }
    int next(int range) override {
        state_ = state_ * 134775813u + 1u;
        // The high bits of the state are the well-mixed ones.
        return static_cast<int>((static_cast<std::uint64_t>(state_) * static_cast<std::uint64_t>(range)) >> 32);
    }

private:
    std::uint32_t state_ = 0;
};

}  // namespace zelvora
