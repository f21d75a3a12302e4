#pragma once
// Small system and user motif databases written by the tests, at the settings paths.
#include "Databases/MotifDatabase.h"
#include "Databases/StoredTextForm.h"
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "MotifManager/MultiMotifCachedDb.h"
#include "MotifManager/tests/MotifTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace MotifTest {

struct Row {
    int id = 0;
    int category = 7;
    std::string categoryName = "Waves";
    std::vector<PointI> points = WavePoints();
    int width = 40, height = 20;
    int minWidth = 10, maxWidth = 500, minHeight = 10, maxHeight = 500;
    int runLength = 20;
    int dataType = 0;
    double order = 0;
};

// Adds the rows to the database at path (made when missing); "User" brings the
// default motif 0 of category 5000 with it.
inline void AddRows(const std::wstring& path, const char* name, const std::vector<Row>& rows)
{
    CMotifDBEx db;
    ASSERT_TRUE(db.OpenDb(path.c_str(), name));
    for (const Row& r : rows) {
        const auto bytes = Stored(r.points);
        char* text = Db_ConvertBinaryToText(bytes.data(), int32_t(bytes.size()));
        MTFDb_Motif m;
        m.RunMotifID = r.id;
        m.CategoryID = r.category;
        m.CategoryString = const_cast<char*>(r.categoryName.c_str());
        m.DefaultWidth = r.width;
        m.DefaultHeight = r.height;
        m.MinWidth = r.minWidth;
        m.MaxWidth = r.maxWidth;
        m.MinHeight = r.minHeight;
        m.MaxHeight = r.maxHeight;
        m.DefaultRunLength = r.runLength;
        m.DataType = r.dataType;
        m.DataArray = text;
        m.DisplayOrder = r.order;
        EXPECT_TRUE(db.AddMotif(0, &m)) << r.id;
        Db_FreeText(text);
    }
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
