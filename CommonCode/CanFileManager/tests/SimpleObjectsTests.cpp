/*
 * Checks the one-point and two-point design objects, from their byte records through to the
 * stitches they generate. Record writes an object under a chosen write version and Read turns the
 * bytes back into an object, so the record tests compare exact bytes or the Describe text of both
 * sides. Other tests edit, convert, copy and describe objects directly. The last test hands one
 * context from object to object, so its blocks depend on the order they run in.
 */
#include "CanFileManager/DesignObjects.h"
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsFactory.h"
#include "CanFileManager/MyObjectRW.h"
#include "CanFileManager/ThreadColourLookup.h"
#include "CanFileManager/CreateStitches/CreateStitchesContext.h"
#include "Qh4Values/ColourEffect.h"
#include "Qh4/IO/BaseArchiver.h"

#include "RecordHelpers.h"

#include <gtest/gtest.h>

using namespace ShapeListObjects;
using QorSoftware::CBaseArchiver;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbThread;
using QorSoftware::Qh4::EmbStitchType;
using RecordHelpers::Bytes;
using RecordHelpers::Describe;
using RecordHelpers::Read;
using RecordHelpers::Reader;
using RecordHelpers::Record;
using RecordHelpers::Writer;

namespace {


// A looked-up thread with a twin-needle effect that holds a second one. Later tests recognise the
// outer thread by the nick name Hazel, the inner one by Goldenlite, and the width as
// distanceBetweenNeedles.
CEmbThread TwinThread()
{
    CEmbThread t = QorSoftware::LookupThreadZorw(QorSoftware::ELookupThread::Gradient2);
    auto twin = std::make_shared<QorSoftware::Qh4::CE_TwinNeedle>();
    twin->width = 25;
    twin->secondThread = QorSoftware::LookupThreadZorw(QorSoftware::ELookupThread::Gradient1);
    t.colourEffect = twin;
    return t;
}

// RoundTripInEveryWriteVersion matches its expect table to these by index, so a sample added or
// moved here needs the same change there. Coordinates have both signs, and some, such as 250 and
// -300, don't fit the single byte a small one takes.
std::vector<std::unique_ptr<MyObject>> Samples()
{
    std::vector<std::unique_ptr<MyObject>> v;
    v.push_back(std::make_unique<SNormalStitch>(PointI{-3, 4}, PointI{250, -7}, 45));
    v.push_back(std::make_unique<SJumpStitch>(PointI{1, 2}, PointI{-300, 400}));
    auto stop = std::make_unique<SStopStitch>(PointI{9, 9});
    stop->stopText = "Trim the fabric";
    v.push_back(std::move(stop));
    v.push_back(std::make_unique<SColourStitch>(PointI{-20, 30}, TwinThread()));
    v.push_back(std::make_unique<STieStitch>(PointI{5, -5}, 3u));
    v.push_back(std::make_unique<SAlignment>(PointI{70, 80}, 4u));
    return v;
}

} // namespace

TEST(SimpleObjects, SingleStitchRecordBytes)
{
    // The header is type 1, schema 2 and body length 8, low byte first. The body is the stitch
    // length (0x3C = 60) in four bytes, then the two points. Coordinates are folded so that the
    // sign lands in the lowest bit: 1 becomes 2 and -1 becomes 1, hence 02 01 for the end point.
    const Bytes bytes{0x01, 0x00, 0x02, 0x00, 0x08, 0x00, 0x00, 0x00, 0x3C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x01};
    EXPECT_EQ(Record(SNormalStitch({0, 0}, {1, -1}, 60)), bytes);
    auto back = Read(bytes);
    auto* s = dynamic_cast<SNormalStitch*>(back.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->stitchLength, 60);
    EXPECT_EQ(s->end, (PointI{1, -1}));
}

