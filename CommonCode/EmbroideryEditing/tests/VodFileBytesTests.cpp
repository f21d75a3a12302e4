#include "EmbroideryEditing/DesignElements/VodFileBytes.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/ShapeListIO.h"
#include "EmbroideryEditing/DesignElements/ElementGeometry.h"
#include "EmbroideryEditing/DesignElements/VodElement.h"
#include "EmbroideryEditing/DesignElements/VodElementBase.h"
#include "EmbroideryEditing/tests/support/TestVodFiles.h"
#include "Fundamentals/ArchiverStream.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using CommonTypes::PointI;
using CommonTypes::RectI;
using Maths::AffineTransform;

namespace {

std::vector<uint8_t> FromHex(const std::string& hex)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size();) {
        if (hex[i] == ' ' || hex[i] == '\n') {
            ++i;
            continue;
        }
        bytes.push_back(uint8_t(std::stoul(hex.substr(i, 2), nullptr, 16)));
        i += 2;
    }
    return bytes;
}

// The container of a new design, field by field.
const std::vector<uint8_t> kEmptyVod = FromHex(
    "25 43 41 4E 01 00 03 00 00 00 "                   // "%CAN", format 1, three chunks
    "01 00 01 00 4B 00 00 00 02 00 00 00 "             // header chunk, version 1, 75 bytes, two records
    "01 01 01 00 23 00 00 00 "                         // hoop record 0x101, version 1, 35 bytes
    "09 00 00 00 55 6E 69 4C 61 72 67 65 33 "          // "UniLarge3"
    "00 28 0A 00 00 D0 07 00 00 "                      // natural 0, 2600 x 2000
    "09 00 00 00 75 6E 69 76 65 72 73 61 6C "          // "universal"
    "02 01 01 00 14 00 00 00 02 00 00 00 "             // text record 0x102, version 1, 20 bytes, two fields
    "00 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 " // field 0 empty, field 1 empty
    "04 00 01 00 09 00 00 00 01 01 00 00 09 00 00 00 00 " // drawing chunk, 9 bytes
    "02 00 02 00 4F 00 00 00 01 00 00 00 "             // shape list chunk, version 2, 79 bytes, one object
    "00 00 09 00 03 00 41 00 00 00 00 00 "             // object type 9 (colour), schema 3, 65 bytes
    "74 68 72 64 00 00 00 00 33 00 00 00 "             // "thrd" record, 51 bytes
    "16 00 52 6F 62 69 73 6F 6E 2D 41 6E 74 6F 6E 20 52 61 79 6F 6E 20 34 30 " // "Robison-Anton Rayon 40"
    "04 00 32 35 32 37 "                               // "2527"
    "0C 00 53 6F 6C 64 69 65 72 20 42 6C 75 65 "       // "Soldier Blue"
    "08 28 00 43 B1 00 00");

// Everything a container holds, read with the project's loader.
struct Container {
    uint32_t status = ~0u;
    ShapeListObjects::CShapeList list;
    ShapeListObjects::HoopInfo hoop;
    ShapeListObjects::TextFieldMap texts;
    AffineTransform pictureTransform;
    std::vector<uint8_t> png;
    std::vector<uint8_t> drawing;
};

std::unique_ptr<Container> Read(const std::vector<uint8_t>& bytes)
{
    auto c = std::make_unique<Container>();
    auto block = [](IArchiverStream& s, uint32_t count, std::vector<uint8_t>& into) {
        into.resize(count);
        s.Read(into.data(), count);
        return ShapeListObjects::CallbackReturnValue::Continue;
    };
    Archivers::BufferStreamRO stream(bytes.data(), bytes.size());
    c->status = ShapeListObjects::Load(
        c->list, stream,
        [&](IArchiverStream& s, const AffineTransform& t, uint16_t, uint32_t count, float, float) {
            c->pictureTransform = t;
            return block(s, count, c->png);
        },
        [&](uint32_t key, const std::string& text) {
            c->texts[key] = text;
            return ShapeListObjects::CallbackReturnValue::Continue;
        },
        [&](const ShapeListObjects::HoopInfo& h) {
            c->hoop = h;
            return ShapeListObjects::CallbackReturnValue::Continue;
        },
        [&](IArchiverStream& s, uint32_t count) { return block(s, count, c->drawing); }, {});
    return c;
}

