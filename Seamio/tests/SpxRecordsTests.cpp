// The sub-class records of pattern files: user settings, optional parameters,
// stitch data and the fabric look-up table, written from and read into patterns.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "MemoryFile.h"
#include "SeamioTestLibrary.h"
#include "SpxVersionsGuard.h"
#include "Seamio/Interfaces/ifcSDButtonHolePattern.h"
#include "Seamio/Interfaces/ifcSDButtonHolePatternCreate.h"
#include "Seamio/Interfaces/ifcSDNormalPattern.h"
#include "Seamio/Interfaces/ifcSDNormalPatternCreate.h"
#include "Seamio/Interfaces/ifcSDNormalPatternFactory.h"
#include "Seamio/Interfaces/ifcSDOutlinePattern.h"
#include "Seamio/Interfaces/ifcSDOutlinePatternCreate.h"
#include "Seamio/Interfaces/ifcSDOutlinePatternFactory.h"
#include "Seamio/Interfaces/ifcSDPartPattern.h"
#include "Seamio/Interfaces/ifcSDPartPatternCreate.h"
#include "Seamio/Interfaces/ifcSDProgrammablePattern.h"
#include "Seamio/OutlinePatterns/SDOutlineRecords.h"
#include "Seamio/Spx/SDF_SPxFormat.h"
#include "Seamio/Spx/SDF_SPxParser.h"

using Bytes = std::vector<unsigned char>;

namespace {
Bytes be32(std::uint32_t v)
{
    return {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 8),
            static_cast<unsigned char>(v)};
}
Bytes cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
std::uint32_t sizeField(const Bytes& record) { return (record[3] << 24) | (record[4] << 16) | (record[5] << 8) | record[6]; }

SD_STITCH_DATA chunk(unsigned type, Bytes bytes, int resolution = 100)
{
    SD_STITCH_DATA d;
    d.containerType = type;
    d.resolutionX = d.resolutionY = d.resolutionZ = resolution;
    d.size = static_cast<unsigned>(bytes.size());
    d.data = new unsigned char[bytes.size()];
    std::copy(bytes.begin(), bytes.end(), d.data);
    return d;
}

// With SEAMIO_FUZZ_SEEDS naming a folder, the records a test built become seeds
// of the record fuzzer: the pattern kind (0 normal, 1 button hole, 2 part
// pattern, 3 outline), then the records.
void seed(const std::string& name, std::uint8_t kind, const Bytes& records)
{
    const char* folder = std::getenv("SEAMIO_FUZZ_SEEDS");
    if (!folder || !*folder) return;
    std::ofstream out(std::string(folder) + "/" + name, std::ios::binary);
    out.put(static_cast<char>(kind));
    out.write(reinterpret_cast<const char*>(records.data()), static_cast<std::streamsize>(records.size()));
}

} // namespace

class SpxRecords : public ::testing::Test {
protected:
    std::unique_ptr<ifcSDPatternCreate> normal()
    {
        return std::unique_ptr<ifcSDPatternCreate>(ifcSDNormalPatternFactory::Instance()->Create());
    }
    std::unique_ptr<ifcSDPatternCreate> buttonHole()
    {
        return std::unique_ptr<ifcSDPatternCreate>(ifcSDButtonHole4PatternFactory::Instance()->Create());
    }
    std::unique_ptr<ifcSDPatternCreate> darning()
    {
        return std::unique_ptr<ifcSDPatternCreate>(ifcSDDarningPatternFactory::Instance()->Create());
    }
    std::unique_ptr<ifcSDPatternCreate> outline()
    {
        return std::unique_ptr<ifcSDPatternCreate>(ifcSDOutlinePatternFactory::Instance()->Create());
    }
    // One record read through the class dispatcher, as the pattern classes read them.
    bool read(const Bytes& record, std::uint16_t classId, ifcSDPatternCreate* into, std::size_t* left = nullptr)
    {
        MemoryFile file(record);
        const bool ok = parser.deserializeClass(&file, 1, false, true, classId, 0, into);
        if (left) *left = record.size() - file.Tell();
        return ok;
    }
    template <class Write>
    Bytes written(Write write)
    {
        MemoryFile file;
        if (!write(&file)) return {};
        return file.bytes();
    }

    SeamioTestLibrary library{true};
    SpxVersionsGuard versions;
    SDF_SPxParser parser;
};

