// The C entry points over a caller's stream record: loading patterns as points,
// the stream adapter, the point shift and the failure texts.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "MemoryFile.h"
#include "MemoryStream.h"
#include "StitchDataTestSupport.h"
#include "Seamio/CInterface/CPattern.h"
#include "Seamio/CInterface/CSpxReadWrite.h"
#include "Seamio/CInterface/SeamioCInterface.h"
#include "Seamio/CInterface/Seamio_VFile.h"
#include "Seamio/Config/QORSDLibCfg.h"
#include "Seamio/Containers/SDC_StitchDataContainer.h"
#include "Seamio/Interfaces/ifcSDNormalPatternCreate.h"
#include "Seamio/Interfaces/ifcSDNormalPatternFactory.h"
#include "Seamio/Interfaces/ifcSDPartPatternCreate.h"
#include "Seamio/PatternModel/SDS_ButtonHolePattern.h"
#include "Seamio/Storage/ifcSDFileManager.h"

using Bytes = std::vector<unsigned char>;
using QorSoftware::Spx::CPattern;
using QorSoftware::Spx::CSpxReadWrite;
using QorSoftware::Spx::PointI;

namespace {
SD_STITCH_DATA chunk(Bytes bytes) { return MakeStitchData(SD_STITCH_DATA_SDC001, bytes, 100, 100, 100); }
} // namespace

class CInterface : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ifcSDFileManager::Instance()) {
            ASSERT_EQ(InitializeSDLibrary(), 0);
        }
        ASSERT_TRUE(CPattern::IsSDInit());
    }
    void TearDown() override { TearDownSDLibrary(); }

    // A saved pattern file of the given brand.
    Bytes saved(ifcSDPattern* p, SL_PRODUCT_BRAND brand)
    {
        ifcSDFileManager* manager = ifcSDFileManager::Instance();
        const bool locked = manager->SetBrandLock(false);
        p->SetBrand(brand);
        MemoryFile file;
        const unsigned char status = manager->SavePattern(&file, ".spx", p);
        manager->SetBrandLock(locked);
        return status == 0 ? file.bytes() : Bytes();
    }
    Bytes plainFile(SL_PRODUCT_BRAND brand)
    {
        std::unique_ptr<ifcSDNormalPatternCreate> p(ifcSDNormalPatternFactory::Instance()->Create());
        // three stitches forwards and across
        p->GetNormalPatternCreateIfc()->AddStitchdata(chunk({0x05, 0x0A, 0x05, 0xF6, 0x05, 0x0A}));
        return saved(p.get(), brand);
    }
    Bytes buttonHoleFile()
    {
        std::unique_ptr<ifcSDPatternCreate> p(ifcSDButtonHole4PatternFactory::Instance()->Create());
        for (unsigned i = 1; i <= 4; ++i) {
            SD_PART_DATA d;
            d.stitchDataNumber = i;
            d.associatedPart = -1;
            p->GetPartPatternCreateIfc()->AddPartdata(d);
            SD_PART_STITCH_DATA s;
            s.stitchDataNumber = i;
            s.stitchData = chunk({0x05, 0x0A});
            p->GetPartPatternCreateIfc()->AddPartStitchdata(s);
        }
        return saved(p.get(), SL_PRODUCT_BRAND_BC);
    }
};

TEST_F(CInterface, BadStreamRecordsLeaveTheOutputsAlone)
{
    MemoryStream m{plainFile(SL_PRODUCT_BRAND_BC)};
    PointI marker{7, 7};
    PointI* points = &marker;
    int count = 99;
    for (std::uint64_t size : {71u, 73u, 0u}) {
        Seamio_Stream s = m.record();
        s.size = size;
        EXPECT_EQ(QorSpxLoad(&s, &points, &count, 3, false), -1) << size;
        EXPECT_EQ(LoadSpxInVp3(&s, &points, &count), -1) << size;
    }
    EXPECT_EQ(QorSpxLoad(nullptr, &points, &count, 3, false), -1);
    EXPECT_EQ(LoadSpxInVp3(nullptr, &points, &count), -1);
    EXPECT_EQ(points, &marker);
    EXPECT_EQ(count, 99);
    QorSpxDeletePoints(nullptr);
}

