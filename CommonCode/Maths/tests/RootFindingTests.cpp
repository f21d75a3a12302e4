/*
 * Checks three numeric helpers: a cache around a function, a seeded integer generator and root
 * finding by bisection. The generator is held against std::mt19937 for its raw output and then
 * checked for range, repeatability and extreme limits. The bisection tests count function calls as
 * well as comparing results, because the number of evaluations is part of what they promise. The
 * last test runs the memoised and the pure form with identical inputs and expects identical
 * results.
 */
#include "Maths/RandomNumberInIntegerRange.h"
#include "Maths/RootFinding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <set>

using namespace QorSoftware::Maths;

TEST(FunctionCache, CallsTheFunctionOncePerArgument)
{
    int calls = 0;
    FCacher<float> c([&](float x) {
        ++calls;
        return x * 2;
    });
    EXPECT_EQ(c.get(1.5f), 3.0f);
    EXPECT_EQ(c.get(1.5f), 3.0f);
    EXPECT_EQ(c.get(-0.0f), 0.0f);
    // Two distinct arguments were asked for, 1.5 and -0.0; the second request for 1.5 came from
    // the cache.
    EXPECT_EQ(calls, 2);
    // Without a function the answer is 0 and nothing is stored.
    FCacher<float> empty;
    EXPECT_EQ(empty.get(4.0f), 0.0f);
    EXPECT_TRUE(empty.cache.empty());
}

TEST(RandomNumbers, MatchesReferenceTwisterAndRange)
{
    CRandomNumberInIntegerRange r(5489, 0, 99);
    std::mt19937 reference(5489);
    // A second generator for the raw comparison, so that r is still at its first draw when it is
    // checked below.
    CRandomNumberInIntegerRange raw(5489, 0, 99);
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(raw.NextRaw(), reference()) << i; // crosses several state refills
    // 3499211612 / 2^32 is about 0.8147, so the scaled value 81.47 is cut to 81.
    EXPECT_EQ(r.GetRandomNumber(), 81);             // trunc(100 * 3499211612 / 2^32)

    CRandomNumberInIntegerRange a(77, 5, 9), b(77, 5, 9);
    std::set<int> seen;
    std::vector<int> first;
    for (int i = 0; i < 500; ++i) {
        const int v = a.GetRandomNumber();
        EXPECT_EQ(v, b.GetRandomNumber());
        EXPECT_GE(v, 5);
        EXPECT_LE(v, 9);
        seen.insert(v);
        // Keeps the first ten values, so that SetSeed can be shown to restart the same sequence.
        if (i < 10)
            first.push_back(v);
    }
    EXPECT_EQ(seen.size(), 5u);
    a.SetSeed(77);
    for (int v : first)
        EXPECT_EQ(a.GetRandomNumber(), v);

    CRandomNumberInIntegerRange zero(1, 0, 0);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(zero.GetRandomNumber(), 0);
    // The range holds 2^32 values, one more than a 32-bit unsigned count can express. The values
    // are not checked, as any int is in range.
    CRandomNumberInIntegerRange full(3, INT32_MIN, INT32_MAX);
    for (int i = 0; i < 20; ++i)
        full.GetRandomNumber(); // no overflow
}

TEST(Bisection, StopsOnWidthAndCountsIterations)
{
    int calls = 0;
    auto f = [&](float x) {
        ++calls;
        return x - 0.3f;
    };
    // The first argument is the interval width before halving. It is 1 at iteration 1 and 2^-10 =
    // 0.00098 at iteration 11, the first below 0.001. The midpoint is then at most half of that
    // from the root.
    const BisectionTest narrow = [](float width, float) { return width < 0.001f; };
    const auto r = FindRootByBisectionMethod(f, 0.0f, 1.0f, 100, narrow, nullptr);
    EXPECT_TRUE(r.found);
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.iteration, 11u);
    EXPECT_NEAR(r.x, 0.3f, 0.0005f);
    EXPECT_EQ(calls, 12) << "once per midpoint plus once at a";

    // Three iterations are too few for the width test, and with no accept test no midpoint is kept
    // as a candidate.
    const auto limited = FindRootByBisectionMethod(f, 0.0f, 1.0f, 3, narrow, nullptr);
    EXPECT_FALSE(limited.found);
    EXPECT_FALSE(limited.stopped);
    EXPECT_FALSE(FindRootByBisectionMethod(f, 0.0f, 1.0f, 0, narrow, nullptr).found);
}