TEST(SpxMappings, FabricIdsAndPresserFeet)
{
    EXPECT_EQ(SDF_SPxParser::fabric2Id(-1), 0u);
    EXPECT_EQ(SDF_SPxParser::fabric2Id(2), 3u);
    EXPECT_EQ(SDF_SPxParser::id2Fabric(0), -1);
    EXPECT_EQ(SDF_SPxParser::id2Fabric(8), 7);
    using Code = SDF_SPxParser::SDF_SPX_PRESSERFOOT_TYPE;
    const int codes[][2] = {{0, 12}, {1, 0}, {12, 11}, {13, 12}, {255, 12}};
    for (const auto& c : codes) EXPECT_EQ(SDF_SPxParser::getSDPresserfoot(static_cast<Code>(c[0])), c[1]) << c[0];
    const int feet[][2] = {{0, 1}, {11, 12}, {12, 0}, {40, 0}, {-1, 0}};
    for (const auto& f : feet) EXPECT_EQ(SDF_SPxParser::getSPxPresserfoot(static_cast<SD_P_FOOT_TYPE>(f[0])), f[1]) << f[0];
}

TEST_F(SpxRecords, UserSettingsBodiesByVersion)
{
    struct Case {
        std::uint8_t version;
        std::size_t body; // US001, US003
        std::size_t body3;
    } cases[] = {{1, 30, 31}, {2, 32, 33}, {3, 36, 37}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.version));
        SpxVersionsGuard::all(c.version);
        auto source = normal();
        SD_SETTING u = source->GetUserSettings();
        u.maxNumberOfRepetitions = 7;
        u.needleStartPos = -1250;
        u.startOffsetY = 300;
        u.taperingBeginShape = static_cast<SD_TAPERING_SHAPE_TYPE>(0x103); // the file keeps the low byte
        u.taperingEndShape = static_cast<SD_TAPERING_SHAPE_TYPE>(2);
        u.taperingBeginAngle = 45;
        u.taperingEndAngle = 90;
        u.threadTension = 0xFD;
        u.length = 12000;
        u.width = 6000;
        u.lengthMirrored = 1;
        u.widthMirrored = 0;
        u.lengthBalance = -3;
        u.widthBalance = 4;
        u.density = 9;
        u.presserFootPressure = 40;
        u.feedTeethLowered = 1;
        u.threadPortion = -20;
        source->SetUserSettings(u);
        SD_PATTERN_STATIC_PARAMETERS sp = source->GetStaticParameters();
        sp.widthBaseline = 7;
        source->SetStaticParameters(sp);

        const Bytes us1 = written([&](ifcVFile* f) { return parser.serializeUS001(source.get(), f); });
        const Bytes us3 = written([&](ifcVFile* f) { return parser.serializeUS003(source.get(), f); });
        seed("us_v" + std::to_string(c.version), 0, cat({us1, us3}));
        ASSERT_EQ(us1.size(), 7 + c.body);
        ASSERT_EQ(us3.size(), 7 + c.body3);
        EXPECT_EQ(sizeField(us1), c.body);
        EXPECT_EQ(Bytes(us1.begin(), us1.begin() + 3), (Bytes{0x05, 0x01, c.version}));
        EXPECT_EQ(us1[7 + 12], 0x03); // tapering begin shape
        EXPECT_EQ(us1[7 + 25], 7);    // width baseline, its low byte

        auto back = normal();
        SD_SETTING before = back->GetUserSettings();
        before.density = 5;
        before.presserFootPressure = 11;
        back->SetUserSettings(before);
        ASSERT_TRUE(read(us1, SDF_SPX_CLASS_ID_US001, back.get()));
        const SD_SETTING got = back->GetUserSettings();
        EXPECT_EQ(got.maxNumberOfRepetitions, 7u);
        EXPECT_EQ(got.needleStartPos, -1250);
        EXPECT_EQ(got.startOffsetY, 300);
        EXPECT_EQ(got.taperingBeginShape, 3);
        EXPECT_EQ(got.taperingEndAngle, 90);
        EXPECT_EQ(got.threadTension, 0xFD);
        EXPECT_EQ(got.length, 12000u);
        EXPECT_EQ(got.width, 6000u);
        EXPECT_EQ(got.lengthMirrored, 1);
        EXPECT_EQ(got.lengthBalance, -3);
        EXPECT_EQ(got.widthBalance, 4);
        EXPECT_EQ(back->GetStaticParameters().widthBaseline, 2u); // 7 reads as 2
        // version 1 leaves pressure, feed teeth and density as they were; 2 sets
        // them and marks the density unset
        EXPECT_EQ(got.presserFootPressure, c.version >= 2 ? 40 : 11);
        EXPECT_EQ(got.feedTeethLowered, c.version >= 2 ? 1 : 0);
        EXPECT_EQ(got.density, c.version >= 2 ? SD_DENSITY_NOT_SET : 5);
        EXPECT_EQ(got.threadPortion, c.version >= 3 ? -20 : 0);

        auto dense = normal();
        ASSERT_TRUE(read(us3, SDF_SPX_CLASS_ID_US003, dense.get()));
        EXPECT_EQ(dense->GetUserSettings().density, 9);
    }
}

