// The column views: the satin column's density section and underlay bits, marked on
// every write; its conversion handed to the host; the feathered satin, Richelieu bars
// and tapered motifs filled and written back unmarked, with their emptied fields and
// the picker's width taken first.
#include "SkeinhubUI1/ObjectViews/LineViews/SatinColumnViews.h"

#include "CanFileManager/DesignObjectsSatinType.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/MotifPicker/MotifPickerWC.h"
#include "SkeinhubUI1/ObjectViews/Registry/CanObjViews.h"
#include "SkeinhubUI1/ObjectViews/tests/MotifPickerFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using ShapeListObjects::SContinuousSatin;
using ShapeListObjects::SFeatheredSatin;
using ShapeListObjects::SRichelieuBars;
using ShapeListObjects::STaperedMotifs;
using ShapeListObjects::Properties::FillDensityMarker;

// Wraps an object type so that its SetDirty(true) calls are counted and still reach the type's own
// SetDirty. The override keyword makes the build fail if the wrapped type has no matching virtual,
// where the count would otherwise stay at zero unnoticed.
template <class O> class Spy : public O {
public:
    mutable int marked = 0;
    void SetDirty(bool dirty) const override
    {
        if (dirty)
            ++marked;
        O::SetDirty(dirty);
    }
};

// Stands in for the owner of a view. The takes switch decides whether it says that it accepts a
// conversion to a satin area, and conversions counts the requests that arrive, so a test can see
// that a declining host is not called.
class Host : public CanObjViewsDelegate {
public:
    void ClickConvertToSingleStitch(const std::shared_ptr<Foundation::Object>&) override {}
    void ClickConvertToJumpStitch(const std::shared_ptr<Foundation::Object>&) override {}
    bool RespondsToConvertToSatinArea() const override { return takes; }
    void ClickConvertToSatinArea(const std::shared_ptr<Foundation::Object>&) override { ++conversions; }
    bool takes = true;
    int conversions = 0;
};

// Puts the factor into the marker's density. The tests use positions from 0 to 1.
FillDensityMarker Marker(float position, float factor)
{
    FillDensityMarker m;
    m.position = position;
    m.density = factor;
    return m;
}

class ColumnViews : public MotifPickerFixture::Sheet {
protected:
    template <class V>
    std::shared_ptr<V> Make(const ShapeListObjects::MyObject& object, CanObjViewsFlags flags = {},
                            std::shared_ptr<CanObjViewsDelegate> host = nullptr)
    {
        // The fixture holds one box at a time, so making a new view frees the box of the view
        // before. An earlier view can still be read after that, but its values can no longer be
        // written back through box. On the first call box is null.
        FreeCanObjViewsData(box);
        box = nullptr;
        // The cast gives null if the registry answers with another view class, which is why most
        // callers assert the result before using it.
        return std::dynamic_pointer_cast<V>(MakeFromCanObject(&object, true, 260, host, flags, &box));
    }
    ~ColumnViews() override { FreeCanObjViewsData(box); }
    CanObjViewsData* box = nullptr;
};

