#pragma once
// Small system and user motif databases written by the tests, at the settings paths.
#include "Databases/MotifDatabase.h"
#include "Databases/StoredTextForm.h"
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "MotifManager/MultiMotifCachedDb.h"
#include "MotifManager/tests/MotifTestSupport.h"
#include "MotifManager/tests/MotifStoredForm.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace MotifTest {

// Adds the rows to the database at path (made when missing); "User" brings the
// default motif 0 of category 5000 with it.
inline void AddRows(const std::wstring& path, const char* name, const std::vector<Row>& rows)
{
    EXPECT_TRUE(WriteRows(path, name, rows));
}

inline void SetModificationSecond(const std::string& path, long second)
{
    const timespec times[2] = {{second, 0}, {second, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

class MotifDatabases : public ::testing::Test {
protected:
    void UsePaths(bool withSystem = true, bool withUser = true)
    {
        std::map<std::string, std::wstring> paths;
        if (withSystem)
            paths["SystemMotifsDb"] = folder.wpath("system_mtf.sqlite");
        if (withUser)
            paths["UserMotifsDb"] = folder.wpath("user.sqlite");
        QorTest::InstallSettings(paths);
    }
    std::wstring systemPath() const { return folder.wpath("system_mtf.sqlite"); }
    std::wstring userPath() const { return folder.wpath("user.sqlite"); }
    void TearDown() override { QorTest::InstallSettings({}); }

    QorTest::ScratchFolder folder;
};

// The extent in x of a motif from a source.
inline double Width(const MotifRun::IMotif* motif)
{
    const auto* m = dynamic_cast<const MotifRun::CBaseMotif*>(motif);
    if (!m)
        return -1;
    MotifRun::DPoint lo, hi;
    m->GetPatternBound(lo, hi);
    return hi.x - lo.x;
}

} // namespace MotifTest