TEST_F(SpxRecords, UserSettingsOfANewerVersionAndShortBodies)
{
    SpxVersionsGuard::all(3);
    auto source = normal();
    Bytes us3 = written([&](ifcVFile* f) { return parser.serializeUS003(source.get(), f); });
    ASSERT_EQ(us3.size(), 7u + 37);
    // one byte more, as a newer version writes it: passed over
    Bytes longer = us3;
    longer[6] += 1;
    longer.push_back(0xAA);
    longer.push_back(0x2A); // the next record
    std::size_t left = 0;
    auto p = normal();
    ASSERT_TRUE(read(longer, SDF_SPX_CLASS_ID_US003, p.get(), &left));
    EXPECT_EQ(left, 1u);
    // a version-3 body cut short fails and changes nothing
    Bytes cut = us3;
    cut[6] -= 1;
    cut.pop_back();
    auto q = normal();
    q->SetUserSettings([&] { SD_SETTING s = q->GetUserSettings(); s.needleStartPos = 99; return s; }());
    EXPECT_FALSE(read(cut, SDF_SPX_CLASS_ID_US003, q.get()));
    EXPECT_EQ(q->GetUserSettings().needleStartPos, 99);
    // truncated files fail at every length
    for (std::size_t n = 0; n < us3.size(); ++n)
        EXPECT_FALSE(read(Bytes(us3.begin(), us3.begin() + static_cast<long>(n)), SDF_SPX_CLASS_ID_US003, q.get())) << n;
}

TEST_F(SpxRecords, ButtonHoleUserSettingsNeedAButtonHole)
{
    SpxVersionsGuard::all(2);
    auto hole = buttonHole();
    const Bytes us2 = written([&](ifcVFile* f) { return parser.serializeUS002(hole.get(), f); });
    ASSERT_EQ(us2.size(), 7u + 32);
    seed("us002", 1, us2);
    auto plain = normal();
    EXPECT_TRUE(written([&](ifcVFile* f) { return parser.serializeUS002(plain.get(), f); }).empty());
    Bytes then = us2;
    then.push_back(0x2A);
    std::size_t left = 0;
    EXPECT_FALSE(read(then, SDF_SPX_CLASS_ID_US002, plain.get(), &left));
    EXPECT_EQ(left, 1u); // the body is passed over
    auto other = buttonHole();
    EXPECT_TRUE(read(us2, SDF_SPX_CLASS_ID_US002, other.get()));
}

namespace {
SD_SCALE_SETTINGS scaleOf(ifcSDPattern* p, unsigned n, unsigned m)
{
    SD_SCALE_SETTINGS s = p->GetScaleSettings();
    s.scaleKind = SD_SCALE_KIND_MICROMETRES;
    s.lengthStepCount = static_cast<unsigned char>(n);
    s.widthStepCount = static_cast<unsigned char>(m);
    for (unsigned i = 0; i <= n; ++i) s.lengthRangeLimits[i] = 500 + 1000 * i;
    for (unsigned i = 0; i < n; ++i) s.lengthSteps[i] = 100 * (i + 1);
    for (unsigned i = 0; i <= m; ++i) s.widthRangeLimits[i] = 200 + 300 * i;
    for (unsigned i = 0; i < m; ++i) s.widthSteps[i] = 50 * (i + 1);
    s.lengthMin = 500;
    s.lengthDefault = 4000;
    s.lengthMax = 36000;
    s.widthMin = 0;
    s.widthDefault = 5000;
    s.widthMax = 7000;
    return s;
}
} // namespace

TEST_F(SpxRecords, OptionalParameterBodiesByClassAndVersion)
{
    SpxVersionsGuard::all(3);
    auto plain = normal();
    plain->SetScaleSettings(scaleOf(plain.get(), 3, 2));
    auto hole = buttonHole();
    hole->SetScaleSettings(scaleOf(hole.get(), 3, 2));
    const std::size_t steps = 8 * (3 + 2);
    EXPECT_EQ(sizeField(written([&](ifcVFile* f) { return parser.serializeOP001(plain.get(), f); })), 69 + steps);
    EXPECT_EQ(sizeField(written([&](ifcVFile* f) { return parser.serializeOP003(plain.get(), f); })), 72 + steps);
    EXPECT_EQ(sizeField(written([&](ifcVFile* f) { return parser.serializeOP002(hole.get(), f); })), 77 + steps);
    EXPECT_TRUE(written([&](ifcVFile* f) { return parser.serializeOP002(plain.get(), f); }).empty());
    // a pattern whose scale is not in micrometres is refused
    SD_SCALE_SETTINGS relative = plain->GetScaleSettings();
    relative.scaleKind = SD_SCALE_KIND_RELATIVE;
    auto other = normal();
    other->SetScaleSettings(relative);
    EXPECT_TRUE(written([&](ifcVFile* f) { return parser.serializeOP001(other.get(), f); }).empty());
}

