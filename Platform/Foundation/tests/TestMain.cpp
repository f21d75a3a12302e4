// The tests' main: the tests, then the end every program has, so background work is
// stopped and drained before the statics it reads are destroyed.
#include "Platform/Foundation/Dispatch.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    QorPlatform::Foundation::StopBackgroundWork();
    return status;
}