struct Stitch {
    PointI pt;
    Qh4::EmbStitchType type;
};

std::vector<Stitch> StitchesOf(const Qh4::IEmbSubDesign& design)
{
    std::vector<Stitch> result;
    Qh4::StitchAlgorithms::VisitAllStitches(design, [&](const Qh4::CEmbStitch& s, unsigned, unsigned) {
        result.push_back({s.pt, s.stitchType});
    });
    return result;
}

// What the element shows, stitch by stitch; points may differ by the rounding of
// turning points before or after stitching.
void ExpectSameLook(const CVodElementBase& expected, const CVodElementBase& actual, int tolerance)
{
    const auto a = expected.GetTemporaryFinishedDesign();
    const auto b = actual.GetTemporaryFinishedDesign();
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    const auto sa = StitchesOf(*a);
    const auto sb = StitchesOf(*b);
    ASSERT_EQ(sa.size(), sb.size());
    for (size_t i = 0; i < sa.size(); ++i) {
        EXPECT_LE(std::abs(sa[i].pt.x - sb[i].pt.x), tolerance) << "stitch " << i;
        EXPECT_LE(std::abs(sa[i].pt.y - sb[i].pt.y), tolerance) << "stitch " << i;
        EXPECT_EQ(sa[i].type, sb[i].type) << "stitch " << i;
    }
    ASSERT_EQ(a->GetColourCount(), b->GetColourCount());
    for (size_t i = 0; i < a->GetColourCount(); ++i)
        EXPECT_EQ(a->GetColour(i).serialNumber, b->GetColour(i).serialNumber);
}

// The digitizer's side: the bytes become the element's new content.
CVodElementBase Returned(const std::vector<uint8_t>& bytes)
{
    CVodElementBase back;
    EXPECT_TRUE(back.InitializeFromVodFileBytes(bytes));
    return back;
}

const ShapeListObjects::HoopInfo kHoop{"Hoop200", 1, 2000, 1800, "ui"};

struct Placement {
    const char* name;
    float sx, sy;
    float degrees;
    float x, y;
    bool flipLeftRight, flipTopBottom;
};

} // namespace

TEST(VodFileBytes, EmptyContainerIsTheBuiltInDesign)
{
    ASSERT_EQ(kEmptyVod.size(), 197u);
    const std::vector<uint8_t> first = VodFileBytesForEmbroideryCreateInDigitizing();
    EXPECT_EQ(first, kEmptyVod);
    EXPECT_EQ(VodFileBytesForEmbroideryCreateInDigitizing(), first);

    const auto read = Read(first);
    EXPECT_EQ(read->status, ShapeListObjects::kVodLoaded);
    EXPECT_EQ(read->hoop, (ShapeListObjects::HoopInfo{"UniLarge3", 0, 2600, 2000, "universal"}));
    EXPECT_EQ(read->texts, (ShapeListObjects::TextFieldMap{{0, ""}, {1, ""}}));
    EXPECT_EQ(read->drawing, (std::vector<uint8_t>{1, 1, 0, 0, 9, 0, 0, 0, 0}));
    const ShapeListObjects::CShapeList& list = read->list;
    ASSERT_EQ(list.size(), 1u);
    auto* colour = dynamic_cast<ShapeListObjects::SColourStitch*>(list.entries().front()->object.get());
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->GetEmbThread().serialNumber, "2527");
    EXPECT_EQ(colour->GetEmbThread().nickName, "Soldier Blue");
    EXPECT_EQ(colour->GetEmbThread().manufacturerName, "Robison-Anton Rayon 40");

    // A new element shows one colour and one stitch.
    CVodElement element;
    ASSERT_TRUE(element.Base().InitializeFromVodFileBytes(first));
    EXPECT_EQ(element.GetColourCount(), 1u);
    const auto shown = StitchesOf(*element.GetTemporaryFinishedDesign());
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                            [](const Stitch& s) { return s.type == Qh4::EmbStitchType::Stitch; }),
              1);
}