TEST_F(ColumnViews, ASatinColumnsDensitySectionGoesBothWaysAndIsAlwaysMarked)
{
    // The stored mode packs two settings of the view. Mode 0 is density type 0, mode 1 is type 1
    // without colour, and mode 2 is type 1 with colour. The last two rows cross over: opened in
    // mode 0 and set to type 1 with colour, the column stores 2; opened in mode 2 and set to type
    // 0, it stores 0 although colour is still on.
    const struct {
        int32_t mode;
        int32_t densityType; // set after opening, -1: as opened
        bool colorMode;
        int32_t stored;
    } cases[] = {{0, -1, false, 0}, {1, -1, false, 1}, {2, -1, true, 2}, {0, 1, true, 2}, {2, 0, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Spy<SContinuousSatin> column;
        column.patternNumber = 4;
        column.compensation = 12;
        // The extra bit 8 is neither of the two underlays. It is there to catch a write that
        // rebuilds the flags from the view's switches instead of changing just those two bits.
        column.flags = SContinuousSatin::kEdgeWalkUnderlay | 8u;
        column.densityData.mode = c.mode;
        column.densityData.baseDensity = 5;
        column.densityData.markers = {Marker(0, 1.0f), Marker(0.5f, 1.2f), Marker(1, 2.0f)};
        auto view = Make<SatinColumnVC>(column);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->selectedPattern(), 4);
        EXPECT_EQ(view->compensation(), 12);
        EXPECT_FALSE(view->isZigzag());
        EXPECT_TRUE(view->isEdgeWalk());
        EXPECT_EQ(view->constantDensity(), 5);
        EXPECT_EQ(view->densityType(), c.mode == 0 ? 0 : 1);
        EXPECT_EQ(view->isColorMode(), c.mode == 2);
        // The density is compared with the base density in mode 0 alone; constantDensity above has
        // to match it in every mode.
        if (c.mode == 0) {
            EXPECT_EQ(view->density(), 5);
        }
        EXPECT_EQ(view->getDensityMarkerCount(), 3u);

        // The type is set before colour mode, so the last row ends with type 0 and colour on, the
        // combination in which the type has to win.
        if (c.densityType >= 0)
            view->setDensityType(c.densityType);
        view->setIsColorMode(c.colorMode);
        view->setIsZigzag(true);
        view->setIsEdgeWalk(false);
        // Set to zero after the edits, so that the count covers the write and nothing before it.
        column.marked = 0;
        ASSERT_EQ(ChangeCanObject(&column, box, 0), &column);
        EXPECT_EQ(column.marked, 1);
        EXPECT_EQ(column.densityData.mode, c.stored);
        EXPECT_EQ(column.densityData.baseDensity, 5);
        ASSERT_EQ(column.densityData.markers.size(), 3u);
        // The middle marker stands for the set: its factor has to survive the trip into the view
        // and back, within float precision.
        EXPECT_FLOAT_EQ(column.densityData.markers[1].density, 1.2f);
        EXPECT_EQ(column.flags, SContinuousSatin::kZigzagUnderlay | 8u); // other bits untouched
        // Unchanged, still marked once.
        column.marked = 0;
        ASSERT_EQ(ChangeCanObject(&column, box, 0), &column);
        EXPECT_EQ(column.marked, 1);
    }
}

TEST_F(ColumnViews, AnOverallDensityOfZeroAndManyOrNoMarkers)
{
    // With a base density of 0, a round trip that divided by it would leave NaN or infinity in the
    // markers, so each one is tested for being finite. With no markers that loop does nothing, and
    // the check of the size is the one that counts.
    for (size_t count : {size_t(0), size_t(10000)}) {
        Spy<SContinuousSatin> column;
        column.densityData.mode = 1;
        column.densityData.baseDensity = 0;
        column.densityData.markers.assign(count, Marker(0.5f, 3.0f));
        auto view = Make<SatinColumnVC>(column);
        ASSERT_TRUE(view);
        ASSERT_EQ(ChangeCanObject(&column, box, 0), &column);
        ASSERT_EQ(column.densityData.markers.size(), count);
        for (const auto& m : column.densityData.markers)
            ASSERT_TRUE(std::isfinite(m.density));
    }
}

TEST_F(ColumnViews, TheConversionIsOfferedByTheHostAndHandedToIt)
{
    SContinuousSatin column;
    auto host = std::make_shared<Host>();
    // The host would take the conversion, but without the flag the button stays hidden: the flag
    // decides what is shown, the host what is done.
    auto hidden = Make<SatinColumnVC>(column, {}, host);
    ASSERT_TRUE(hidden);
    EXPECT_TRUE(hidden->convertToSatinAreaIsHidden());
    CanObjViewsFlags flags;
    flags += ECanObjViewsFlags::ShowConvertToSatinArea;
    auto view = Make<SatinColumnVC>(column, flags, host);
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->convertToSatinAreaIsHidden());
    view->convertToSatinArea(nullptr);
    EXPECT_EQ(host->conversions, 1);
    // The host's answer is asked for at each click and not remembered from when the view was made,
    // so a change of mind takes effect at once.
    host->takes = false;
    view->convertToSatinArea(nullptr);
    EXPECT_EQ(host->conversions, 1);
    // Stays false after both calls, including the one that reached the host.
    EXPECT_FALSE(view->didEndByClickingConvertToSatinArea());
    auto alone = Make<SatinColumnVC>(column, flags);
    alone->convertToSatinArea(nullptr); // no delegate: nothing

    // The values differ from the ones expected after clearing, so a reset that did nothing would
    // show up.
    view->setDensity(9);
    view->setCompensation(3);
    view->setConstantDensity(8);
    for (const char* key : {"density", "compensation", "constantDensity"})
        view->SetNilValueForKey(key);
    // The values are read after the loop has gone idle, so a replacement that is set a little
    // later is seen as well. Density goes to 4 and compensation to 0, while constantDensity has no
    // replacement and keeps its 8.
    harness.RunUntilIdle();
    EXPECT_EQ(view->density(), 4);
    EXPECT_EQ(view->compensation(), 0);
    EXPECT_EQ(view->constantDensity(), 8);
}