TEST_F(CInterface, BrandsAndKindsALoadAccepts)
{
    struct Case {
        SL_PRODUCT_BRAND brand;
        QorSpxBrandsAllow allowed;
        int result;
    } cases[] = {{SL_PRODUCT_BRAND_BC, 1, -4}, {SL_PRODUCT_BRAND_BC, 3, 0}, {SL_PRODUCT_BRAND_BC, 2, 0},
                 {SL_PRODUCT_BRAND_MOLNE, 1, 0}, {SL_PRODUCT_BRAND_MOLNE, 2, -4}, {SL_PRODUCT_BRAND_MOLNE, 0, -4}};
    for (const Case& c : cases) {
        MemoryStream m{plainFile(c.brand)};
        ASSERT_FALSE(m.bytes.empty());
        Seamio_Stream s = m.record();
        PointI* points = nullptr;
        int count = -1;
        EXPECT_EQ(QorSpxLoad(&s, &points, &count, c.allowed, false), c.result) << c.brand << " " << c.allowed;
        if (c.result == 0) {
            ASSERT_NE(points, nullptr);
            EXPECT_EQ(count, 4); // the start point and one per stitch
            for (int i = 0; i < count; ++i) {
                EXPECT_GE(points[i].x, 0);
                EXPECT_GE(points[i].y, 0);
                EXPECT_LE(points[i].y, 90);
            }
        } else {
            EXPECT_EQ(points, nullptr);
            EXPECT_EQ(count, -1);
        }
        QorSpxDeletePoints(points);
    }
    EXPECT_TRUE(ifcSDFileManager::Instance()->SetBrandLock(true)); // a load leaves the lock as it found it

    MemoryStream hole{buttonHoleFile()};
    ASSERT_FALSE(hole.bytes.empty());
    Seamio_Stream s = hole.record();
    PointI* points = nullptr;
    int count = 0;
    EXPECT_EQ(QorSpxLoad(&s, &points, &count, 3, false), -3);
    hole.pos = 0;
    try {
        QorSpxLoad(&s, &points, &count, 3, true);
        ADD_FAILURE() << "nothing thrown";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Speciality spx\nPattern: SD_TYPE_BUTTONHOLE4\nBrand: 2 {BC,} 0x2");
    }
    MemoryStream garbage{{'%', 's', 'p', 'x', '%', 1}};
    s = garbage.record();
    EXPECT_EQ(QorSpxLoad(&s, &points, &count, 3, false), -2);
    EXPECT_THROW(QorSpxLoad(&s, &points, &count, 3, true), std::runtime_error);
    EXPECT_EQ(LoadSpxInVp3(&s, &points, &count), -2);
}

TEST_F(CInterface, FailureTexts)
{
    EXPECT_EQ(CPattern::FailureText(-1, nullptr), "Failed to initialize SD library\n");
    EXPECT_EQ(CPattern::FailureText(-2, nullptr), "Failed to open file\n");
    std::unique_ptr<ifcSDNormalPatternCreate> p(ifcSDNormalPatternFactory::Instance()->Create());
    p->SetBrand(SL_PRODUCT_BRAND_BC);
    EXPECT_EQ(CPattern::FailureText(-4, p.get()), "Wrong brand\nPattern: SD_TYPE_PATTERN\nBrand: 2 {BC,} 0x2");
    p->SetBrand(static_cast<SL_PRODUCT_BRAND>(3));
    EXPECT_EQ(CPattern::FailureText(-4, p.get()), "Wrong brand\nPattern: SD_TYPE_PATTERN\nBrand: 3 {Molne,BC,} 0x3");
    EXPECT_STREQ(CPattern::SDTypeName(11), "?");
    EXPECT_STREQ(CPattern::SDTypeName(38), "SD_TYPE_SHAPE");
    EXPECT_STREQ(CPattern::SDTypeName(39), "?");
}

TEST_F(CInterface, StitchesOfTheEmbeddedPatternAndBrokenStreams)
{
    const Bytes file = plainFile(SL_PRODUCT_BRAND_MOLNE);
    MemoryStream m{file};
    Seamio_Stream s = m.record();
    PointI* points = nullptr;
    int count = 0;
    ASSERT_EQ(LoadSpxInVp3(&s, &points, &count), 0);
    std::vector<std::pair<int, int>> got;
    for (int i = 0; i < count; ++i)
        got.emplace_back(points[i].x, points[i].y);
    QorSpxDeletePoints(points);
    // One point per stitch: in y the stitch's feed (10 forwards, back, forwards: 7.5 mm),
    // in x its needle position as the library places it.
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{-1250, 7500}, {1250, -7500}, {3750, 7500}}));

    for (std::size_t n = 0; n < file.size(); ++n) {
        MemoryStream cut{Bytes(file.begin(), file.begin() + static_cast<long>(n))};
        s = cut.record();
        EXPECT_EQ(QorSpxLoad(&s, &points, &count, 3, false), -2) << n;
        cut.pos = 0;
        EXPECT_EQ(LoadSpxInVp3(&s, &points, &count), -2) << n;
    }
    MemoryStream trickle{file};
    trickle.readLimit = 1; // every read short
    s = trickle.record();
    EXPECT_EQ(QorSpxLoad(&s, &points, &count, 3, false), -2);
    MemoryStream liar{file};
    liar.lie = true;
    s = liar.record();
    EXPECT_EQ(QorSpxLoad(&s, &points, &count, 3, false), -2);
    Seamio_Stream empty{};
    empty.size = sizeof(Seamio_Stream); // no callbacks at all
    EXPECT_EQ(QorSpxLoad(&empty, &points, &count, 3, false), -2);
}

