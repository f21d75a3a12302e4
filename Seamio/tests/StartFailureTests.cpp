// A start-up that runs out of memory part-way leaves nothing started and
// nothing registered, whichever allocation fails; a later start succeeds.
// Its own program: it replaces the allocation functions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "Seamio/Config/QORSDLibCfg.h"
#include "Seamio/PatternModel/StitchDataLib.h"
#include "Seamio/Framework/OMReactive.h"
#include "Seamio/Interfaces/ifcSDNormalPatternFactory.h"
#include "Seamio/Interfaces/ServiceLayer.h"
#include "Seamio/Storage/ifcSDFileManager.h"

namespace {
bool gArmed = false;
long gAllocationsLeft = 0;
} // namespace

void* operator new(std::size_t size)
{
    if (gArmed && gAllocationsLeft-- <= 0) {
        gArmed = false;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

TEST(StartFailure, EveryFailedAllocationLeavesTheLibraryStopped)
{
    int failures = 0;
    for (long n = 0; n < 100000; ++n) {
        gAllocationsLeft = n;
        gArmed = true;
        const int result = InitializeSDLibrary();
        const bool failed = gArmed == false && result != 0;
        gArmed = false;
        if (result == 0) {
            TearDownSDLibrary();
            break;
        }
        ASSERT_TRUE(failed) << n;
        ASSERT_EQ(result, -1) << n;
        ++failures;
        ASSERT_EQ(SDLibraryRoot(), nullptr) << n;
        ASSERT_EQ(ifcSDFileManager::Instance(), nullptr) << n;
        ASSERT_EQ(ifcSDNormalPatternFactory::Instance(), nullptr) << n;
        ASSERT_EQ(ifcStitchDataLib::Instance(), nullptr) << n;
        ASSERT_EQ(ifcServiceLayerLib::Instance(), nullptr) << n;
        ASSERT_FALSE(OXF::isInitialized()) << n;
    }
    EXPECT_GT(failures, 37); // at least one per component
    ASSERT_EQ(InitializeSDLibrary(), 0);
    EXPECT_NE(ifcSDFileManager::Instance(), nullptr);
    TearDownSDLibrary();
}
