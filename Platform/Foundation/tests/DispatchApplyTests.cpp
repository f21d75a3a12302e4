#include "Platform/Foundation/Dispatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

using namespace QorPlatform::Foundation;

TEST(DispatchApply, RunsEveryIterationOnceAndReturnsAfterAll)
{
    for (std::size_t n : {0u, 1u, 2u, 17u, 1000u}) {
        std::vector<std::atomic<int>> runs(n);
        DispatchApply(n, [&](std::size_t i) { runs[i].fetch_add(1); });
        for (std::size_t i = 0; i < n; ++i)
            EXPECT_EQ(runs[i].load(), 1) << n << " " << i;
    }
}

TEST(DispatchApply, NestedApplyAndErrorsComeBackToTheCaller)
{
    std::atomic<int> inner{0};
    DispatchApply(8, [&](std::size_t) { DispatchApply(4, [&](std::size_t) { inner.fetch_add(1); }); });
    EXPECT_EQ(inner.load(), 32);

    std::atomic<int> ran{0};
    EXPECT_THROW(DispatchApply(64,
                               [&](std::size_t i) {
                                   ran.fetch_add(1);
                                   if (i == 5)
                                       throw std::runtime_error("five");
                               }),
                 std::runtime_error);
    EXPECT_EQ(ran.load(), 64); // the others still ran, and had ended before the throw
    EXPECT_GE(GlobalQueueWidth(), 1u);
}