TEST(VodFileBytes, EmptyDesignWrittenUnderItsOwnHoopIsTheSameBytes)
{
    CVodElementBase element = Returned(VodFileBytesForEmbroideryCreateInDigitizing());
    const auto bytes = ExtractTransformedVodFileBytesFromVodElement(
        element, ShapeListObjects::HoopInfo{"UniLarge3", 0, 2600, 2000, "universal"});
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, kEmptyVod);
}

TEST(VodFileBytes, UnchangedElementComesBackEqual)
{
    CVodElementBase element = Returned(QorTest::TwoColourVod("my notes", "my settings"));
    const auto bytes = ExtractTransformedVodFileBytesFromVodElement(element, kHoop);
    ASSERT_TRUE(bytes);
    const CVodElementBase back = Returned(*bytes);
    ExpectSameLook(element, back, 0);
    EXPECT_EQ(back.State().notes, "my notes");
    EXPECT_EQ(back.State().settings, "my settings");
    EXPECT_EQ(back.GetColourCount(), element.GetColourCount());
    // Neither the element nor its state changed.
    EXPECT_EQ(*element.VodFileBytes(), QorTest::TwoColourVod("my notes", "my settings"));
}

TEST(VodFileBytes, TheLookTravelsInTheObjects)
{
    const Placement cases[] = {
        {"identity", 1, 1, 0, 0, 0, false, false},
        {"moved", 1, 1, 0, 500, -300, false, false},
        {"scaled", 2, 0.5f, 0, 0, 0, false, false},
        {"turned", 1, 1, 90, 100, 100, false, false},
        {"mirrored left to right", 1, 1, 0, 40, 0, true, false},
        {"mirrored top to bottom", 1, 1, 0, 0, 40, false, true},
        {"mirrored both ways, scaled, turned and moved", 1.5f, 1.5f, 30, -250, 700, true, true},
    };
    for (const Placement& c : cases) {
        SCOPED_TRACE(c.name);
        CVodElementBase element = Returned(QorTest::TwoColourVod());
        auto& s = element.MutatedGeneralState();
        s.scaleTransform = ElementGeometry::ScaleBy(c.sx, c.sy);
        s.rotationTransform = ElementGeometry::RotationBy(double(c.degrees) * 3.14159265358979 / 180.0);
        s.translationTransform = AffineTransform{1, 0, 0, 1, c.x, c.y};
        s.flipLeftRight = c.flipLeftRight;
        s.flipTopBottom = c.flipTopBottom;
        element.SetColour(1, QorTest::TestThread(77, 1, 2), {});

        const auto bytes = ExtractTransformedVodFileBytesFromVodElement(element, kHoop);
        ASSERT_TRUE(bytes);
        const CVodElementBase back = Returned(*bytes);
        EXPECT_FALSE(back.State().flipLeftRight);
        EXPECT_FALSE(back.State().flipTopBottom);
        ExpectSameLook(element, back, 1);
        EXPECT_EQ(back.GetColour(1).serialNumber, "77");
    }
}

