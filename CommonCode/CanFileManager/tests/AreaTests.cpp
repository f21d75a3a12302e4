/*
 * Checks an area object that joins a fill part, which carries the contours, with an optional line
 * part that runs along them. Small helpers build areas from square outlines, and each test drives
 * one as a caller would: through records and back, through point paths and property callbacks, or
 * into the list of primitives it is stitched from. That list is the link between the appliqué
 * tests and the stitching tests, because order, kind and direction of its entries decide what is
 * sewn. Settings on the area choose which entries appear. Expected values are worked out from the
 * coordinates in the helpers, so changing a helper shifts numbers in many tests.
 */
#include "CanFileManager/AreaObjectsFactory.h"
#include "CanFileManager/ArchiverStreamAdapter.h"
#include "CanFileManager/CopyableSArea.h"
#include "CanFileManager/DesignObjects.h"
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjectsAreaBreakApart.h"
#include "CanFileManager/DesignObjectsFactory.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/DesignObjects_AppliqueDrawing.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/MyObjectRW.h"
#include "LineGeneratorFakes.h"
#include "PointTypeNames.h"
#include "CanFileManager/PointRecords.h"
#include "Qh4/Emb/EmbThreadChunk.h"
#include "Qh4/IO/Qh4Exception.h"
#include "RecordHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <algorithm>
#include <cstring>

using namespace ShapeListObjects;
using namespace PointTypeNames;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbThread;
using RecordHelpers::Bytes;
using RecordHelpers::Describe;
using RecordHelpers::FromHex;
using RecordHelpers::Read;
using RecordHelpers::Reader;
using RecordHelpers::Record;
using RecordHelpers::Writer;

namespace {

// A square outline of corners with one square hole.
std::unique_ptr<SFillStitch> SquareFill()
{
    const std::vector<PointI> pts = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    const std::vector<ECurvePointType> types(4, K);
    auto f = std::make_unique<SFillStitch>(pts.data(), types.data(), 4);
    // Three points, so this contour reads back as 4 points when it is closed, against 5 for the
    // outline. It is also only 20 wide, too narrow to survive a piece margin of 10 from both
    // sides.
    const PointI hole[3] = {{40, 40}, {60, 40}, {60, 60}};
    const ECurvePointType ht[3] = {K, K, K};
    f->ModifyPointGroup("hole", hole, ht, 3, EModifyPointGroupOperation::Add);
    return f;
}

std::unique_ptr<SArea> SquareArea(bool hasFill, bool hasLine)
{
    // The line part is always supplied, even when hasLine is false, so tests can tell a part that
    // is switched off from one that is absent. The length 33 is a marker that is looked for again
    // after the area is broken apart.
    auto line = std::make_unique<SRunningStitch>();
    line->stitchLength = 33;
    return std::make_unique<SArea>(SquareFill(), hasFill, std::move(line), hasLine);
}

CEmbThread Thread(const char* name)
{
    CEmbThread t;
    t.nickName = name;
    return t;
}

// Reduces a list to its type numbers in stitching order, so one comparison covers both content and
// order. In these numbers 3 is a running stitch, 18 the fill, 30 an area and 43 the fabric piece.
std::vector<uint32_t> Kinds(const SArea_TmpObjs& list)
{
    std::vector<uint32_t> out;
    for (const auto& e : list.objs)
        out.push_back(uint32_t(e.object->ObjectName()));
    return out;
}

// Builds the primitive list directly, without generating stitches. The addJumps flag belongs to
// the list and has to be set before InitializeTmpObjs fills it. A null recent thread is allowed.
// The list owns its objects, so references taken from it must not outlive it.
SArea_TmpObjs Broken(const SArea& area, bool addJumps, const CEmbThread* recent)
{
    SArea_TmpObjs list;
    list.addJumps = addJumps;
    SArea_TmpObjs::InitializeTmpObjs(area, list, area.Applique(), recent, 1);
    return list;
}

// A square with a square hole wide enough to keep its hole under the piece margin.
std::unique_ptr<SArea> FramedArea()
{
    // With the default margin of 10 the outline grows from 0..200 to -10..210 and the hole shrinks
    // from 50..150 to 60..140. There is no line part, so runs in the primitive list cannot come
    // from a border.
    const std::vector<PointI> pts = {{0, 0}, {200, 0}, {200, 200}, {0, 200}};
    const std::vector<ECurvePointType> types(4, K);
    auto f = std::make_unique<SFillStitch>(pts.data(), types.data(), 4);
    const PointI hole[4] = {{50, 50}, {150, 50}, {150, 150}, {50, 150}};
    const ECurvePointType ht[4] = {K, K, K, K};
    f->ModifyPointGroup("hole", hole, ht, 4, EModifyPointGroupOperation::Add);
    return std::make_unique<SArea>(std::move(f), true, nullptr, false);
}

// Returns the smallest and largest x as values, so the points may be temporary. The vector must
// not be empty, because the iterators are dereferenced without a check.
std::pair<int32_t, int32_t> XRange(const std::vector<PointI>& points)
{
    auto [lo, hi] = std::minmax_element(points.begin(), points.end(),
                                        [](const PointI& a, const PointI& b) { return a.x < b.x; });
    return {lo->x, hi->x};
}

// Serializes a thread by the library's own chunk writer, so the expected payload can include these
// bytes without spelling out their layout.
Bytes Chunk(const CEmbThread& t)
{
    Writer w;
    Private::ArchiverAsStream stream(w);
    QorSoftware::Qh4::SerializeWriteAsChunk(t, stream);
    return w.GetBytes();
}

} // namespace