// Every class, every write version: the header's schema follows the table and the
// object reads back with the settings that schema keeps.
TEST(SimpleObjects, RoundTripInEveryWriteVersion)
{
    // One row per sample, one column per write version. Where samePerVersion is false the
    // descriptions are required to differ, so an older schema that starts keeping the setting
    // fails the test too.
    struct Expect {
        unsigned schema[3];
        bool samePerVersion[3];
    };
    const Expect expect[] = {
        {{2, 2, 2}, {true, true, true}},   // single
        {{0, 0, 0}, {true, true, true}},   // jump
        {{2, 1, 2}, {true, false, true}},  // stop: schema 1 has no text
        {{3, 2, 3}, {true, false, true}},  // colour: schema 2 keeps no twin-needle effect
        {{0, 0, 0}, {true, true, true}},   // tie
        {{1, 0, 1}, {true, true, true}},   // alignment (type 4 survives schema 0)
    };
    const auto samples = Samples();
    for (size_t i = 0; i < samples.size(); ++i) {
        for (int v = 0; v < 3; ++v) {
            const Bytes bytes = Record(*samples[i], SchemaWriteVersion(v));
            EXPECT_EQ(bytes[2], expect[i].schema[v]) << i << " v" << v;
            auto back = Read(bytes);
            ASSERT_NE(back, nullptr) << i << " v" << v;
            EXPECT_EQ(back->ObjectName(), samples[i]->ObjectName());
            EXPECT_EQ(Describe(*back) == Describe(*samples[i]), expect[i].samePerVersion[v])
                << Describe(*back) << Describe(*samples[i]);
            // A null first point on the object read back counts as (0, 0). No sample starts there,
            // so a lost point shows up as a mismatch.
            EXPECT_EQ(back->GetFirstPoint(nullptr) ? *back->GetFirstPoint(nullptr) : PointI{},
                      *samples[i]->GetFirstPoint(nullptr));
        }
    }
}