TEST_F(ColumnViews, FeatheredSatinAndRichelieuBarsGoBackUnmarked)
{
    Spy<SFeatheredSatin> feathered;
    // A side the view has no meaning for. It has to come through the view unharmed, so that
    // opening and closing a file's object does not alter it.
    feathered.featherSide = 7;
    auto fv = Make<FeatheredSatinVC>(feathered);
    ASSERT_TRUE(fv);
    EXPECT_FLOAT_EQ(fv->stitchLength(), 30.0f);
    EXPECT_EQ(fv->type(), 7);
    EXPECT_EQ(fv->density(), 15);
    ASSERT_EQ(ChangeCanObject(&feathered, box, 0), &feathered);
    EXPECT_EQ(feathered.featherSide, 7); // unmapped, written back unchanged
    EXPECT_EQ(feathered.stitchLength, 300);
    // Lengths are written in tenths with halves rounded up: 12.25 gives 122.5 and is stored as
    // 123.
    fv->setStitchLength(12.25f);
    fv->setDensity(3);
    ASSERT_EQ(ChangeCanObject(&feathered, box, 0), &feathered);
    EXPECT_EQ(feathered.stitchLength, 123);
    EXPECT_EQ(feathered.density, 3);
    // Two writes, one of them with real changes, leave the mark alone. Unlike with the satin
    // column, the caller has to mark the object itself.
    EXPECT_EQ(feathered.marked, 0);
    fv->SetNilValueForKey("density");
    harness.RunUntilIdle();
    EXPECT_EQ(fv->density(), 15);

    // Zero, a negative and a huge number go through the view and back as they are: neither opening
    // nor writing limits the count.
    for (int32_t bars : {0, -1, 1000000}) {
        Spy<SRichelieuBars> richelieu;
        richelieu.barCount = bars;
        richelieu.type = 1;
        richelieu.edgeWalkUnderlay = false;
        auto rv = Make<RichelieuBarsVC>(richelieu);
        ASSERT_TRUE(rv);
        EXPECT_FLOAT_EQ(rv->width(), 2.0f);
        EXPECT_FLOAT_EQ(rv->minGapSize(), 6.0f);
        EXPECT_EQ(rv->numberOfBars(), bars);
        EXPECT_EQ(rv->method(), 1);
        EXPECT_FALSE(rv->edgeWalkUnderlay());
        EXPECT_TRUE(rv->centreLinkWithZZR());
        rv->setMinGapSize(6.25f);
        // 2.55f lies slightly below 2.55, yet ten times it in float rounds to exactly 25.5 and is
        // stored as 26. The same product in double would be 25.4999995 and give 25, so the
        // precision of this step matters.
        rv->setWidth(2.55f);
        rv->setWebDoubleWithZZR(false);
        ASSERT_EQ(ChangeCanObject(&richelieu, box, 0), &richelieu);
        EXPECT_EQ(richelieu.minGapSize, 63);
        EXPECT_EQ(richelieu.satinWidth, 26);
        EXPECT_EQ(richelieu.barCount, bars);
        // Switching off one underlay has to clear its own field and leave the link stitch underlay
        // on.
        EXPECT_FALSE(richelieu.additionalDZRUnderlay);
        EXPECT_TRUE(richelieu.withLinkStitchUnderlay);
        EXPECT_EQ(richelieu.marked, 0);
        // An emptied field goes back to 6 bars and density 4, whatever count the object was opened
        // with.
        rv->SetNilValueForKey("numberOfBars");
        rv->SetNilValueForKey("density");
        harness.RunUntilIdle();
        EXPECT_EQ(rv->numberOfBars(), 6);
        EXPECT_EQ(rv->density(), 4);
    }
}