TEST(Area, NewAreasAndTheirCopies)
{
    SArea a;
    // Both flags start switched on while both parts are null, so code that sees hasFill or hasLine
    // still has to check the pointer.
    EXPECT_EQ(a.FillPart(), nullptr);
    EXPECT_EQ(a.LinePart(), nullptr);
    EXPECT_TRUE(a.hasFill && a.hasLine && a.closeStitchingLines);
    EXPECT_EQ(a.appliqueMethod, 0);
    EXPECT_EQ(a.appliquePieceMargin, 10);
    EXPECT_FALSE(a.appliqueMatchPlacementLine);
    EXPECT_EQ(a.GetFirstPoint(nullptr), nullptr);
    EXPECT_EQ(a.Applique().appliqueType, AppliqueType::QuickApplique);
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    // Stitching an area without parts must be harmless and add nothing to the context.
    a.CreateStitches(*ctx);
    EXPECT_EQ(ctx->GetStitchesCount(), 0u);
    EXPECT_TRUE(a.ExposedPoints().empty());

    auto s = SquareArea(true, false);
    s->appliqueMethod = 3;
    s->appliquePieceMargin = 25;
    // Storing the thread does not switch on hasColourForLine; the two are separate settings, and
    // the copy has to keep both as they are.
    s->SetColourForLine(Thread("border"));
    const PointI emboss[2] = {{1, 1}, {9, 9}};
    const ECurvePointType et[2] = {K, K};
    ASSERT_TRUE(s->ModifyPointGroup("emboss", emboss, et, 2, EModifyPointGroupOperation::Add));
    auto clone = s->Clone();
    auto& c = dynamic_cast<SArea&>(*clone);
    // The description compares settings and points as text; the pointer comparison below adds that
    // the clone owns its own fill and does not share it.
    EXPECT_EQ(Describe(c), Describe(*s));
    EXPECT_EQ(c.appliquePieceMargin, 25);
    EXPECT_NE(c.FillPart(), s->FillPart());
    EXPECT_EQ(c.GetSelfEmboss()->lines.size(), 1u);
    EXPECT_TRUE(c.CanAddHoles());
    EXPECT_EQ(*c.GetFirstPoint(nullptr), (PointI{0, 0}));
}

TEST(Area, EffectiveTypeIsTheSwitchedOnPart)
{
    // When both parts are on, the fill decides the subtype; the line counts only once the fill is
    // off. Asking for TypeId ignores the flags and gives Area.
    EXPECT_EQ(ObjectType(*SquareArea(true, true), EObjectType::SubType), ObjectTypes::FillStitch);
    EXPECT_EQ(ObjectType(*SquareArea(false, true), EObjectType::SubType), ObjectTypes::RunningStitch);
    EXPECT_EQ(ObjectType(*SquareArea(false, false), EObjectType::SubType), ObjectTypes::NoObject);
    EXPECT_EQ(ObjectType(*SquareArea(true, true), EObjectType::TypeId), ObjectTypes::Area);
}

TEST(Area, MadeFromALine)
{
    const std::vector<PointI> pts = {{0, 0}, {10, 0}, {10, 10}};
    const std::vector<int32_t> types = {1, 1, 1};
    // The end index depends on the kind of line: for three points a running stitch ends at the
    // last one, 3 - 1 = 2, while both double kinds end at 0.
    struct Case {
        std::unique_ptr<MyObject> line;
        int32_t end;
    } cases[] = {{std::make_unique<SRunningStitch>(), 2},
                 {std::make_unique<SDoubleStitch>(), 0},
                 {std::make_unique<SDoubleStitchZZR>(), 0}};
    for (auto& c : cases) {
        auto a = SArea::CreateFromLineType(*c.line, pts.data(), types.data(), 3);
        ASSERT_NE(a, nullptr);
        // The points go into a fill part that is switched off. It must exist all the same, because
        // it is the holder of the contour that the line follows.
        EXPECT_FALSE(a->hasFill);
        EXPECT_TRUE(a->hasLine);
        // An area made from a line stays open, unlike a new area, whose closeStitchingLines starts
        // as true.
        EXPECT_FALSE(a->closeStitchingLines);
        EXPECT_EQ(a->FillPart()->ObjectName(), ObjectTypes::FillStitch);
        EXPECT_EQ(a->FillPart()->GetEndIndex(), c.end);
        EXPECT_EQ(a->LinePart()->ObjectName(), c.line->ObjectName());
    }
}

TEST(Area, InternalThreadsInExposureOrder)
{
    auto a = SquareArea(false, true);
    a->hasColourForLine = true;
    a->SetColourForLine(Thread("line"));
    // The fill is off, so the only thread is the line's, at index 0. Index 1 is past the end:
    // reading gives an empty result and writing is refused.
    EXPECT_EQ(a->GetInternalThreadCount(), 1u);
    EXPECT_EQ(a->GetInternalThreadAt(0)->nickName, "line");
    EXPECT_FALSE(a->GetInternalThreadAt(1));
    EXPECT_FALSE(a->SetInternalThreadAt(1, Thread("x")));
    // Cleared so that the check after the next call shows the call itself marks the area dirty.
    a->SetDirty(false);
    EXPECT_TRUE(a->SetInternalThreadAt(0, Thread("new")));
    EXPECT_TRUE(a->IsDirty());
    EXPECT_EQ(a->GetInternalThreadAt(0)->nickName, "new");
    // The colour flag is still set, but a line that is switched off exposes no thread.
    a->hasLine = false;
    EXPECT_EQ(a->GetInternalThreadCount(), 0u);

    // A multi-coloured fill comes first.
    auto b = SquareArea(true, true);
    b->hasColourForLine = true;
    auto& fill = dynamic_cast<SFillStitch&>(*b->FillPart());
    fill.densityData.mode = Properties::FillDensityData2::MultiColour;
    const uint32_t markers = uint32_t(fill.densityData.markers.size());
    // With no markers the line's thread would sit at index 0 and the check of the order would
    // prove nothing.
    ASSERT_GT(markers, 0u);
    EXPECT_EQ(b->GetInternalThreadCount(), markers + 1);
    // The fill's threads take indices 0 to markers - 1, so index markers is the line's, and the
    // write has to reach the line colour instead of a marker.
    EXPECT_TRUE(b->SetInternalThreadAt(markers, Thread("after the fill")));
    CEmbThread got;
    b->GetColourForLine(got);
    EXPECT_EQ(got.nickName, "after the fill");
}