TEST(CInterfacePoints, ShiftIntoTheBand)
{
    struct Case {
        std::vector<PointI> in;
        int designType;
        std::vector<PointI> out;
    } cases[] = {
        {{{0, 10}, {4, 95}}, 0, {{0, 5}, {4, 90}}},
        {{{0, 95}}, 1, {{0, 95}}},
        {{{0, 650}}, 1, {{0, 600}}},
        {{{-3, 10}, {2, 20}}, 0, {{0, 10}, {5, 20}}},
        {{{1, -4}}, 0, {{1, 0}}},
        {{}, 0, {}},
    };
    for (Case& c : cases) {
        CSpxReadWrite::ShiftPoints(c.in, c.designType);
        ASSERT_EQ(c.in.size(), c.out.size());
        for (std::size_t i = 0; i < c.in.size(); ++i) {
            EXPECT_EQ(c.in[i].x, c.out[i].x);
            EXPECT_EQ(c.in[i].y, c.out[i].y);
        }
    }
    CSpxReadWrite state;
    PointI* none = reinterpret_cast<PointI*>(1);
    EXPECT_EQ(state.GetPoints(none), 0u);
    EXPECT_EQ(none, nullptr);
    const PointI two[] = {{1, 2}, {3, 4}};
    state.SetPoints(two, 2);
    EXPECT_EQ(state.GetPoints(none), 2u);
    EXPECT_EQ(none[1].y, 4);
}

TEST(CInterfacePoints, FeetByName)
{
    CPattern p;
    struct Case {
        const wchar_t* name;
        const wchar_t* back;
    } cases[] = {{L"1A", L"1A"}, {L"2A", L"1A"}, {L"3", L"3"}, {L"8", L"8"}, {L"CW", L"CW"}, {L"9", L"0A"}, {L"", L"0A"}};
    for (const Case& c : cases) {
        p.SetFoot(c.name);
        EXPECT_EQ(p.GetFoot(), c.back) << c.name;
    }
}

TEST(CInterfaceStream, SeeksAndBigEndianTypedValues)
{
    MemoryStream m{Bytes(20, 0)};
    Seamio_VFile file(m.record());
    file.Seek(4, 1);
    EXPECT_EQ(file.Tell(), 4u);
    file.Seek(3, 0);
    EXPECT_EQ(file.Tell(), 7u);
    file.Seek(10, 2);
    EXPECT_EQ(file.Tell(), 20u); // at the end, not beyond it
    file.Seek(5, 3);
    EXPECT_EQ(file.Tell(), 20u);
    file.Seek(0, 1);
    EXPECT_EQ(file.Write(static_cast<unsigned short>(0x1234)), 2u);
    EXPECT_EQ(m.bytes[0], 0x12);
    EXPECT_EQ(m.bytes[1], 0x34);
    file.Seek(18, 1);
    unsigned int v = 0xABCD;
    EXPECT_EQ(file.Read(v), 2u); // short: the value is kept
    EXPECT_EQ(v, 0xABCDu);
    unsigned int size = 0;
    file.GetSize(size);
    EXPECT_EQ(size, 20u);
    EXPECT_EQ(file.IsEOF(), 1);
    EXPECT_EQ(file.Flush(), 1);
}

// ---------------------------------------------------------------- saving

#include "Seamio/CInterface/CCalcMotions.h"
#include "Seamio/Interfaces/ServiceLayer.h"

using QorSoftware::Spx::CCalcMotions;
using QorSoftware::Spx::CMachineMotion;

