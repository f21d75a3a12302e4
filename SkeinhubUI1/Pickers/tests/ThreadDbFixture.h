#pragma once
// Thread databases made by the tests through the project's database code, installed as
// the program's settings for as long as the fixture lives.
#include "SkeinhubUI1/Pickers/tests/ThreadDatabases.h"

#include <gtest/gtest.h>

namespace PickersTest {

class ThreadDbFixture {
public:
    explicit ThreadDbFixture(const std::vector<RangeSpec>& ranges, bool withDatabase = true)
    {
        if (withDatabase)
            EXPECT_EQ(WriteThreadDatabases(m_folder, ranges), "");
        else
            InstallNoThreadDatabases(m_folder);
    }
    ~ThreadDbFixture()
    {
        QorTest::InstallSettings({});
        QorSoftware::Data::SetDefaultUserThreadsImport(nullptr);
    }
    const QorTest::ScratchFolder& folder() const { return m_folder; }

private:
    QorTest::ScratchFolder m_folder;
};

} // namespace PickersTest