TEST(Area, PartsConvertedAppliedAndMadeAlike)
{
    auto a = SquareArea(true, true);
    // A fill part cannot become a line type. The refusal must leave the old part in place, as the
    // next check shows.
    EXPECT_FALSE(a->ConvertInternalFillPart(ObjectTypes::RunningStitch, 0));
    EXPECT_EQ(a->FillPart()->ObjectName(), ObjectTypes::FillStitch);
    EXPECT_TRUE(a->ConvertInternalLinePart(ObjectTypes::DoubleStitch, 0));
    EXPECT_EQ(a->LinePart()->ObjectName(), ObjectTypes::DoubleStitch);

    auto b = SquareArea(false, true);
    // The model has both parts on and a double stitch line, so b gains its fill flag and has its
    // running stitch converted.
    EXPECT_TRUE(b->MakeSameCompositeTypes(a.get(), true, true));
    EXPECT_TRUE(b->hasFill);
    EXPECT_EQ(b->LinePart()->ObjectName(), ObjectTypes::DoubleStitch);
    // False means that nothing was changed: here the area is its own model, and below the model is
    // not an area at all.
    EXPECT_FALSE(b->MakeSameCompositeTypes(b.get(), true, true));
    SFillStitch notAnArea;
    EXPECT_FALSE(b->MakeSameCompositeTypes(&notAnArea, true, true));

    auto templ = std::make_unique<SFillStitch>();
    templ->angle = 33;
    bool called = false;
    b->SetDirty(false);
    // Apply takes over the template and sets both parts and both flags. A null line is applied as
    // well, so the old line part is dropped instead of kept. The callback gets this same area, not
    // a copy.
    b->Apply(std::move(templ), false, nullptr, false, [&](SArea& area) { called = &area == b.get(); });
    EXPECT_TRUE(called);
    EXPECT_EQ(dynamic_cast<SFillStitch&>(*b->FillPart()).angle, 33);
    EXPECT_FALSE(b->hasFill);
    EXPECT_EQ(b->LinePart(), nullptr);
    EXPECT_TRUE(b->IsDirty());

    // Properties of another area: the area's own, the fill's and the line's.
    auto c = SquareArea(true, true);
    a->appliqueMethod = 2;
    a->closeStitchingLines = false;
    dynamic_cast<SFillStitch&>(*a->FillPart()).pattern = 9;
    // Both areas need a double stitch line before the copy, as the cast to SDoubleStitch at the
    // end would throw on a running stitch.
    c->ConvertInternalLinePart(ObjectTypes::DoubleStitch, 0);
    dynamic_cast<SDoubleStitch&>(*a->LinePart()).stitchLength = 44;
    c->CopyProperties(a.get());
    EXPECT_EQ(c->appliqueMethod, 2);
    EXPECT_FALSE(c->closeStitchingLines);
    EXPECT_EQ(dynamic_cast<SFillStitch&>(*c->FillPart()).pattern, 9u);
    EXPECT_EQ(dynamic_cast<SDoubleStitch&>(*c->LinePart()).stitchLength, 44u);
}

TEST(Area, FillPointsOfEachContour)
{
    auto a = SquareArea(true, true);
    std::vector<PointI> p;
    std::vector<ECurvePointType> t;
    uint32_t n = 0;
    // Contour -1 is the outline and holes count from 0. The first flag asks for a closed contour:
    // four corners plus the repeated first point make 5, and without it the count stays 4.
    ASSERT_TRUE(a->GetFillPoints(-1, p, t, n, true, true));
    EXPECT_EQ(n, 5u);
    EXPECT_EQ(p.back(), (PointI{0, 0}));
    ASSERT_TRUE(a->GetFillPoints(-1, p, t, n, false, true));
    EXPECT_EQ(n, 4u);
    ASSERT_TRUE(a->GetFillPoints(0, p, t, n, true, true));
    EXPECT_EQ(n, 4u);
    // There is one hole, so 1 is past the last contour and -2 lies before the outline. Both are
    // refused by the return value, without an exception.
    EXPECT_FALSE(a->GetFillPoints(1, p, t, n, true, true));
    EXPECT_FALSE(a->GetFillPoints(-2, p, t, n, true, true));

    // A closed program-curve outline keeps its count; smooth ends become corners.
    const std::vector<PointI> closed = {{0, 0}, {10, 0}, {10, 10}, {0, 0}};
    const std::vector<ECurvePointType> smooth(4, C);
    SArea b(std::make_unique<SFillStitch>(closed.data(), smooth.data(), 4), true, nullptr, false);
    ASSERT_TRUE(b.GetFillPoints(-1, p, t, n, true, true));
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(t, (std::vector<ECurvePointType>{K, C, C, K}));
    // Bézier: three more unless point n - 2 equals point 1.
    const std::vector<PointI> bez = {{0, 0}, {1, 0}, {2, 0}, {3, 3}, {4, 4}, {5, 5}};
    const std::vector<ECurvePointType> bt = {H, BS, H, H, BS, H};
    // Here n is 6, and point 4 at (4,4) differs from point 1 at (1,0), so three points are added
    // and the count is 6 + 3 = 9. The first added one, at index 6, repeats the start (0,0).
    SArea c(std::make_unique<SFillStitch>(bez.data(), bt.data(), 6), true, nullptr, false);
    ASSERT_TRUE(c.GetFillPoints(-1, p, t, n, true, true));
    EXPECT_EQ(n, 9u);
    EXPECT_EQ(p[6], bez[0]);

    // Holes without an outline: no outline contour to read.
    auto d = SquareArea(true, true);
    // The hole stays behind, so the shape is not empty. Reading the outline, asking for the first
    // point and stitching all have to cope with the missing outline, and no part ranges result.
    d->FillPart()->Shape()->outline.reset();
    EXPECT_FALSE(d->GetFillPoints(-1, p, t, n, true, true));
    EXPECT_EQ(d->GetFirstPoint(nullptr), nullptr);
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    d->CreateStitches(*ctx);
    EXPECT_TRUE(d->PartStitchRanges().empty());
}

TEST(Area, PayloadOfTheCurrentSchemaAndOfSchemaThree)
{
    SArea a;
    a.hasFill = false;
    a.appliquePieceMargin = -2;
    a.appliqueMatchPlacementLine = true;
    a.SetColourForLine(Thread("c"));
    const Bytes chunk = Chunk(Thread("c"));
    // Empty part records, has fill 0, has line 1, method 0, no line colour flag, the
    // thread chunk, close 1, margin -2, match 1, no appliqué data, no emboss lines.
    const Bytes head = FromHex("0000 0000 00000000 00 0000 0000 00000000 01 00 00");
    // The margin is a signed 16-bit value, low byte first, so -2 (0xfffe) appears as fe ff.
    const Bytes tail = FromHex("01 feff 01 00000000");
    Bytes body = head;
    body.insert(body.end(), chunk.begin(), chunk.end());
    body.insert(body.end(), tail.begin(), tail.end());
    const Bytes bytes = Record(a);
    // A record starts with an 8-byte header: type in two bytes, schema in two and payload length
    // in four. The type 30 is 1e 00 in the check below.
    ASSERT_EQ(bytes.size(), body.size() + 8);
    EXPECT_EQ(Bytes(bytes.begin() + 8, bytes.end()), body);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), FromHex("1e00 0400"));
    // Version 2 writes schema 3 with the same bytes; both read to the same area.
    const Bytes v2 = Record(a, SchemaWriteVersion::Version2);
    // Byte 2 is the low byte of the schema number. The comparison below starts at byte 4, so it
    // covers the length and the whole payload and skips just type and schema.
    EXPECT_EQ(v2[2], 3);
    EXPECT_EQ(Bytes(v2.begin() + 4, v2.end()), Bytes(bytes.begin() + 4, bytes.end()));
    auto from4 = Read(bytes);
    auto from3 = Read(v2);
    ASSERT_TRUE(from4 && from3);
    EXPECT_EQ(Describe(*from4), Describe(*from3));
    // Writing the area read from schema 3 in the current form gives the first record again, so
    // nothing is lost by way of the older schema.
    EXPECT_EQ(Record(*from3), bytes);
    auto& b = dynamic_cast<SArea&>(*from3);
    EXPECT_EQ(b.appliquePieceMargin, -2);
    EXPECT_TRUE(b.appliqueMatchPlacementLine);
    EXPECT_FALSE(b.hasFill);
}

