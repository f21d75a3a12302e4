#include "SkeinhubUI1/Core/FrameworkEntry.h"

#include "Fundamentals/SettingsProvider/DefaultSettingsProvider.h"
#include "Fundamentals/SettingsProvider/Singleton.h"

#include <gtest/gtest.h>

namespace SP = QorSoftware::SettingsProvider;

TEST(FrameworkEntry, AHandedOverProviderIsTheOneTheLibraryReads)
{
    SP::DefaultSettingsProvider provider(true);
    InitSettingsProvider_QorUIFramework(&provider);
    SP::Singleton::Lock lock;
    ASSERT_NE(lock.get_no_init(), nullptr);
    EXPECT_NE(lock.get_no_init(), &provider); // a clone, never the program's own object
}