TEST(SimpleObjects, OlderSchemaDetails)
{
    // Alignment type 5 written for version 1: schema 0 and the type stored as 0.
    SAlignment a({0, 0}, 5u);
    // Six body bytes: four for the alignment type and one for each zero coordinate. Type 4 gets
    // through schema 0 in the round trip above, but 5 doesn't.
    EXPECT_EQ(Record(a, SchemaWriteVersion::Version1), (Bytes{38, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // An empty stop text: no key, and the schema-2 body ends with 00 00.
    SStopStitch stop({1, 1});
    EXPECT_EQ(Describe(stop).find("stopText"), std::string::npos);
    // 02 02 is the point (1, 1) after sign folding, and 00 00 is the two-byte text count.
    EXPECT_EQ(Record(stop), (Bytes{8, 0, 2, 0, 4, 0, 0, 0, 0x02, 0x02, 0x00, 0x00}));
    // A colour change through the older colour record keeps its thread's texts.
    SColourStitch c({3, 3}, QorSoftware::LookupThreadZorw(QorSoftware::ELookupThread::Gradient1));
    auto back = Read(Record(c, SchemaWriteVersion::Version1));
    EXPECT_EQ(dynamic_cast<SColourStitch&>(*back).GetEmbThread().nickName, "Goldenlite");
}

TEST(SimpleObjects, ColourChangeRecordStoresTheCompactColour)
{
    CEmbThread thread;
    thread.colours = {{0x0000FFu, 1}};
    thread.manufacturerName = "Isacord 40";
    thread.serialNumber = "1902";
    thread.nickName = "Poppy";
    // The 33 body bytes are 2 for the point, 6 for the colour list, 3 for material, weight and
    // blend, and 5 + 6 + 11 for the texts, each led by a one-byte length. Changing a text's length
    // therefore changes the header as well.
    const Bytes bytes = Record(SColourStitch({3, -1}, thread), SchemaWriteVersion::Version1);
    const Bytes expected{
        0x09, 0x00, 0x02, 0x00, 0x21, 0x00, 0x00, 0x00, // colour change, schema 2, 33 body bytes
        0x06, 0x01,                                     // point (3, -1)
        0x01, 0xFF, 0x00, 0x00, 0x00, 0x01,             // one colour: red, length 1
        0x08, 0x05, 0x00,                               // material, weight index, not blended
        0x04, '1', '9', '0', '2',                       // code
        0x05, 'P', 'o', 'p', 'p', 'y',                  // name
        0x0A, 'I', 's', 'a', 'c', 'o', 'r', 'd', ' ', '4', '0', // manufacturer
    };
    EXPECT_EQ(bytes, expected);
    auto back = Read(bytes);
    ASSERT_NE(back, nullptr);
    const CEmbThread& t = dynamic_cast<SColourStitch&>(*back).GetEmbThread();
    EXPECT_EQ(t.nickName, "Poppy");
    EXPECT_EQ(t.serialNumber, "1902");
    EXPECT_EQ(t.manufacturerName, "Isacord 40");
    ASSERT_EQ(t.colours.size(), 1u);
    EXPECT_EQ(t.colours[0].rgb, 0x0000FFu);
}

TEST(SimpleObjects, UnreadableSchemasAndDamagedBodies)
{
    struct Case {
        Bytes record;
        bool skipped; // else an exception
    };
    // A schema the class doesn't read is passed over and yields null; a readable schema whose body
    // ends too early throws. In the stop row the count FF FF claims 65535 characters where two
    // follow, and in the last row three bytes stand where the stitch length needs four.
    const Case cases[] = {
        {{9, 0, 1, 0, 2, 0, 0, 0, 0, 0}, true},        // colour change schema 1
        {{1, 0, 1, 0, 0, 0, 0, 0}, true},              // single stitch schema 1
        {{1, 0, 3, 0, 0, 0, 0, 0}, true},              // newer than the class reads
        {{38, 0, 2, 0, 0, 0, 0, 0}, true},
        {{10, 0, 1, 0, 0, 0, 0, 0}, true},
        {{8, 0, 2, 0, 6, 0, 0, 0, 0, 0, 0xFF, 0xFF, 'a', 'b'}, false}, // text count beyond the record
        {{9, 0, 2, 0, 3, 0, 0, 0, 0, 0, 1}, false},    // colour record cut short
        {{9, 0, 3, 0, 6, 0, 0, 0, 0, 0, 't', 'h', 'r', 'd'}, false}, // thread chunk cut short
        {{1, 0, 2, 0, 3, 0, 0, 0, 60, 0, 0}, false},   // length cut short
    };
    for (const auto& c : cases) {
        Reader r(c.record);
        if (c.skipped) {
            EXPECT_EQ(ReadObject(r), nullptr);
            EXPECT_EQ(r.GetState() & kStateSkippedUnreadableSchema, kStateSkippedUnreadableSchema);
            // The whole record is consumed, so reading could go on with whatever follows it.
            EXPECT_EQ(r.GetPos(), c.record.size());
        } else {
            EXPECT_ANY_THROW(ReadObject(r)) << int(c.record[0]);
        }
    }
}

TEST(SimpleObjects, LongStopTextsAreCutToTheCountField)
{
    SStopStitch stop({0, 0});
    // 65535 is the largest value the two-byte count holds, so this text comes back 4465 characters
    // shorter.
    stop.stopText = std::string(70000, 'x');
    auto back = Read(Record(stop));
    EXPECT_EQ(dynamic_cast<SStopStitch&>(*back).stopText.size(), 65535u);
}

TEST(SimpleObjects, SetPointPaths)
{
    struct Case {
        const char* path;
        bool startMoved, endMoved;
    };
    // Index 0 moves the start and a higher index the end, 7 as well as 1. A bare "outline" or a
    // "single" path moves nothing and must leave the object clean of the dirty flag.
    const Case cases[] = {
        {"outline.1", false, true}, {"outline.7", false, true}, {"outline.0", true, false},
        {"outline", false, false},  {"single.0", false, false},
    };
    const PointI to{42, 43};
    for (const auto& c : cases) {
        SNormalStitch s({0, 0}, {1, 1}, 60);
        s.SetDirty(false);
        s.SetPoint(c.path, &to, {}, {});
        EXPECT_EQ(s.start == to, c.startMoved) << c.path;
        EXPECT_EQ(s.end == to, c.endMoved) << c.path;
        EXPECT_EQ(s.IsDirty(), c.startMoved || c.endMoved) << c.path;
    }
    for (const char* path : {"single", "single.0", "single.1", "outline.0"}) {
        SColourStitch c({0, 0});
        c.SetPoint(path, &to, {}, {});
        // A one-point object accepts its name alone or with index 0; index 1 and the outline name
        // are ignored.
        EXPECT_EQ(c.point == to, std::string(path) == "single" || std::string(path) == "single.0") << path;
    }
    SNormalStitch s;
    s.SetPoint("outline.1", nullptr, {}, {});
    EXPECT_EQ(s.end, (PointI{0, 0}));
    const auto found = s.GetPoint("outline.1", {});
    ASSERT_TRUE(found);
    EXPECT_EQ(*(*found)[0].type, ECurvePointType::CornerPoint);
}

TEST(SimpleObjects, ConversionsCopiesAndDefaults)
{
    SJumpStitch jump({0, 0}, {10, 0});
    // The first argument is the target type id, 1 for a single stitch and 2 for a jump. A single
    // stitch made from a jump gets length 80, not the factory's 60, and a target without a
    // conversion gives null.
    auto single = jump.ConvertObject(1, 0);
    auto& s = dynamic_cast<SNormalStitch&>(*single);
    EXPECT_EQ(s.stitchLength, 80);
    auto again = s.ConvertObject(2, 0);
    EXPECT_EQ(dynamic_cast<SJumpStitch&>(*again).end, (PointI{10, 0}));
    EXPECT_EQ(s.ConvertObject(3, 0), nullptr);
    EXPECT_EQ(SStopStitch().ConvertObject(1, 0), nullptr);

    auto& f = Factory::FactorySingleton::instance();
    EXPECT_EQ(dynamic_cast<SNormalStitch&>(*f.Create(1)).stitchLength, 60);
    EXPECT_EQ(dynamic_cast<STieStitch&>(*f.Create(10)).tieType, 0u);
    EXPECT_EQ(dynamic_cast<SAlignment&>(*f.Create(38)).alignmentType, SAlignment::AlignmentType::eCross);
    EXPECT_EQ(dynamic_cast<SColourStitch&>(*f.Create(9)).GetEmbThread().nickName, "Soldier Blue");
    for (uint32_t id : {1u, 2u, 8u, 9u, 10u, 38u})
        EXPECT_TRUE(f.RegisteredTypes().count(id)) << id;

    SColourStitch a({0, 0}), b({5, 5}, TwinThread());
    a.SetDirty(false);
    // Takes over the thread but not the position: a becomes Hazel like b, yet stays at (0, 0)
    // instead of moving to (5, 5).
    a.CopyProperties(&b);
    EXPECT_TRUE(a.IsDirty());
    EXPECT_EQ(a.point, (PointI{0, 0}));
    EXPECT_EQ(a.GetEmbThread().nickName, "Hazel");
    SNormalStitch len({0, 0}, {0, 0}, 20);
    len.CopyProperties(&jump); // another type: nothing
    EXPECT_EQ(len.stitchLength, 20);
    EXPECT_EQ(Describe(*b.Clone()), Describe(b));

    SStopStitch stop;
    stop.SetStopText(SStopStitch::EStopText::Text0);
    EXPECT_EQ(stop.stopText, "Place the appliqué shape onto the placement line");
    stop.SetStopText(SStopStitch::EStopText::Text3);
    EXPECT_EQ(stop.stopText, "Place the appliqué fabric now");
    // 9 matches no preset, so the text set just before must survive.
    stop.SetStopText(SStopStitch::EStopText(9));
    EXPECT_EQ(stop.stopText, "Place the appliqué fabric now");
    EXPECT_EQ(SAlignment::ToString(SAlignment::AlignmentType(6)), "???");
}

TEST(SimpleObjects, Descriptions)
{
    EXPECT_EQ(Describe(SNormalStitch({10, 20}, {30, 40}, 60)),
              "SNormalStitch: \n  stitchLength: 60\n  pointData: \n    outline: 10,20,1;30,40,1;\n");
    EXPECT_EQ(Describe(SAlignment({1, 2}, 5u)), "SAlignment: \n  pointData: \n    single: 1,2;\n  type: ePoint\n");
    const std::string colour = Describe(SColourStitch({0, 0}, TwinThread()));
    const std::string head = "SColourStitch: \n  colourData: \n    manufacturerName: Robison-Anton Rayon 40\n"
                             "    serialNumber: 2481\n    nickName: Hazel\n";
    EXPECT_EQ(colour.substr(0, head.size()), head);
    // Each part is searched for separately, so their order isn't checked. The deeper indent is
    // what ties Goldenlite to the thread inside the effect.
    for (const char* part : {"    materialType: 8\n    threadWeight: 40\n    blend: 0\n    colours: \n      0: \n"
                             "        colour: 743848\n        length: 1\n    colourEffect: \n      TwinNeedle: \n"
                             "        colour: \n",
                             "          nickName: Goldenlite\n", "        distanceBetweenNeedles: 25\n",
                             "  pointData: \n    single: 0,0;\n"})
        EXPECT_NE(colour.find(part), std::string::npos) << part;
}

TEST(SimpleObjects, StitchingThroughTheContext)
{
    // The scales 2.0 and 1.0 stretch x only, so a factor used on the wrong axis shows in the
    // expected points.
    auto ctx = ICreateStitchesContext::MakeDefault(2.0, 1.0, {});
    auto points = [](const MyObject& o) {
        std::vector<std::pair<PointI, EmbStitchType>> out;
        auto b = o.GetStitchBuffer();
        for (auto* s = b->BeginStitch(); s != b->EndStitch(); ++s)
            out.push_back({s->pt, s->stitchType});
        return out;
    };
    const auto N = EmbStitchType::Stitch;

    SNormalStitch single({0, 0}, {12, 0}, 10);
    single.CreateStitches(*ctx);
    EXPECT_FALSE(single.IsDirty());
    // The end x of 12 scales to 24, while the stitch length of 10 stays unscaled. Needle points
    // fall at 0 and 10, and the remaining 14 is covered in one stitch, with no point at 20.
    EXPECT_EQ(points(single), (std::vector<std::pair<PointI, EmbStitchType>>{{{0, 0}, N}, {{10, 0}, N}, {{24, 0}, N}}));
    EXPECT_FALSE(single.GetStitchBuffer()->BeginStitch()[0].visible);

    SColourStitch colour({5, 5}, TwinThread());
    // Set to something other than 0 so that the reset by the colour change can be seen.
    ctx->GetStitchManagerContext()->patternPhase = 3;
    colour.CreateStitches(*ctx);
    EXPECT_EQ(ctx->GetStitchManagerContext()->patternPhase, 0);
    EXPECT_EQ(points(colour), (std::vector<std::pair<PointI, EmbStitchType>>{{{10, 5}, EmbStitchType::ColourChange}}));
    EXPECT_EQ(colour.GetStitchBuffer()->GetColours(nullptr, 9), 1u);

    SStopStitch stop({99, 99});
    stop.stopText = "now";
    stop.CreateStitches(*ctx);
    // The stop ignores its own (99, 99) and lands where the colour change left the needle, at (10,
    // 5).
    EXPECT_EQ(points(stop), (std::vector<std::pair<PointI, EmbStitchType>>{{{10, 5}, EmbStitchType::Stop}}));

    STieStitch tie({0, 0}, 2u);
    tie.CreateStitches(*ctx);
    ASSERT_EQ(points(tie).size(), 5u); // needle down, then the figure
    // The tie also continues from the needle position (10, 5): x is 10 + 8 and y stays 5, although
    // its own point is (0, 0).
    EXPECT_EQ(points(tie)[1].first, (PointI{18, 5}));

    SAlignment mark({1, 1}, 5u);
    mark.CreateStitches(*ctx);
    EXPECT_EQ(points(mark), (std::vector<std::pair<PointI, EmbStitchType>>{{{2, 1}, N}, {{2, 1}, N}}));

    SJumpStitch jump({0, 0}, {50, 50});
    // A stitch left in the buffer beforehand: the jump adds none itself, so an empty result shows
    // that CreateStitches clears the old content.
    jump.GetStitchBuffer()->Add(CEmbStitch({1, 1}, N, true, true));
    jump.CreateStitches(*ctx);
    EXPECT_TRUE(points(jump).empty());
    EXPECT_EQ(ctx->StitchesInCurrentObject(), 0u); // every object popped itself
}