TEST_F(SpxRecords, OptionalParametersRoundTrip)
{
    struct Case {
        std::uint8_t allowed, begin, end;
        unsigned mode, variant;
        Bytes back;
    } locks[] = {{1, 2, 0, 2, 1, {1, 2, 0}}, {1, 0, 2, 3, 1, {1, 0, 2}}, {1, 1, 2, 4, 0, {1, 1, 1}},
                 {0, 2, 2, 0, 0, {0, 0, 0}}, {1, 0, 0, 1, 0, {1, 0, 0}}};
    SpxVersionsGuard::all(2);
    for (const Case& c : locks) {
        SCOPED_TRACE(int(c.begin) * 10 + c.end);
        auto source = normal();
        source->SetScaleSettings(scaleOf(source.get(), 3, 0));
        SD_PATTERN_STATIC_PARAMETERS sp = source->GetStaticParameters();
        sp.maxSpeed = 800;
        source->SetStaticParameters(sp);
        SD_SEW_RECOMMENDATIONS r = source->GetRecommendations();
        r.flags = SD_RECOMMEND_GLIDE_PLATE | SD_RECOMMEND_NO_TOP_FEEDER;
        r.presserFoot = static_cast<SD_P_FOOT_TYPE>(3);
        r.needleType = 3;
        source->SetRecommendations(r);
        Bytes op = written([&](ifcVFile* f) { return parser.serializeOP001(source.get(), f); });
        ASSERT_EQ(op.size(), 7u + 61 + 8 * 3 + 2);
        EXPECT_EQ(Bytes(op.begin() + 8, op.begin() + 10), (Bytes{0x03, 0x20})); // speed 800
        EXPECT_EQ(op[7 + 4], 1);      // glide plate
        EXPECT_EQ(op[7 + 5], 3 + 1);  // presser foot code
        EXPECT_EQ(op[7 + 6], 0);      // no top feeder
        EXPECT_EQ(op[7 + 8], 0);      // needle 3 is no wing needle
        EXPECT_EQ(op[7 + 39], 3);     // N
        EXPECT_EQ(Bytes(op.begin() + 7 + 40, op.begin() + 7 + 44), be32(500));
        op[7] = c.allowed;
        op[7 + 9] = c.begin;
        op[7 + 10] = c.end;
        op[8] = op[9] = 0; // no speed limit
        seed("op001_lock" + std::to_string(c.begin) + std::to_string(c.end), 0, op);

        auto back = normal();
        SD_SEW_RECOMMENDATIONS keep = back->GetRecommendations();
        keep.needleType = 3;
        back->SetRecommendations(keep);
        ASSERT_TRUE(read(op, SDF_SPX_CLASS_ID_OP001, back.get()));
        EXPECT_EQ(back->GetStaticParameters().lockMode, c.mode);
        EXPECT_EQ(back->GetStaticParameters().lockType, c.variant);
        EXPECT_EQ(back->GetStaticParameters().maxSpeed, SD_SPEED_UNLIMITED);
        EXPECT_EQ(back->GetRecommendations().flags, SD_RECOMMEND_GLIDE_PLATE | SD_RECOMMEND_NO_TOP_FEEDER);
        EXPECT_EQ(back->GetRecommendations().presserFoot, 3);
        EXPECT_EQ(back->GetRecommendations().needleType, 3u);
        const SD_SCALE_SETTINGS s = back->GetScaleSettings();
        EXPECT_EQ(s.lengthStepCount, 3);
        EXPECT_EQ(s.lengthRangeLimits[3], 3500u);
        EXPECT_EQ(s.lengthSteps[2], 300u);
        EXPECT_EQ(s.widthStepCount, 0);
        EXPECT_EQ(s.widthRangeLimits[0], 200u);
        EXPECT_EQ(s.lengthDefault, 4000u);

        const Bytes again = written([&](ifcVFile* f) { return parser.serializeOP001(back.get(), f); });
        EXPECT_EQ(Bytes(again.begin() + 7, again.begin() + 8), Bytes{c.back[0]});
        EXPECT_EQ(Bytes(again.begin() + 16, again.begin() + 18), Bytes(c.back.begin() + 1, c.back.end()));
        EXPECT_EQ(Bytes(again.begin() + 8, again.begin() + 10), (Bytes{0, 0}));
    }
}