TEST(VodFileBytes, MirroredElementEditedInDigitizingKeepsItsMirror)
{
    CVodElement element;
    ASSERT_TRUE(element.Base().InitializeFromVodFileBytes(QorTest::TwoColourVod()));
    element.SetPosition(1000, 0);
    element.FlipLeftToRight(true);
    ASSERT_TRUE(element.IsFlipLeftRight());
    const RectI shown = element.GetDisplayStitchesRectangle();
    const auto before = StitchesOf(*element.GetTemporaryFinishedDesign());

    // The digitizer adds an object at the end and sends the container back.
    const auto sent = ExtractTransformedVodFileBytesFromVodElement(element.Base(), kHoop);
    ASSERT_TRUE(sent);
    const auto read = Read(*sent);
    ASSERT_EQ(read->status, ShapeListObjects::kVodLoaded);
    read->list.push_back(std::shared_ptr<ShapeListObjects::MyObject>(
        std::make_unique<ShapeListObjects::SNormalStitch>(PointI{1100, 100}, PointI{1100, 300}, 1000)));
    const std::vector<uint8_t> edited = QorTest::VodBytesOf(read->list);

    CVodElementBase fresh;
    ASSERT_TRUE(fresh.InitializeFromVodFileBytes(edited));
    element.SetBase(fresh);
    EXPECT_FALSE(element.IsFlipLeftRight());
    const auto after = StitchesOf(*element.GetTemporaryFinishedDesign());
    // The mirrored stitch still runs from the right end (1200, 0) leftwards.
    ASSERT_GE(after.size(), before.size());
    EXPECT_EQ(before.front().pt, (PointI{1200, 0}));
    for (size_t i = 0; i + 1 < before.size(); ++i)
        EXPECT_EQ(after[i].pt, before[i].pt) << "stitch " << i;
    const RectI now = element.GetDisplayStitchesRectangle();
    EXPECT_EQ(now.left, shown.left);
    EXPECT_EQ(now.right, shown.right);
    EXPECT_EQ(now.bottom, 300);
}

TEST(VodFileBytes, WrittenContainerCarriesTheCallersHoopTextsAndTheOtherBlocks)
{
    ShapeListObjects::CShapeList objects;
    objects.push_back(std::shared_ptr<ShapeListObjects::MyObject>(
        std::make_unique<ShapeListObjects::SColourStitch>(PointI{0, 0}, QorTest::TestThread(10, 0, 0))));
    objects.push_back(std::shared_ptr<ShapeListObjects::MyObject>(
        std::make_unique<ShapeListObjects::SNormalStitch>(PointI{0, 0}, PointI{300, 0}, 1000)));
    ShapeListObjects::ImageSaveData picture{AffineTransform{2, 0, 0, 2, 5, 6}, {0x89, 'P', 'N', 'G', 1, 2, 3}};
    const std::vector<uint8_t> drawing{9, 8, 7, 6};
    Archivers::MemoryStreamRW source;
    ShapeListObjects::Save(objects, source, ShapeListObjects::HoopInfo{"Stored", 0, 1000, 1000, ""},
                           {{0, "old notes"}, {1, "old settings"}, {7, "other"}}, &picture, drawing, {},
                           ShapeListObjects::SchemaWriteVersion::Current);

    CVodElementBase element = Returned(source.GetBytes());
    element.MutatedGeneralState().notes = "new notes";
    const auto bytes = ExtractTransformedVodFileBytesFromVodElement(element, kHoop);
    ASSERT_TRUE(bytes);

    const auto read = Read(*bytes);
    ASSERT_EQ(read->status, ShapeListObjects::kVodLoaded);
    EXPECT_EQ(read->hoop, kHoop);
    // The element's two texts replace the file's text fields.
    EXPECT_EQ(read->texts, (ShapeListObjects::TextFieldMap{{0, "new notes"}, {1, "old settings"}}));
    EXPECT_EQ(read->png, picture.png);
    EXPECT_EQ(read->pictureTransform, picture.transform);
    EXPECT_EQ(read->drawing, drawing);
    EXPECT_EQ(read->list.size(), 2u);
}

TEST(VodFileBytes, NothingWithoutObjectBytesOrAMirrorToMake)
{
    EXPECT_FALSE(ExtractTransformedVodFileBytesFromVodElement(CVodElementBase{}, kHoop));
    // A scale of 0 leaves no stitches to mirror about: no bytes rather than unmirrored ones.
    CVodElementBase folded = Returned(QorTest::TwoColourVod());
    folded.MutatedGeneralState().scaleTransform = ElementGeometry::ScaleBy(0, 1);
    folded.MutatedGeneralState().flipLeftRight = true;
    EXPECT_FALSE(ExtractTransformedVodFileBytesFromVodElement(folded, kHoop));
}