TEST(MachineMotions, Goldens)
{
    struct Case {
        const char* what;
        std::vector<PointI> points;
        bool startAtFirstPoint;
        std::vector<CMachineMotion> motions;
    } cases[] = {
        {"straight on the centre line", {{0, 45}, {30, 45}, {60, 45}}, false, {{45, 0, 0}, {45, 0, 30}, {45, 0, 30}}},
        {"a long feed in three", {{0, 45}, {130, 45}}, false, {{45, 0, 0}, {45, 0, 44}, {45, 0, 43}, {45, 0, 43}}},
        {"one side-feed step", {{0, 45}, {10, 45}, {20, 95}}, true, {{45, 0, 0}, {45, 0, 10}, {85, 10, 10}}},
        {"a start beyond the band", {{0, 120}, {10, 120}}, true, {{90, 0, 0}, {90, 0, 10}}},
    };
    for (const Case& c : cases) {
        CCalcMotions calc;
        std::vector<CMachineMotion> motions;
        const int start = c.startAtFirstPoint ? c.points[0].y : 45;
        const int end = c.startAtFirstPoint ? -1 : 45;
        ASSERT_TRUE(calc.Calculate(c.points.data(), static_cast<int>(c.points.size()), motions, start, end)) << c.what;
        EXPECT_EQ(motions, c.motions) << c.what;
    }
    CCalcMotions calc;
    std::vector<CMachineMotion> untouched = {{1, 2, 3}};
    EXPECT_FALSE(calc.Calculate(nullptr, 3, untouched, 45, 45));
    EXPECT_EQ(untouched.size(), 1u);

    // the chunk: two records of x 0, y 30, z 0
    std::vector<CMachineMotion> motions = {{45, 0, 0}, {45, 0, 30}, {45, 0, 30}};
    SD_STITCH_DATA data;
    ASSERT_TRUE(CPattern::CreateStitchData(motions, data));
    std::unique_ptr<unsigned char[]> owned(data.data);
    EXPECT_EQ(Bytes(data.data, data.data + data.size),
              (Bytes{0x80, 0x2F, 0, 0, 0, 30, 0, 0x80, 0x0F, 0x80, 0x2F, 0, 0, 0, 30, 0, 0x80, 0x0F}));
    EXPECT_EQ(data.containerType, static_cast<unsigned>(SD_STITCH_DATA_SDC001));
    EXPECT_FALSE(CPattern::CreateStitchData({{45, 0, 0}}, data)); // one point, no stitch
    EXPECT_FALSE(CPattern::CreateStitchData({{0, 0, 0}, {40000, 0, 0}}, data)); // beyond the 16-bit field
}

TEST(MachineMotions, SpreadsSideFeedAndEndsOnEveryInput)
{
    // a slope across many bands, points that coincide, a zigzag far beyond the band
    std::vector<std::vector<PointI>> inputs;
    std::vector<PointI> slope, same(50, PointI{5, 200}), zigzag;
    for (int i = 0; i < 200; ++i) slope.push_back({i * 5, i * 3});
    for (int i = 0; i < 100; ++i) zigzag.push_back({i * 20, (i % 2) ? 2000 : -2000});
    inputs = {slope, same, zigzag, {{0, 0}, {0, 5000}}};
    for (const auto& points : inputs) {
        CCalcMotions calc;
        std::vector<CMachineMotion> motions;
        ASSERT_TRUE(calc.Calculate(points.data(), static_cast<int>(points.size()), motions, points[0].y, -1));
        ASSERT_FALSE(motions.empty());
        // the motions still reach every point: needle plus side feed so far is its y
        long long offset = static_cast<long long>(points[0].y) - motions[0].needle;
        long long x = points[0].x;
        for (std::size_t k = 1; k < motions.size(); ++k) {
            offset += motions[k].sideFeed;
            x += motions[k].feed;
        }
        EXPECT_EQ(x, points.back().x);
        EXPECT_EQ(offset + motions.back().needle, points.back().y);
    }
    // a plan beyond one stitch chunk fails at once
    std::vector<PointI> huge;
    for (int i = 0; i < 100; ++i) huge.push_back({i * 20, (i % 2) ? 200000000 : -200000000});
    CCalcMotions calc;
    std::vector<CMachineMotion> motions;
    EXPECT_FALSE(calc.Calculate(huge.data(), static_cast<int>(huge.size()), motions, 0, -1));
    EXPECT_LE(motions.size(), CCalcMotions::MaxMotions());
    ASSERT_TRUE(calc.Calculate(slope.data(), static_cast<int>(slope.size()), motions, 0, -1));
    for (const CMachineMotion& m : motions) {
        EXPECT_GE(m.needle, 0);
        EXPECT_LE(m.needle, 90);
        EXPECT_LE(std::abs(m.feed), 60);
    }
}