TEST_F(SpxRecords, OptionalParametersRefuseWhatThePatternCannotHold)
{
    SpxVersionsGuard::all(1);
    auto source = normal();
    source->SetScaleSettings(scaleOf(source.get(), 12, 12));
    const Bytes op = written([&](ifcVFile* f) { return parser.serializeOP001(source.get(), f); });
    ASSERT_EQ(op.size(), 7u + 61 + 8 * 24);
    auto p = normal();
    EXPECT_TRUE(read(op, SDF_SPX_CLASS_ID_OP001, p.get()));
    // 13 steps would run past the tables of 13 bounds and 12 steps
    Bytes thirteen = op;
    thirteen[7 + 39] = 13;
    thirteen.insert(thirteen.begin() + 7 + 40, 8, 0);
    thirteen[6] += 8;
    auto q = normal();
    const SD_SCALE_SETTINGS before = q->GetScaleSettings();
    EXPECT_FALSE(read(thirteen, SDF_SPX_CLASS_ID_OP001, q.get()));
    EXPECT_EQ(q->GetScaleSettings(), before);
    Bytes huge = op;
    huge[7 + 39] = 255;
    EXPECT_FALSE(read(huge, SDF_SPX_CLASS_ID_OP001, q.get()));
    // a pattern with a relative scale takes nothing
    SD_SCALE_SETTINGS relative = q->GetScaleSettings();
    relative.scaleKind = SD_SCALE_KIND_RELATIVE;
    q->SetScaleSettings(relative);
    const SD_SETTING settings = q->GetSettings();
    EXPECT_FALSE(read(op, SDF_SPX_CLASS_ID_OP001, q.get()));
    EXPECT_EQ(q->GetSettings(), settings);
    for (std::size_t n = 0; n < op.size(); ++n)
        EXPECT_FALSE(read(Bytes(op.begin(), op.begin() + static_cast<long>(n)), SDF_SPX_CLASS_ID_OP001, p.get())) << n;
}

TEST_F(SpxRecords, ButtonHoleParametersCarrySlitFactorsAndDensity)
{
    SpxVersionsGuard::all(2);
    auto source = buttonHole();
    source->SetScaleSettings(scaleOf(source.get(), 1, 1));
    auto* create = source->GetPartPatternCreateIfc()->GetButtonHolePatternCreateIfc();
    create->SetSlitLowerSizeFactor(2999);
    create->SetSlitUpperSizeFactor(3000);
    SD_SEW_RECOMMENDATIONS r = source->GetRecommendations();
    r.flags |= SD_RECOMMEND_INLAY_THREAD;
    source->SetRecommendations(r);
    const Bytes op = written([&](ifcVFile* f) { return parser.serializeOP002(source.get(), f); });
    const std::size_t v1 = 7 + 61 + 16;
    ASSERT_EQ(op.size(), v1 + 5 + 3 + 2);
    seed("op002", 1, op);
    EXPECT_EQ(Bytes(op.begin() + v1, op.begin() + v1 + 5), (Bytes{1, 0, 2, 0, 3}));

    auto back = buttonHole();
    ASSERT_TRUE(read(op, SDF_SPX_CLASS_ID_OP002, back.get()));
    ifcSDButtonHolePattern* hole = back->GetProgrammablePatternIfc()->GetButtonHolePatternIfc();
    EXPECT_EQ(hole->GetSlitLowerSizeFactor(), 2000u);
    EXPECT_EQ(hole->GetSlitUpperSizeFactor(), 3000u);
    EXPECT_TRUE(back->GetRecommendations().flags & SD_RECOMMEND_INLAY_THREAD);
    EXPECT_EQ(back->GetStaticParameters().densityMax, source->GetStaticParameters().densityMax);
    auto plain = normal();
    EXPECT_FALSE(read(op, SDF_SPX_CLASS_ID_OP002, plain.get()));
}

TEST_F(SpxRecords, SD001HoldsOneChunk)
{
    auto source = normal();
    SD_SETTING s = source->GetSettings();
    s.needleStartPos = -2;
    source->SetSettings(s);
    SD_STITCH_DATA data = chunk(SD_STITCH_DATA_SDC001, {0x05, 0xFB, 0x80, 0x06});
    const Bytes record = written([&](ifcVFile* f) { return parser.serializeSD001(source.get(), data, f); });
    delete[] data.data;
    // class 0x0301 v1 of 27 bytes: three resolutions, StartX, the SDC001 record of 4 bytes
    const Bytes expected = cat({{0x03, 0x01, 0x01}, be32(27), be32(100), be32(100), be32(100), be32(0xFFFFFFFE),
                                {0x02, 0x01, 0x01}, be32(4), {0x05, 0xFB, 0x80, 0x06}});
    EXPECT_EQ(record, expected);
    seed("sd001", 0, record);
    seed("sd001_us001", 0, cat({record, written([&](ifcVFile* f) { return parser.serializeUS001(source.get(), f); })}));

    auto back = normal();
    ASSERT_TRUE(read(record, SDF_SPX_CLASS_ID_SD001, back.get()));
    EXPECT_EQ(back->GetSettings().needleStartPos, -2);
    EXPECT_TRUE(back->GetCurrentFabricDataStatus() & 0x40); // its own stitch data

    // a common chunk is stored converted
    SD_STITCH_DATA common = chunk(SD_STITCH_DATA_COMMON, {0x05, 0xFB, 0x80, 0x02});
    EXPECT_EQ(written([&](ifcVFile* f) { return parser.serializeSD001(source.get(), common, f); }), expected);
    common.containerType = SD_STITCH_DATA_DESIGN;
    EXPECT_TRUE(written([&](ifcVFile* f) { return parser.serializeSD001(source.get(), common, f); }).empty());
    delete[] common.data;

    // neither kind of creation interface: refused, no buffer kept
    auto shape = outline();
    EXPECT_FALSE(read(record, SDF_SPX_CLASS_ID_SD001, shape.get()));
}

