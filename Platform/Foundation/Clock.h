#pragma once
// The time of the run loop: monotonic seconds, or a test clock that only tests move.
#include <memory>

namespace QorPlatform::Foundation {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary start, never decreasing.
    virtual double Now() const = 0;
    virtual bool IsTestClock() const { return false; }

    // The clock of the main run loop: monotonic unless a test clock is installed.
    static Clock& Current();
    // Null restores the monotonic clock.
    static void Install(std::shared_ptr<Clock> clock);
};

class TestClock final : public Clock {
public:
    double Now() const override { return m_now; }
    bool IsTestClock() const override { return true; }
    // Only forwards; earlier times are ignored.
    void SetNow(double seconds)
    {
        if (seconds > m_now)
            m_now = seconds;
    }

private:
    double m_now = 0;
};

} // namespace QorPlatform::Foundation
