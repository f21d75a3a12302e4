/*
 * Checks a list of callbacks that are notified together, and an enum value packed with an extra
 * number into one 64-bit word. Adding a callback gives a token, the only handle for removing it
 * later, and Notify calls the callbacks in the order they were added. The tests cover arguments,
 * removal during a round, exceptions and the lifetime of captured objects.
 */
#include "Fundamentals/ExtendedEnum.h"
#include "Fundamentals/NotificationCentre.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using QorSoftware::CNotificationCentre;
using QorSoftware::ExtendedEnum;

TEST(NotificationCentre, TokensCountFromOneAndObserversRunInOrderWithOwnCopies)
{
    CNotificationCentre<void(std::string)> centre;
    std::vector<std::string> seen;
    EXPECT_EQ(centre.AddObserver([&](std::string s) {
        s += "!"; // changes this observer's copy only
        seen.push_back(s);
    }),
              1);
    EXPECT_EQ(centre.AddObserver([&](std::string s) { seen.push_back(s); }), 2);
    centre.Notify("a");
    EXPECT_EQ(seen, (std::vector<std::string>{"a!", "a"}));
}

TEST(NotificationCentre, RemoveTakesTheObserverOutAndIgnoresUnknownTokens)
{
    CNotificationCentre<void()> centre;
    int a = 0, b = 0;
    const auto first = centre.AddObserver([&] { ++a; });
    centre.AddObserver([&] { ++b; });
    centre.RemoveObserver(first);
    // Removing the same token twice is harmless, so callers need not track whether it is still
    // registered.
    centre.RemoveObserver(first);
    centre.RemoveObserver(99);
    centre.Notify();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    // A later observer gets a new token, never a freed one.
    EXPECT_EQ(centre.AddObserver([] {}), 3);
}

TEST(NotificationCentre, ThrowingObserverStopsTheRestAndRestoresTheNesting)
{
    CNotificationCentre<void(int)> centre;
    // -1 tells "never called" apart from a real level of 0.
    int nestingSeen = -1, after = 0;
    centre.AddObserver([&](int) { nestingSeen = centre.NestingLevel(); });
    // Throws for negative values only, so the same three observers also serve the normal round
    // further down.
    centre.AddObserver([](int v) {
        if (v < 0)
            throw std::runtime_error("bad");
    });
    centre.AddObserver([&](int) { ++after; });
    EXPECT_THROW(centre.Notify(-1), std::runtime_error);
    EXPECT_EQ(nestingSeen, 1);
    // The level falls back to 0 even when the round is left by an exception.
    EXPECT_EQ(centre.NestingLevel(), 0);
    EXPECT_EQ(after, 0);
    centre.Notify(1);
    EXPECT_EQ(after, 1);
}

TEST(NotificationCentre, EmptyCallableThrowsBadFunctionCall)
{
    CNotificationCentre<void()> centre;
    // {} makes an empty std::function: adding it is accepted, and the error comes only when it is
    // called.
    centre.AddObserver({});
    EXPECT_THROW(centre.Notify(), std::bad_function_call);
    EXPECT_EQ(centre.NestingLevel(), 0);
}

TEST(NotificationCentre, ObserverMayRemoveItselfAndOthersWhileNotified)
{
    CNotificationCentre<void()> centre;
    int second = 0;
    // Tokens count from 1, so 0 stands for none until AddObserver returns. The callable reads both
    // by reference.
    CNotificationCentre<void()>::Token self = 0, other = 0;
    self = centre.AddObserver([&] {
        centre.RemoveObserver(self);
        // The other observer is taken out before its turn, so it is not called even in the round
        // already under way.
        centre.RemoveObserver(other);
    });
    other = centre.AddObserver([&] { ++second; });
    centre.Notify();
    centre.Notify();
    EXPECT_EQ(second, 0);
    EXPECT_EQ(centre.ObserverCount(), 0u);
}

TEST(NotificationCentre, DestroyingTheCentreFreesObserversWithoutCallingThem)
{
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watch = held;
    {
        CNotificationCentre<void()> centre;
        centre.AddObserver([held, &watch] { *held = 1; });
        // Only the copy inside the observer keeps the int alive now, so watch expires exactly when
        // the centre frees that observer.
        held.reset();
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired());
}

TEST(ExtendedEnum, ValueInTheLowHalfExtraInTheHighHalf)
{
    enum class Anchor : int { TopLeft = 3 };
    const ExtendedEnum e(Anchor::TopLeft, 7);
    // With value 3 and extra 7 the word is 0x0000000700000003.
    EXPECT_EQ(e.Word(), (uint64_t(7) << 32) | 3u);
    EXPECT_EQ(e.Value(), 3u);
    EXPECT_EQ(e.Extra(), 7u);
    EXPECT_EQ(e.As<Anchor>(), Anchor::TopLeft);
    EXPECT_EQ(ExtendedEnum::FromWord(e.Word()), e);
    EXPECT_EQ(ExtendedEnum(Anchor::TopLeft).Extra(), 0u);
    // A negative value is kept as its 32-bit pattern.
    EXPECT_EQ(ExtendedEnum(-1).Value(), 0xFFFFFFFFu);
}