TEST(Area, OlderSchemasAndTheAppliqueMethod)
{
    auto a = SquareArea(true, true);
    // Schema 0: option byte, colour record, no close flag, no appliqué data.
    for (auto [method, back] : {std::pair{0, 0}, {1, 1}, {2, 1}, {3, 3}, {4, 1}}) {
        a->appliqueMethod = uint8_t(method);
        const Bytes bytes = Record(*a, SchemaWriteVersion::Version1);
        EXPECT_EQ(bytes[2], 0);
        auto r = Read(bytes);
        ASSERT_NE(r, nullptr);
        // Schema 0 does not keep methods 1, 2 and 4 apart: all three come back as 1, while 0 and 3
        // survive. Saving in this form and loading again may therefore change the method.
        EXPECT_EQ(dynamic_cast<SArea&>(*r).appliqueMethod, back) << method;
        EXPECT_TRUE(dynamic_cast<SArea&>(*r).closeStitchingLines);
    }
    a->appliqueMethod = 0;
    const Bytes v0 = Record(*a, SchemaWriteVersion::Version1);
    const Bytes v4 = Record(*a);
    // Without appliqué data the schema-0 form differs only in the colour form and the
    // missing close flag, margin and match bytes.
    EXPECT_NE(v0.size(), v4.size());

    // Schema 0 border-only areas close when their outline, read as a line, closes.
    for (bool closes : {false, true}) {
        std::vector<PointI> pts = {{0, 0}, {10, 0}, {10, 10}};
        if (closes)
            pts.push_back({0, 0});
        const std::vector<ECurvePointType> types(pts.size(), K);
        SArea b(std::make_unique<SFillStitch>(pts.data(), types.data(), int32_t(pts.size())), false,
                std::make_unique<SRunningStitch>(), true);
        // Set to the opposite of the expected result, so the value read back can come only from
        // the points: three corners stay open, and a fourth point equal to the first closes them.
        b.closeStitchingLines = !closes;
        auto r = Read(Record(b, SchemaWriteVersion::Version1));
        EXPECT_EQ(dynamic_cast<SArea&>(*r).closeStitchingLines, closes);
    }
    // Unknown schemas are skipped.
    Bytes bytes = Record(*a);
    // One above the current schema 4, written into the low byte of the schema field.
    bytes[2] = 5;
    Reader r(bytes);
    // An unknown schema is no exception: the caller gets null and finds bit 0 set in the reader's
    // state.
    EXPECT_EQ(ReadObject(r), nullptr);
    EXPECT_EQ(r.GetState() & 1u, 1u);
}

TEST(Area, CutPayloadsAndEndlessNesting)
{
    auto a = SquareArea(true, true);
    a->appliqueMethod = 1;
    const Bytes whole = Record(*a);
    // Starts at 8 so the header is always complete; what is tested is a payload that ends after
    // any number of bytes, including none.
    for (size_t cut = 8; cut < whole.size(); ++cut) {
        Bytes bytes(whole.begin(), whole.begin() + cut);
        const uint32_t length = uint32_t(cut - 8);
        // The length field is rewritten to match the cut. The record then looks complete from
        // outside, and reading goes on into the payload until a field runs out of bytes.
        std::memcpy(&bytes[4], &length, 4);
        Reader r(bytes);
        // A cut may be read without any exception or end in one of the three listed types. Another
        // type means that a reader let a foreign error through.
        try {
            (void)ReadObject(r);
        } catch (const QorSoftware::Archivers::ReadRanOutOfBytes&) {
        } catch (const QorSoftware::libQh4::Qh4Exception&) { // a thread chunk cut short
        } catch (const CorruptPointRecord&) {
        } catch (...) {
            ADD_FAILURE() << "unexpected exception at " << cut;
        }
    }

    // Areas whose fill part is an area, 100,000 deep: refused at the one cap.
    const size_t depth = 100000;
    Bytes nested(depth * 8);
    for (size_t i = 0; i < depth; ++i) {
        const uint16_t type = 30, schema = 4;
        // Each level is a bare 8-byte header whose payload is all the levels after it. The
        // outermost length is 99,999 * 8 = 799,992 and the innermost is 0. Since the fill record
        // comes first in an area's payload, the next header is read as its fill.
        const uint32_t length = uint32_t((depth - 1 - i) * 8);
        std::memcpy(&nested[i * 8], &type, 2);
        std::memcpy(&nested[i * 8 + 2], &schema, 2);
        std::memcpy(&nested[i * 8 + 4], &length, 4);
    }
    Reader r(nested);
    // The depth has to be limited by a check that throws, because plain recursion over this many
    // levels could exhaust the stack.
    EXPECT_THROW(ReadObject(r), GroupNestingTooDeep);
}

