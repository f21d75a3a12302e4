/*
 * Holds the process-wide clock in one shared slot, which starts with steady_clock and is replaced
 * by Install.
 */
#include "Platform/Foundation/Clock.h"

#include <chrono>

namespace QorPlatform::Foundation {

namespace {

class MonotonicClock final : public Clock {
public:
    double Now() const override
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
};

std::shared_ptr<Clock>& Installed()
{
    static std::shared_ptr<Clock> clock = std::make_shared<MonotonicClock>();
    return clock;
}

} // namespace

// The reference lasts only while something owns that clock; Install drops the slot's share.
Clock& Clock::Current() { return *Installed(); }

void Clock::Install(std::shared_ptr<Clock> clock)
{
    Installed() = clock ? std::move(clock) : std::make_shared<MonotonicClock>();
}

} // namespace QorPlatform::Foundation