TEST_F(SpxRecords, SD001RefusesChunksItCannotHold)
{
    const Bytes head = cat({be32(100), be32(100), be32(100), be32(0)});
    auto record = [&](std::uint16_t id, std::uint32_t size, std::size_t bytes) {
        Bytes body = cat({head, {static_cast<unsigned char>(id >> 8), static_cast<unsigned char>(id), 1}, be32(size),
                          Bytes(bytes, 0x05)});
        return cat({{0x03, 0x01, 0x01}, be32(static_cast<std::uint32_t>(body.size())), body});
    };
    struct Case {
        const char* what;
        Bytes bytes;
        bool ok;
    } cases[] = {
        {"good", record(0x0201, 4, 4), true},
        {"empty chunk", record(0x0201, 0, 0), false},
        {"other class", record(0x0203, 4, 4), false},
        {"chunk beyond the record", record(0x0201, 8, 4), false},
        {"chunk of the maximum size", record(0x0201, SDF_SPX_MAX_STITCH_DATA_SIZE, 4), false},
        {"chunk of 4 GB", record(0x0201, 0xFFFFFFFF, 4), false},
    };
    for (const Case& c : cases) {
        auto p = normal();
        EXPECT_EQ(read(c.bytes, SDF_SPX_CLASS_ID_SD001, p.get()), c.ok) << c.what;
    }
    Bytes oversized = record(0x0201, 4, 4);
    oversized[3] = 0x7F; // a record size beyond the file
    auto p = normal();
    EXPECT_FALSE(read(oversized, SDF_SPX_CLASS_ID_SD001, p.get()));
    const Bytes good = record(0x0201, 4, 4);
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(read(Bytes(good.begin(), good.begin() + static_cast<long>(n)), SDF_SPX_CLASS_ID_SD001, p.get())) << n;
}

namespace {
SD_PART_DATA part(unsigned number, int associated, unsigned single)
{
    SD_PART_DATA d;
    d.stitchDataNumber = number;
    d.startPositionX = -300;
    d.scaleXDisabled = 1;
    d.numberOfRepetitions = 4;
    d.notRepeatable = single;
    d.associatedPart = associated;
    d.positionAndDirection = 0x44;
    return d;
}

void addChunks(ifcSDPatternCreate* p, int n)
{
    for (int i = 0; i < n; ++i) {
        SD_PART_STITCH_DATA s;
        s.stitchDataNumber = static_cast<unsigned>(i + 1);
        s.stitchData = chunk(i == 0 ? SD_STITCH_DATA_COMMON : SD_STITCH_DATA_SDC001, {0x05, static_cast<unsigned char>(i)});
        p->GetPartPatternCreateIfc()->AddPartStitchdata(s);
    }
}
} // namespace