TEST(Area, TilePointAndEmbossPaths)
{
    SArea a(SquareFill(), true, nullptr, false);
    struct Case {
        PointI to;
        int32_t rotation;
    } cases[] = {{{110, 100}, 0}, {{100, 110}, 90}, {{90, 100}, 180}, {{90, 90}, 225}};
    // Point 1 of this group is a handle, and its direction from the tile point becomes the
    // rotation. From (100,100) a handle at (100,110) gives 90, and one at (90,90) gives 180 + 45 =
    // 225.
    a.Applique().tilePoint = {100, 100};
    for (const auto& c : cases) {
        a.SetPoint("appliqueTilePoint.1", &c.to, CurvePointType{}, EnumPointParameters());
        EXPECT_EQ(a.Applique().fabricRotation, c.rotation);
    }
    a.SetDirty(false);
    // A handle lying on the tile point has no direction, so the last rotation of 225 is kept, but
    // the call still marks the area dirty.
    const PointI same{100, 100};
    a.SetPoint("appliqueTilePoint.1", &same, CurvePointType{}, EnumPointParameters());
    EXPECT_EQ(a.Applique().fabricRotation, 225);
    EXPECT_TRUE(a.IsDirty());

    a.Applique().fabricRotation = 90;
    EnumPointParameters parameters;
    // The handle is drawn at this distance in the direction of the rotation: 90 degrees and 22
    // from (100,100) give (100,122).
    parameters.handleDistance[3] = 22;
    std::vector<std::string> groups;
    a.EnumPointData(
        [&](const std::string& g, EnumData& d, const MyObject*) {
            groups.push_back(g);
            if (g == "appliqueTilePoint") {
                EXPECT_EQ(d.points[1], (PointI{100, 122}));
                EXPECT_EQ(d.flags, 4u);
            }
            // Returning false lets the enumeration go on, so the list collects the names in order:
            // the fill's outline first and the area's own tile point last.
            return false;
        },
        nullptr, parameters);
    EXPECT_EQ(groups.front(), "outline");
    EXPECT_EQ(groups.back(), "appliqueTilePoint");
    groups.clear();
    // With a group name given, only that group is reported, not the holes or the tile point.
    a.EnumPointData(
        [&](const std::string& g, EnumData&, const MyObject*) {
            groups.push_back(g);
            return false;
        },
        "outline", parameters);
    EXPECT_EQ(groups, (std::vector<std::string>{"outline"}));

    const PointI line[2] = {{1, 1}, {9, 9}};
    const ECurvePointType lt[2] = {K, K};
    a.ModifyPointGroup("emboss", line, lt, 2, EModifyPointGroupOperation::Add);
    a.ModifyPointGroup("emboss", line, lt, 2, EModifyPointGroupOperation::Add);
    // Two emboss lines exist, so index 5 names none; the call returns false and both lines stay.
    EXPECT_FALSE(a.DeletePointGroup("emboss.5"));
    EXPECT_EQ(a.GetSelfEmboss()->lines.size(), 2u);
    CurvePointType corner;
    corner.type = K;
    EXPECT_TRUE(a.InsertPoint("emboss..1.1", {5, 5}, corner, EInsertPointMode::Plain));
    EXPECT_EQ(a.GetSelfEmboss()->lines[1].points.size(), 3u);
    const PointI moved{7, 7};
    // Index 2 exists only because of the insertion above, so these two steps cannot be swapped.
    a.SetPoint("emboss.1.2", &moved, CurvePointType{}, EnumPointParameters());
    EXPECT_EQ(a.GetSelfEmboss()->lines[1].points[2], moved);
    EXPECT_TRUE(a.DeletePointGroup("emboss..0"));
    EXPECT_EQ(a.GetSelfEmboss()->lines.size(), 1u);

    auto o = SuggestAppliqueOriginFromObjectOutline(a);
    ASSERT_TRUE(o);
    // The expected values fit the middle of the outline plus 100 on both axes: 50 + 100 = 150
    // here. For the run below, -3 / 2 is cut towards zero to -1, which gives 99.
    EXPECT_EQ(*o, (PointI{150, 150}));
    const PointI two[2] = {{-3, 0}, {0, 0}};
    SRunningStitch r(two, lt, 2);
    EXPECT_EQ(*SuggestAppliqueOriginFromObjectOutline(r), (PointI{99, 100}));

    // Start index: out of range changes nothing but marks dirty.
    a.SetDirty(false);
    // The outline has four points, so 0 to 3 are valid and 4 is the first index outside.
    a.SetStartIndex(4);
    EXPECT_EQ(a.FillPart()->GetStartIndex(), 0);
    EXPECT_TRUE(a.IsDirty());
    a.SetStartIndex(2);
    EXPECT_EQ(a.FillPart()->GetStartIndex(), 2);
}

TEST(Area, BrokenApartIntoItsPrimitives)
{
    // One row holds the flags, the method and the expected type numbers. A border makes one run
    // per contour, so outline and hole give two 3s after the fill's 18. If the line has its own
    // colour, the runs stand between two 9s. Without jumps or a line, the appliqué methods put
    // their steps in front of the fill.
    struct Case {
        bool fill, line, colour, jumps;
        uint8_t method;
        std::vector<uint32_t> kinds;
    } cases[] = {
        {true, true, false, false, 0, {18, 3, 3}},
        {true, false, false, true, 0, {18}},
        {false, true, true, false, 0, {9, 3, 3, 9}},
        // A tie before each connector after a run, a direction tie after each.
        {false, true, true, true, 0, {9, 10, 3, 10, 2, 10, 3, 10, 9, 2}},
        {true, false, false, false, 4, {4, 4, 8, 43, 18}},
        {true, false, false, false, 3, {4, 4, 8, 43, 18}},
        {true, false, false, false, 2, {3, 3, 8, 43, 4, 4, 18}},
    };
    const CEmbThread recent = Thread("recent");
    for (const auto& c : cases) {
        auto a = SquareArea(c.fill, c.line);
        a->hasColourForLine = c.colour;
        a->appliqueMethod = c.method;
        const auto list = Broken(*a, c.jumps, &recent);
        EXPECT_EQ(Kinds(list), c.kinds) << c.fill << c.line << c.colour << c.jumps << int(c.method);
    }
    // The border pieces take the line part's settings and end on their start.
    auto a = SquareArea(false, true);
    const auto list = Broken(*a, false, nullptr);
    // One run for the outline and one for the hole; the fill is off and no colour is set, so
    // nothing else joins them.
    ASSERT_EQ(list.objs.size(), 2u);
    const auto& run = dynamic_cast<const SRunningStitch&>(*list.objs[0].object);
    EXPECT_EQ(run.stitchLength, 33u);
    EXPECT_EQ(run.Store().points.back(), (PointI{0, 0}));
    // The direction comes from the start of the run, here (0,0) to (100,0). Taken from first to
    // last point it would be 0, because the run is closed.
    EXPECT_EQ(list.objs[0].direction.width, 100);

    // Nothing for an area without a shape; the list is left as it was.
    SArea empty;
    SArea_TmpObjs kept;
    // An entry that is already there shows whether the call clears the list or leaves it alone.
    kept.push_back(std::make_unique<SJumpStitch>(), {0, 0}, SArea_TmpObjs::Objs::Border);
    SArea_TmpObjs::InitializeTmpObjs(empty, kept, empty.Applique(), nullptr, 1);
    EXPECT_EQ(kept.objs.size(), 1u);

    // The same area through the public call gives the same two runs.
    EXPECT_EQ(a->BreakApart(recent, false, false, 1).size(), 2u);
}