TEST_F(ColumnViews, TaperedMotifsKeepTheTripleStitchAndTakeThePickersWidthFirst)
{
    const struct {
        bool tripleStitch;
        int32_t shown;
    } cases[] = {{false, 0}, {true, 1}};
    // The view holds the triple stitch as 0 or 1, so 1 - shown is the other choice. The first
    // write, with nothing edited, must keep the object's value; the second must flip it.
    for (const auto& c : cases) {
        Spy<STaperedMotifs> tapered;
        tapered.tripleStitch = c.tripleStitch;
        auto view = Make<TaperedMotifsVC>(tapered);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->isTriple(), c.shown);
        EXPECT_FLOAT_EQ(view->width(), 15.0f);
        EXPECT_FLOAT_EQ(view->stitchLength(), 6.0f);
        EXPECT_EQ(view->numberOfMotifs(), 6);
        EXPECT_TRUE(view->proportional());
        ASSERT_EQ(ChangeCanObject(&tapered, box, 0), &tapered);
        EXPECT_EQ(tapered.tripleStitch, c.tripleStitch);
        view->setIsTriple(1 - c.shown);
        ASSERT_EQ(ChangeCanObject(&tapered, box, 0), &tapered);
        EXPECT_EQ(tapered.tripleStitch, !c.tripleStitch);
        EXPECT_EQ(tapered.marked, 0);
    }

    Spy<STaperedMotifs> tapered;
    auto view = Make<TaperedMotifsVC>(tapered);
    ASSERT_TRUE(view);
    int methodNotices = 0;
    // isMethodNumberOfMotifs is derived from the method. Setting the method must send one notice
    // for the derived key, or controls bound to it would keep their old state.
    auto token = Foundation::Observe(view, "isMethodNumberOfMotifs", 0, [&](const auto&...) { ++methodNotices; });
    view->setMethod(1);
    EXPECT_EQ(methodNotices, 1);
    EXPECT_TRUE(view->isMethodNumberOfMotifs());
    EXPECT_FALSE(view->isMethodMinGapSize());
    // 9 is set first so that the return to 6 after the field is emptied can be seen.
    view->setNumberOfMotifs(9);
    view->SetNilValueForKey("numberOfMotifs");
    harness.RunUntilIdle();
    EXPECT_EQ(view->numberOfMotifs(), 6);

    auto content = view->GetView();
    // The content needs a window before its button can be clicked; the height follows the content
    // so that nothing is cut off.
    auto window = Foundation::Make<Window>(Foundation::MakeRect(100, 100, 400, content->Frame().size.height));
    window->ContentView()->AddSubview(content);
    window->MakeKeyAndOrderFront();
    harness.Click(view->motifButton.lock());
    auto picker = view->picker();
    ASSERT_TRUE(picker);
    // In this use the picker offers a motif but no editing of its width and height; the width
    // comes from the motif.
    EXPECT_FALSE(picker->userCanEditWidthHeight());
    picker->acMotifs->SetSelectionIndex(1); // motif 576
    harness.Click(harness.ControlWithTitle(*picker->GetWindow(), "OK"));
    // The view lets go of the picker as soon as OK ends it, so the pointer held here is the test's
    // own.
    EXPECT_FALSE(view->picker());
    EXPECT_EQ(view->motifId(), 576);
    // The picked motif's width replaces the 15.0 the view opened with. It has to be in place
    // before the write, which stores it in tenths as fixedWidth.
    EXPECT_FLOAT_EQ(view->width(), view->motifWidth());
    ASSERT_EQ(ChangeCanObject(&tapered, box, 0), &tapered);
    EXPECT_EQ(tapered.motifId, 576);
    // Comes from setMethod(1) further up, not from the picker.
    EXPECT_EQ(tapered.createType, 1);
    EXPECT_EQ(tapered.fixedWidth, int32_t(std::lround(view->width() * 10)));
    view->SetViewIsDoneWith();
}

} // namespace