TEST_F(CInterface, SavedPointsLoadBack)
{
    const std::vector<PointI> points = {{0, 40}, {30, 50}, {60, 40}, {200, 45}, {230, 80}};
    for (QorSpxBrandsAllow brands : {1u, 2u, 3u}) {
        const unsigned short brandBefore = ifcServiceLayerLib::Instance()->GetConfiguration().productBrand;
        MemoryStream m;
        Seamio_Stream s = m.record();
        ASSERT_EQ(QorSpxSave(&s, false, brands, points.data(), static_cast<std::uint32_t>(points.size()), L"8", 45), 0)
            << brands;
        EXPECT_EQ(ifcServiceLayerLib::Instance()->GetConfiguration().productBrand, brandBefore); // put back
        EXPECT_EQ(m.bytes[6], brands == 2 ? 2 : 1); // the file's brand class
        m.pos = 0;
        PointI* back = nullptr;
        int count = 0;
        ASSERT_EQ(QorSpxLoad(&s, &back, &count, 3, false), 0);
        ASSERT_GE(count, static_cast<int>(points.size()));
        // the last point lies where the user drew it, up to the shift into the band
        EXPECT_EQ(back[count - 1].x - back[0].x, points.back().x - points.front().x);
        QorSpxDeletePoints(back);

        m.pos = 0;
        const Bytes file = m.bytes;
        MemoryFile f(file);
        const bool locked = ifcSDFileManager::Instance()->SetBrandLock(false);
        std::unique_ptr<ifcSDPattern> pattern(ifcSDFileManager::Instance()->LoadPattern(&f, ".spx"));
        ifcSDFileManager::Instance()->SetBrandLock(locked);
        ASSERT_NE(pattern, nullptr);
        EXPECT_EQ(pattern->GetSettings().needleStartPos, (45 - 40) * 100);
        EXPECT_EQ(pattern->GetSettings().threadTension, 5); // 45 / 10 rounded half away from zero
        EXPECT_EQ(static_cast<int>(pattern->GetRecommendations().presserFoot), 6);
    }
}

TEST_F(CInterface, PointsSavedComeBackAsDrawnUpToTheShift)
{
    // within the needle band and the feed: one stitch per point; sewn from the
    // middle of the band, the end comes back to it with side feed
    const std::vector<PointI> points = {{0, 40}, {30, 50}, {60, 40}, {90, 45}, {100, 85}, {130, 10}};
    for (bool fromFirst : {true, false}) {
        MemoryStream m;
        Seamio_Stream s = m.record();
        ASSERT_EQ(QorSpxSave(&s, fromFirst, 1, points.data(), static_cast<std::uint32_t>(points.size()), L"1A", 30), 0);
        m.pos = 0;
        PointI* read = nullptr;
        int count = 0;
        ASSERT_EQ(QorSpxLoad(&s, &read, &count, 1, false), 0);
        std::unique_ptr<PointI, void (*)(PointI*)> back(read, QorSpxDeletePoints);
        if (!fromFirst) {
            ASSERT_GT(count, static_cast<int>(points.size()));
            EXPECT_EQ(read[count - 1].x - read[0].x, points.back().x - points.front().x);
            EXPECT_EQ(read[count - 1].y - read[0].y, points.back().y - points.front().y);
            continue;
        }
        ASSERT_EQ(count, static_cast<int>(points.size())); // the start point and one per stitch
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(read[i].x - read[0].x, points[i].x - points[0].x) << i;
            EXPECT_EQ(read[i].y - read[0].y, points[i].y - points[0].y) << i;
        }
    }
}

TEST_F(CInterface, SavesThatCannotBeMade)
{
    const PointI one[] = {{0, 45}};
    const PointI two[] = {{0, 45}, {10, 45}};
    MemoryStream m;
    Seamio_Stream s = m.record();
    EXPECT_EQ(QorSpxSave(&s, true, 1, one, 1, L"1A", 30), -2);
    EXPECT_EQ(QorSpxSave(&s, true, 1, two, 0, L"1A", 30), -2);
    EXPECT_EQ(QorSpxSave(&s, true, 1, nullptr, 2, L"1A", 30), -2);
    EXPECT_EQ(QorSpxSave(&s, true, 1, two, 2, nullptr, 30), -2);
    EXPECT_TRUE(m.bytes.empty());
    Seamio_Stream bad = s;
    bad.size = 71;
    EXPECT_EQ(QorSpxSave(&bad, true, 1, two, 2, L"1A", 30), -1);
    Seamio_Stream readOnly = s;
    readOnly.Write = [](void*, const std::uint8_t*, std::uint32_t) -> std::uint32_t { return 0; };
    EXPECT_EQ(QorSpxSave(&readOnly, true, 1, two, 2, L"1A", 30), -3);
    const PointI far[] = {{0, 0}, {2147483647, 0}};
    EXPECT_EQ(QorSpxSave(&s, true, 1, far, 2, L"1A", 30), -2);
}