TEST(Bisection, KeepsTheBestAcceptedCandidate)
{
    const BisectionTest never = [](float, float) { return false; };
    const BisectionTest small = [](float, float v) { return std::fabs(v) < 0.2f; };
    // The stop test refuses throughout, so the result comes from the accept test alone: found is
    // true while stopped stays false.
    const auto r = FindRootByBisectionMethod([](float x) { return x - 0.3f; }, 0.0f, 1.0f, 4, never, small);
    // Midpoints 0.5, 0.25, 0.375, 0.3125: values 0.2 (rejected), -0.05, 0.075, 0.0125.
    EXPECT_TRUE(r.found);
    EXPECT_FALSE(r.stopped);
    EXPECT_FLOAT_EQ(r.x, 0.3125f);
    EXPECT_EQ(r.iteration, 4u);

    // A missing accept test is allowed, but a missing stop test is called and throws.
    EXPECT_THROW(FindRootByBisectionMethod([](float x) { return x; }, -1.0f, 1.0f, 5, nullptr, nullptr),
                 std::bad_function_call);
    // An empty function makes every value 0.
    const auto zero = FindRootByBisectionMethod(nullptr, 0.0f, 1.0f, 5, [](float, float v) { return v == 0; }, nullptr);
    // The first midpoint, 0.5, already meets the stop test.
    EXPECT_TRUE(zero.found);
    EXPECT_FLOAT_EQ(zero.x, 0.5f);
}

// The allocation-free bisection gives what the memoised one gives, call for call, on
// functions that converge, that never change sign, that stall on an end, and for
// stop and accept tests of every kind.
TEST(Bisection, PureFormAgreesWithTheMemoisedOne)
{
    struct Case {
        const char* what;
        std::function<float(float)> f;
        float a, b;
        unsigned iterations;
    };
    const Case cases[] = {
        {"root inside", [](float x) { return x * x - 2.0f; }, 0.0f, 2.0f, 30},
        {"no sign change", [](float x) { return x + 10.0f; }, 0.0f, 1.0f, 40},
        {"steps", [](float x) { return x < 31.3f ? 4.0f : -5.0f; }, 30.0f, 45.0f, 100},
        {"one iteration", [](float x) { return x - 0.25f; }, 0.0f, 1.0f, 1},
        {"none", [](float x) { return x; }, 0.0f, 1.0f, 0},
    };
    // Pairs of stop and accept. The third never stops and has an empty accept, so it runs through
    // the iterations without finding anything.
    const std::pair<BisectionTest, BisectionTest> tests[] = {
        {[](float w, float) { return w < 1e-4f; }, [](float, float v) { return std::fabs(v) < 0.5f; }},
        {[](float, float v) { return v >= 0.0f && v < 0.05f; }, [](float, float v) { return v >= 0.0f; }},
        {[](float, float) { return false; }, {}},
    };
    for (const auto& c : cases)
        for (const auto& [stop, accept] : tests) {
            int calls = 0;
            auto counted = [&](float x) {
                ++calls;
                return c.f(x);
            };
            const auto memo = FindRootByBisectionMethod(counted, c.a, c.b, c.iterations, stop, accept);
            // Both runs share one counter, so the first total is saved before the reset.
            const int memoCalls = calls;
            calls = 0;
            // The lambda looks at accept before calling it, because calling an empty std::function
            // throws; an empty one thus means that nothing is accepted.
            const auto pure = BisectPure(counted, c.a, c.b, c.iterations, stop,
                                                [&](float w, float v) { return accept && accept(w, v); });
            EXPECT_EQ(pure.found, memo.found) << c.what;
            // Exact float equality is intended: both forms have to evaluate the same midpoints in
            // the same order.
            EXPECT_EQ(pure.x, memo.x) << c.what;
            EXPECT_EQ(pure.value, memo.value) << c.what;
            EXPECT_EQ(pure.iteration, memo.iteration) << c.what;
            EXPECT_EQ(pure.stopped, memo.stopped) << c.what;
            EXPECT_EQ(calls, memoCalls) << c.what << ": once per distinct argument";
        }
}