TEST_F(SpxRecords, SD002HoldsPartsAndChunks)
{
    auto source = darning();
    source->GetPartPatternCreateIfc()->AddPartdata(part(1, -1, 0));
    source->GetPartPatternCreateIfc()->AddPartdata(part(2, 1, 0));
    source->GetPartPatternCreateIfc()->AddPartdata(part(2, 5, 1));
    addChunks(source.get(), 2);
    const Bytes record = written([&](ifcVFile* f) { return parser.serializeSD002(source.get(), f); });
    ASSERT_FALSE(record.empty());
    seed("sd002", 2, record);
    EXPECT_EQ(sizeField(record), record.size() - 7);
    // resolutions, 3 parts of 14 bytes, 2 chunks of 7 + 2 bytes
    EXPECT_EQ(record.size(), 7u + 12 + 2 + 3 * 14 + 2 + 2 * 9);
    const Bytes firstPart(record.begin() + 21, record.begin() + 35);
    EXPECT_EQ(firstPart, (Bytes{0, 1, 0xFF, 0xFF, 0xFE, 0xD4, 0x44, 0, 1, 2, 0, 0, 0, 4}));
    EXPECT_EQ(record[35 + 9], 1); // the second part repeats with part 1
    EXPECT_EQ(record[35 + 11], 1);
    EXPECT_EQ(record[49 + 9], 0); // the third is not repeated
    EXPECT_EQ(record[49 + 11], 0);

    auto back = darning();
    ASSERT_TRUE(read(record, SDF_SPX_CLASS_ID_SD002, back.get()));
    const std::list<SD_PART_DATA> parts = back->GetPartPatternIfc()->GetPartdata();
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts.front(), part(1, -1, 0));
    EXPECT_EQ(*std::next(parts.begin()), part(2, 1, 0));
    EXPECT_EQ(parts.back(), part(2, -1, 1));
    const std::list<SD_PART_STITCH_DATA> chunks = back->GetPartPatternIfc()->GetPartStitchdata();
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks.back().stitchDataNumber, 2u);
    EXPECT_EQ(chunks.front().stitchData.containerType, static_cast<unsigned>(SD_STITCH_DATA_SDC001));

    // a chunk record of another class fails the part pattern
    Bytes wrong = record;
    wrong[record.size() - 9] = 0x02;
    wrong[record.size() - 8] = 0x03;
    auto refused = darning();
    EXPECT_FALSE(read(wrong, SDF_SPX_CLASS_ID_SD002, refused.get()));
    EXPECT_FALSE(read(record, SDF_SPX_CLASS_ID_SD002, normal().get()));
    for (std::size_t n = 0; n < record.size(); ++n)
        EXPECT_FALSE(read(Bytes(record.begin(), record.begin() + static_cast<long>(n)), SDF_SPX_CLASS_ID_SD002,
                          darning().get()))
            << n;
}

TEST_F(SpxRecords, SD002RefusesNumbersItsFieldsCannotHoldAndCountsBeyondTheRecord)
{
    struct Case {
        SD_PART_DATA part;
        bool ok;
    } cases[] = {{part(255, -1, 0), true}, {part(300, -1, 0), false}, {part(1, 255, 0), true},
                 {part(1, 300, 0), false}, {part(1, -2, 0), false},   {part(1, 300, 1), true}};
    for (const Case& c : cases) {
        auto p = darning();
        p->GetPartPatternCreateIfc()->AddPartdata(c.part);
        addChunks(p.get(), 1);
        EXPECT_EQ(!written([&](ifcVFile* f) { return parser.serializeSD002(p.get(), f); }).empty(), c.ok)
            << c.part.stitchDataNumber << " " << c.part.associatedPart;
    }
    auto none = darning();
    none->GetPartPatternCreateIfc()->AddPartdata(part(1, -1, 0));
    EXPECT_TRUE(written([&](ifcVFile* f) { return parser.serializeSD002(none.get(), f); }).empty()); // no chunk

    const Bytes head = cat({{0x03, 0x02, 0x01}, be32(12 + 2 + 2), be32(1), be32(1), be32(1)});
    EXPECT_FALSE(read(cat({head, {0xFF, 0xFF, 0, 0}}), SDF_SPX_CLASS_ID_SD002, darning().get())); // 65535 parts
    EXPECT_FALSE(read(cat({head, {0, 0, 0xFF, 0xFF}}), SDF_SPX_CLASS_ID_SD002, darning().get())); // 65535 chunks
}

TEST_F(SpxRecords, SD003ThroughTheDispatcher)
{
    auto source = outline();
    SD_OUTLINE_OBJECT_DATA o;
    o.start = SD_OUTLINE_LEFT_LINE;
    o.end = SD_OUTLINE_RIGHT_LINE;
    o.left = {{0, 0}, {0, 3000}};
    o.right = {{2000, 0}, {2000, 3000}};
    ASSERT_TRUE(source->GetOutlinePatternCreateIfc()->AddObjectdata(o));
    const Bytes record = written([&](ifcVFile* f) { return parser.serializeSD003(source.get(), f); });
    ASSERT_FALSE(record.empty());
    seed("sd003", 3, record);
    auto back = outline();
    ASSERT_TRUE(read(record, SDF_SPX_CLASS_ID_SD003, back.get()));
    EXPECT_EQ(back->GetOutlinePatternIfc()->GetObjectdata().size(), 1u);
    EXPECT_TRUE(written([&](ifcVFile* f) { return parser.serializeSD003(normal().get(), f); }).empty());
    for (std::size_t n = 0; n < record.size(); ++n)
        EXPECT_FALSE(read(Bytes(record.begin(), record.begin() + static_cast<long>(n)), SDF_SPX_CLASS_ID_SD003,
                          outline().get()))
            << n;
}