TEST(Area, FabricPiecesAreTheContoursGrownByTheMargin)
{
    auto a = FramedArea();
    a->appliqueMethod = SArea::PlaceCutAfter;
    a->appliqueMatchPlacementLine = true;
    a->Applique().fabricRotation = 45;
    const auto list = Broken(*a, false, nullptr);
    ASSERT_EQ(Kinds(list), (std::vector<uint32_t>{3, 3, 8, 43, 4, 4, 8, 18}));
    // The placement runs follow the grown piece: its outline, then its shrunk hole.
    const auto& outlineRun = dynamic_cast<const SRunningStitch&>(*list.objs[0].object);
    const auto& holeRun = dynamic_cast<const SRunningStitch&>(*list.objs[1].object);
    // This area has no line part, so the length 20 belongs to the placement step and is not taken
    // from a border.
    EXPECT_EQ(outlineRun.stitchLength, 20u);
    EXPECT_NEAR(XRange(outlineRun.Store().points).first, -10, 2);
    EXPECT_NEAR(XRange(outlineRun.Store().points).second, 210, 2);
    EXPECT_NEAR(XRange(holeRun.Store().points).first, 60, 2);
    EXPECT_NEAR(XRange(holeRun.Store().points).second, 140, 2);
    EXPECT_EQ(list.objs[0].kind, SArea_TmpObjs::Objs::ApplqueStep);
    const auto& piece = dynamic_cast<const SAppliqueDrawing&>(*list.objs[3].object);
    EXPECT_EQ(list.objs[3].kind, SArea_TmpObjs::Objs::Fabric);
    // Fabric is not sewn along a path, so its entry carries no direction.
    EXPECT_EQ(list.objs[3].direction.width, 0);
    EXPECT_EQ(piece.GetAplqFabricRotation(), 45);
    ASSERT_EQ(piece.Shape()->holes.size(), 1u);
    EXPECT_NEAR(XRange(piece.Shape()->outline->points).first, -10, 2);
    EXPECT_NEAR(XRange(piece.Shape()->holes[0].points).first, 60, 2);
    // No jumps between the runs along one piece.
    const auto jumped = Broken(*a, true, nullptr);
    // Stops the test before the two index accesses below could read past the end. The two runs
    // must stay neighbours although jumps are switched on.
    ASSERT_GE(jumped.objs.size(), 2u);
    EXPECT_EQ(Kinds(jumped)[0], 3u);
    EXPECT_EQ(Kinds(jumped)[1], 3u);

    // Without matching, the placement runs follow the area's own contours.
    a->appliqueMatchPlacementLine = false;
    // The list is a temporary that lives to the end of this full expression; XRange returns plain
    // numbers, so nothing refers to it afterwards.
    EXPECT_EQ(XRange(dynamic_cast<const SRunningStitch&>(*Broken(*a, false, nullptr).objs[0].object).Store().points)
                  .first,
              0);

    // No margin: one piece whose rings are the contours as they are.
    a->appliquePieceMargin = 0;
    const auto exact = Broken(*a, false, nullptr);
    const auto& same = dynamic_cast<const SAppliqueDrawing&>(*exact.objs[3].object);
    const std::vector<const MyObjPtsWithCorners*> rings = same.Shape()->OutlineAndHoles();
    ASSERT_EQ(rings.size(), 2u);
    // Contour numbers start at -1 and rings at 0, hence c + 1: the outline is compared with ring 0
    // and the hole with ring 1.
    for (int32_t c = -1; c < 1; ++c) {
        std::vector<PointI> points;
        std::vector<ECurvePointType> types;
        uint32_t count = 0;
        ASSERT_TRUE(a->GetFillPoints(c, points, types, count, true, true));
        // Only the first count points belong to the contour, so the vector is trimmed before it is
        // compared.
        points.resize(count);
        EXPECT_EQ(rings[size_t(c + 1)]->points, points) << c;
    }

    // A margin that shrinks every ring away leaves no piece, nor runs along one.
    a->appliquePieceMargin = -120;
    EXPECT_EQ(Kinds(Broken(*a, false, nullptr)), (std::vector<uint32_t>{3, 3, 8, 4, 4, 8, 18}));
    // With matching on, the placement runs follow the piece, so they disappear together with it.
    a->appliqueMatchPlacementLine = true;
    EXPECT_EQ(Kinds(Broken(*a, false, nullptr)), (std::vector<uint32_t>{8, 4, 4, 8, 18}));
    // For this method the 4s remain although there is no piece and matching is on, so they do not
    // depend on the piece.
    a->appliqueMethod = SArea::CutHole;
    EXPECT_EQ(Kinds(Broken(*a, false, nullptr)), (std::vector<uint32_t>{4, 4, 8, 18}));
}

TEST(Area, ContoursFarBeyondAHoopGiveNoFabricPiece)
{
    // One corner at y = 40,000,000 makes the outline far too large for a piece to be grown from
    // it. The fill must still be listed, so giving up on the piece must not end the whole list.
    const std::vector<PointI> pts = {{0, 0}, {200, 0}, {200, 40000000}, {0, 200}};
    const std::vector<ECurvePointType> types(4, K);
    SArea a(std::make_unique<SFillStitch>(pts.data(), types.data(), 4), true, nullptr, false);
    a.appliqueMethod = SArea::PlaceCutAfter;
    const auto kinds = Kinds(Broken(a, false, nullptr));
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 43u), 0);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 18u), 1); // the fill is still there
    // Without a margin the piece is the contour itself: nothing to draw.
    a.appliquePieceMargin = 0;
    const auto exact = Kinds(Broken(a, false, nullptr));
    EXPECT_EQ(std::count(exact.begin(), exact.end(), 43u), 1);

    // A margin of metres grows the piece far beyond a hoop, and each ring may grow by
    // it: with many rings, no piece either; a hoop-sized margin keeps it.
    const std::vector<PointI> square = {{0, 0}, {4000, 0}, {4000, 4000}, {0, 4000}};
    auto fill = std::make_unique<SFillStitch>(square.data(), types.data(), 4);
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) {
            // Makes a grid of 100 holes, 20 wide and 300 apart. The last ones end at 120 + 2700 =
            // 2820, inside the 4000 wide outline.
            const PointI hole[4] = {{100 + 300 * i, 100 + 300 * j}, {120 + 300 * i, 100 + 300 * j},
                                    {120 + 300 * i, 120 + 300 * j}, {100 + 300 * i, 120 + 300 * j}};
            const ECurvePointType ht[4] = {K, K, K, K};
            fill->ModifyPointGroup("hole", hole, ht, 4, EModifyPointGroupOperation::Add);
        }
    SArea holes(std::move(fill), true, nullptr, false);
    holes.appliqueMethod = SArea::PlaceCutAfter;
    // A large margin that still fits the signed 16-bit field it has in a record, so a loaded area
    // could carry it too.
    holes.appliquePieceMargin = 30000;
    const auto grown = Kinds(Broken(holes, false, nullptr));
    EXPECT_EQ(std::count(grown.begin(), grown.end(), 43u), 0);
    holes.appliquePieceMargin = 10;
    const auto modest = Kinds(Broken(holes, false, nullptr));
    EXPECT_EQ(std::count(modest.begin(), modest.end(), 43u), 1);
}

