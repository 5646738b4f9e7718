// The device's random port with an ear on it: every draw is passed on, as
// drawn, to whoever listens. The draws themselves are the source's own.
#pragma once

#include <functional>

#include "core/platform/ports.h"

namespace zelvora::replay {

class ObservedRandom final : public RandomSource {
public:
    using Listener = std::function<void(int range, int value)>;

    explicit ObservedRandom(RandomSource& source) : source_(source) {}
    void setListener(Listener listener) { listener_ = std::move(listener); }

    void seed(unsigned int value) override { source_.seed(value); }
    int next(int range) override {
        const int value = source_.next(range);
        if (listener_) listener_(range, value);
        return value;
    }

private:
    RandomSource& source_;
    Listener listener_;
};

}  // namespace zelvora::replay