TEST_F(SpxRecords, LookUpTableOfAPatternWithoutFabrics)
{
    auto p = normal();
    SD_STITCH_DATA data = chunk(SD_STITCH_DATA_SDC001, {0x05, 0xFB});
    ASSERT_TRUE(p->GetNormalPatternCreateIfc()->AddStitchdata(data));
    std::vector<SDF_SPxParser::SDF_SPX_LUT_DATA> table;
    const SDF_SPxParser::SDF_SPX_LUT_DATA summary = SDF_SPxParser::createLUT(p.get(), table);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].fabricId, 0u);
    EXPECT_EQ(summary.fabricId, 1u);
    EXPECT_EQ(summary.stitchDataIndex, 1u);
    EXPECT_EQ(summary.stitchDataIndex, table[0].stitchDataIndex);
}

TEST_F(SpxRecords, LookUpTableOfFabricsWithTheirOwnData)
{
    // Selecting a fabric with merging gives it its own settings, so every fabric
    // found has optional-parameter and user-settings records; stitch data only
    // where the fabric holds its own or moves the needle start.
    auto p = normal();
    SD_STITCH_DATA data = chunk(SD_STITCH_DATA_SDC001, {0x05, 0xFB});
    ASSERT_TRUE(p->GetNormalPatternCreateIfc()->AddStitchdata(data));
    ASSERT_TRUE(p->CreateFabric(2));
    ASSERT_TRUE(p->CreateFabric(5));
    ASSERT_TRUE(p->SelectFabric(5, 1));
    SD_STITCH_DATA own = chunk(SD_STITCH_DATA_SDC001, {0x06, 0xFB});
    ASSERT_TRUE(p->GetNormalPatternCreateIfc()->AddStitchdata(own));
    ASSERT_TRUE(p->SelectFabric(-1, 1));
    using Entry = SDF_SPxParser::SDF_SPX_LUT_DATA; // fabric id, user settings, optional parameters, stitch data
    std::vector<Entry> table;
    Entry summary = SDF_SPxParser::createLUT(p.get(), table);
    EXPECT_EQ(table, (std::vector<Entry>{{0, 1, 1, 1}, {3, 2, 2, 0}, {6, 3, 3, 2}}));
    EXPECT_EQ(summary, (Entry{3, 3, 3, 2}));
    EXPECT_EQ(p->GetCurrentFabric(), -1); // the pattern itself is left alone

    ASSERT_TRUE(p->SelectFabric(2, 1));
    SD_SETTING s = p->GetSettings();
    s.needleStartPos += 250;
    p->SetSettings(s);
    ASSERT_TRUE(p->SelectFabric(-1, 0));
    summary = SDF_SPxParser::createLUT(p.get(), table);
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[1].stitchDataIndex, 2u);
    EXPECT_EQ(table[2].stitchDataIndex, 3u);
    EXPECT_EQ(summary.stitchDataIndex, 3u);
}

TEST_F(SpxRecords, LookUpTableRecord)
{
    const std::vector<SDF_SPxParser::SDF_SPX_LUT_DATA> table = {{0, 1, 2, 3}, {3, 0, 0, 4}};
    const Bytes record = written([&](ifcVFile* f) { return SDF_SPxParser::serializeLUT001(table, f); });
    // entries run fabric id, optional parameters, user settings, stitch data
    EXPECT_EQ(record, cat({{0x08, 0x01, 0x01}, be32(36), be32(2), be32(0), be32(2), be32(1), be32(3), be32(3), be32(0),
                           be32(0), be32(4)}));
    seed("lut001", 0, record);
    auto p = normal();
    std::vector<SDF_SPxParser::SDF_SPX_LUT_DATA> back;
    MemoryFile file(record);
    ASSERT_TRUE(SDF_SPxParser::deserializeLut(&file, 1, false, true, SDF_SPX_CLASS_ID_LUT001, 0, p.get(), back));
    EXPECT_EQ(back, table);
    EXPECT_TRUE(p->SelectFabric(2, 0)); // fabric id 3 made fabric 2
    EXPECT_FALSE(p->SelectFabric(0, 0));

    auto refused = [&](Bytes bytes) {
        MemoryFile f(bytes);
        auto q = normal();
        std::vector<SDF_SPxParser::SDF_SPX_LUT_DATA> t;
        return !SDF_SPxParser::deserializeLut(&f, 1, false, true, SDF_SPX_CLASS_ID_LUT001, 0, q.get(), t);
    };
    Bytes nine = record;
    nine[7 + 4 + 16 + 3] = 9; // fabric id beyond the fabrics
    EXPECT_TRUE(refused(nine));
    Bytes many = record;
    many[7 + 3] = 3; // three entries in a record of two
    EXPECT_TRUE(refused(many));
    Bytes huge = record;
    huge[7] = 0x10;
    EXPECT_TRUE(refused(huge));
    Bytes otherClass = record;
    otherClass[1] = 0x02;
    EXPECT_TRUE(refused(otherClass));
    for (std::size_t n = 0; n < record.size(); ++n) EXPECT_TRUE(refused(Bytes(record.begin(), record.begin() + static_cast<long>(n)))) << n;
}