TEST(Area, ConvertedToItsFabricPiece)
{
    auto a = FramedArea();
    // Converting to the area's own type gives null instead of a copy.
    EXPECT_EQ(a->ConvertObject(30, 0), nullptr);
    // Without a method the piece is cut as for method 1 with the default margin.
    a->appliquePieceMargin = 0;
    auto piece = a->ConvertObject(43, 0);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->ObjectName(), ObjectTypes::AppliqueDrawing);
    // The left edge at -10 shows the default margin of 10 at work and not the area's 0. The two
    // checks below make sure that this substitution is not written back into the area.
    EXPECT_NEAR(XRange(dynamic_cast<SAppliqueDrawing&>(*piece).Shape()->outline->points).first, -10, 2);
    EXPECT_EQ(a->appliqueMethod, SArea::None);
    EXPECT_EQ(a->appliquePieceMargin, 0);
    // With a method the area's own margin counts; none left gives null.
    a->appliqueMethod = SArea::CutHole;
    // The method is set now, so the area's margin is used as it is, and -120 shrinks the outline
    // away.
    a->appliquePieceMargin = -120;
    EXPECT_EQ(a->ConvertObject(43, 0), nullptr);

    // The area takes a piece's margin and placement matching back.
    SAppliqueDrawing d;
    d.pieceMargin = 25;
    d.matchPlacementLine = true;
    d.SetAplqFabricRotation(30);
    // Besides margin and matching, the fabric rotation travels back into the area's appliqué data.
    a->CopyAreaProperties(&d);
    EXPECT_EQ(a->GetAppliquePieceMargin(), 25);
    EXPECT_TRUE(a->GetMatchPlacementLine());
    EXPECT_EQ(a->GetAppliqueVodData()->fabricRotation, 30);
}

TEST(Area, QuadrantsAndTieDirections)
{
    // The eight directions are numbered in a ring: 0 for both coordinates negative, 2 for (+,-), 3
    // for (+,0), 5 for (0,+), 6 for (-,+) and 7 for (-,0).
    const int32_t table[][3] = {{10, 0, 3}, {0, 10, 5}, {-10, 0, 7}, {10, -10, 2}, {-10, -10, 0}, {-10, 10, 6}};
    for (const auto& row : table)
        EXPECT_EQ(SArea_TmpObjs::QuadrantTest({row[0], row[1]}), row[2]) << row[0] << "," << row[1];
    SArea_TmpObjs list;
    auto jump = std::make_unique<SJumpStitch>(PointI{0, 0}, PointI{5, 5});
    // Taken before the move. The list takes over the same object, so the address stays valid and
    // serves as the key for the lookup.
    const MyObject* j = jump.get();
    list.push_back(std::move(jump), {10, 0}, SArea_TmpObjs::Objs::Border);
    // The direction used is the one stored with the entry, (10,0), and not the jump's own points.
    // An unknown object such as null gives 0.
    EXPECT_EQ(list.GetTieForDirection(j), 2);
    EXPECT_EQ(list.GetTieForDirection(nullptr), 0);
    const PointI same[3] = {{1, 1}, {1, 1}, {4, 4}};
    // The first two points coincide, so the run has no direction, even though the third point lies
    // elsewhere.
    EXPECT_EQ(DirectionOfRun(same, 3).width, 0);
    EXPECT_EQ(DirectionOfRun(same, 2).width, 0);
}

TEST(Area, StitchedPartByPartWithEmbossOverEachWholePart)
{
    // The fakes are not passed to any call; they work by being alive, so they have to exist before
    // CreateStitches and stay until their records have been read.
    FakeGenerators::Lines lines;
    FakeGenerators::PatternFills fills;
    for (int i = 0; i < 300; ++i)
        fills.needles.push_back({i, i % 7});
    auto a = SquareArea(true, true);
    const PointI line[2] = {{0, 0}, {50, 50}};
    const ECurvePointType lt[2] = {K, K};
    a->ModifyPointGroup("emboss", line, lt, 2, EModifyPointGroupOperation::Add);
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    a->CreateStitches(*ctx);
    EXPECT_FALSE(a->IsDirty());
    const auto& ranges = a->PartStitchRanges();
    // Three parts: the fill, the border along the outline and the border along the hole.
    ASSERT_EQ(ranges.size(), 3u);
    EXPECT_EQ(ranges[0].first, 0);
    // Ranges are half-open and join without a gap, and the last one ends where the buffer ends, so
    // each stitch belongs to one part.
    EXPECT_EQ(ranges[1].first, ranges[0].end);
    EXPECT_EQ(ranges[1].hasFirstPoint, 1);
    auto buffer = a->GetStitchBuffer();
    EXPECT_EQ(buffer->EndStitch() - buffer->BeginStitch(), ranges.back().end);
    // The fill made more stitches than the context's recent window holds: the emboss
    // still takes all of them.
    ASSERT_EQ(lines.embosses.size(), 3u);
    EXPECT_GE(lines.embosses[0].stitches, 300);
    // The emboss must leave the part's range matching the stitches it received; otherwise the
    // ranges of the later parts would be shifted.
    EXPECT_EQ(ranges[0].end - ranges[0].first, lines.embosses[0].stitches);

    // The ranges and primitives are results of the last stitching, so marking the area dirty has
    // to discard them. The reference taken above must not be read after this.
    a->SetDirty(true);
    EXPECT_TRUE(a->PartStitchRanges().empty());
    EXPECT_TRUE(a->TmpObjs().objs.empty());
}

TEST(Area, EmbossedAreaHoldsEachStitchOnce)
{
    FakeGenerators::PatternFills fills;
    // The needle zigzags between x = 0 and x = 100 while y rises by one, so all 299 stitches
    // between the 300 points cross x = 50.
    for (int i = 0; i < 300; ++i)
        fills.needles.push_back({(i % 2) * 100, i});
    auto a = SquareArea(true, false);
    // The line runs from y = -10 to 400, past both ends of the zigzag at 0 and 299, so no crossing
    // is missed at the edges.
    const PointI line[2] = {{50, -10}, {50, 400}};
    const ECurvePointType lt[2] = {K, K};
    a->ModifyPointGroup("emboss", line, lt, 2, EModifyPointGroupOperation::Add);
    auto ctx = ICreateStitchesContext::MakeDefault(1.0, 1.0, {});
    a->CreateStitches(*ctx);
    const auto& ranges = a->PartStitchRanges();
    ASSERT_FALSE(ranges.empty());
    auto buffer = a->GetStitchBuffer();
    const CEmbStitch* first = buffer->BeginStitch() + ranges[0].first;
    const CEmbStitch* end = buffer->BeginStitch() + ranges[0].end;
    // Every fill stitch once, and one cut where each of the 299 stitches crosses the line.
    std::map<std::pair<int32_t, int32_t>, int> seen;
    for (const CEmbStitch* s = first; s != end; ++s)
        ++seen[{s->pt.x, s->pt.y}];
    // Starts at 1, because no stitch ends at needle 0. The stitch ending at i crosses at y = i -
    // 0.5, which is expected on the whole coordinate i.
    for (int i = 1; i < 300; ++i) {
        EXPECT_EQ((seen[{(i % 2) * 100, i}]), 1) << i;
        EXPECT_EQ(seen.count({50, i}), 1u) << i; // the crossing of the stitch ending at i
    }
    // The total excludes extra cuts: with each of the 299 crossings found above, a higher number
    // would mean that stitches were stored twice.
    EXPECT_EQ(std::count_if(first, end, [](const CEmbStitch& s) { return s.pt.x == 50; }), 299);
}

TEST(Area, MadeByTheFactories)
{
    auto made = Factory::FactorySingleton::instance().Create(30, false);
    EXPECT_NE(dynamic_cast<SArea*>(made.get()), nullptr);
    IAreaObjectsFactory* f = GetAreaObjectsFactory();
    ASSERT_NE(f, nullptr);
    EXPECT_NE(dynamic_cast<SFillStitch*>(f->MakeFillStitch().get()), nullptr);
    // The last argument is the closing flag. Passing false differs from a new area's default, so
    // the check below shows that it is handed on.
    auto area = f->MakeArea(SquareFill(), true, std::make_unique<SRunningStitch>(), true, false);
    auto* sa = dynamic_cast<SArea*>(area.get());
    ASSERT_NE(sa, nullptr);
    EXPECT_FALSE(sa->closeStitchingLines);
    EXPECT_NE(sa->FillPart(), nullptr);
}


TEST(Area, CopyableSettingsCarrier)
{
    StitchParameters::CopyableSArea a;
    // The carrier starts with method 1, whereas a new SArea starts with 0.
    EXPECT_EQ(a.GetAppliqueMethod(), 1);
    EXPECT_EQ(a.ObjectName(), ObjectTypes::Area);
    a.SetAppliqueMethod(4);
    a.SetAppliquePieceMargin(-7);
    a.SetAppliqueMatchPlacementLine(true);
    a.SetFillPart(SquareFill());
    StitchParameters::CopyableSArea b(a);
    // Copy construction is tested here and assignment below, since both have to leave the fill
    // part out while taking the settings.
    EXPECT_EQ(b.GetAppliqueMethod(), 4);
    EXPECT_EQ(b.GetAppliquePieceMargin(), -7);
    EXPECT_TRUE(b.GetAppliqueMatchPlacementLine());
    // Copies carry settings, not parts.
    EXPECT_EQ(b.FillPart(), nullptr);
    StitchParameters::CopyableSArea c;
    c = a;
    EXPECT_EQ(c.GetAppliqueMethod(), 4);
}

TEST(Area, DescriptionOrder)
{
    auto a = SquareArea(true, false);
    // The line is off in this area, yet its part is still described; only the hasLine entry tells
    // the difference.
    a->appliqueMethod = 2;
    const std::string text = Describe(*a);
    size_t at = 0;
    // The parts' points stand in their own scopes; the area's own are its tile point
    // and emboss lines.
    EXPECT_NE(text.find("        outline: 0,0,1;100,0,1;100,100,1;0,100,1;"), std::string::npos) << text;
    for (const char* key : {"SArea: ", "  fill: ", "    SFillStitch: ", "  line: ", "    SRunningStitch: ",
                            "  hasFill: 1", "  hasLine: 0", "  appliqueMethod: 2", "  hasColourForLine: 0",
                            "  colourForLine: ", "  appliqueType: QuickApplique", "  pointData: ",
                            "    appliqueTilePoint: 0,0;0,0;"}) {
        // Searching for a line break plus the key ties the match to the start of a line, so the
        // indentation in the key checks the nesting level too.
        const size_t found = text.find(std::string("\n") + key, at == 0 ? 0 : at);
        // The first key stands at the very start of the text with no line break before it, so it
        // is tested there. It sets the position to 1, and the following keys have to be found
        // after it in order.
        const size_t first = at == 0 && text.rfind(key, 0) == 0 ? 0 : found;
        ASSERT_NE(first, std::string::npos) << key << "\n" << text;
        at = first + 1;
    }
}

TEST(Area, AppliqueSettingsAreExposedThroughADrawing)
{
    auto a = FramedArea();
    int drawings = 0;
    // Expects to be called for other exposed objects too and leaves them alone. Returning Changed
    // tells the area to take the drawing's values back.
    auto edit = [&](MyObject& o, ObjectTypes type) {
        if (type != ObjectTypes::AppliqueDrawing)
            return ExposePropertiesResult::Unchanged;
        ++drawings;
        dynamic_cast<SAppliqueDrawing&>(o).pieceMargin = 33;
        return ExposePropertiesResult::Changed;
    };
    MyObject::KeepAlive alive;
    // Without a method there are no appliqué settings to show, so no drawing is made and there is
    // nothing to keep alive.
    a->appliqueMethod = SArea::None;
    a->ExposeProperties(edit, alive);
    EXPECT_EQ(drawings, 0);
    EXPECT_TRUE(alive.empty());

    a->appliqueMethod = SArea::PlaceCutAfter;
    a->SetDirty(false);
    EXPECT_EQ(a->ExposeProperties(edit, alive), ExposePropertiesResult::Changed);
    EXPECT_EQ(drawings, 1);
    // The drawing exists only for this exchange. The caller's list holds it, so references kept by
    // an editor stay valid after ExposeProperties returns.
    EXPECT_EQ(alive.size(), 1u);
    EXPECT_TRUE(a->IsDirty());
    // The edit was made on the drawing, so 33 here shows that it was copied back into the area.
    EXPECT_EQ(a->GetAppliquePieceMargin(), 33);
}
