// The speciality fill views: one view per sub-type, each filled from the object and
// written back only by its own class; the stipple's straight lines, the contour's
// spacing in the single density, emptied densities, the spiral's gradient (its colour
// mode kept while untouched, the overall density never below 1), and a shape fill opened
// by a caller, its shape picked in the popover and its motif in the picker sheet.
#include "SkeinhubUI1/ObjectViews/FillViews/SpecialityFillViews.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/MotifPicker/MotifPickerWC.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/QORShapePopover.h"
#include "SkeinhubUI1/ObjectViews/Registry/CanObjViews.h"
#include "SkeinhubUI1/ObjectViews/tests/MotifPickerFixture.h"
#include "SkeinhubUI1/ObjectViews/tests/ShapeListFixture.h"

#include "CanFileManager/DesignObjectsSpecialty.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/CollectionView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/Foundation/SerialQueue.h"
#include "Platform/Graphics/Image.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

using namespace QorPlatform;
using ShapeListObjects::SSpecialityFill;
using ShapeListObjects::Properties::FillDensityData2;

// Stands in for a plain fill and counts how often a write marks it dirty, handing each call on so
// that the fill itself behaves as before.
class FillSpy : public SSpecialityFill {
public:
    // Mutable because SetDirty is const and still has to count.
    mutable int marked = 0;
    void SetDirty(bool dirty) const override
    {
        // Only SetDirty(true) counts, so clearing the mark leaves the number as it is.
        if (dirty)
            ++marked;
        SSpecialityFill::SetDirty(dirty);
    }
};

class SpecialityViews : public MotifPickerFixture::Sheet {
protected:
    SpecialityViews()
    {
        // The shape lists load once, from the fixture; the motif databases stay installed.
        ShapeListFixture::Install();
        (void)SharedShapeList(false);
        (void)QorSoftware::Databases::CBorderDatabase::Lock().get();
        UseDatabases();
    }
    // Releases the box of the last view made; earlier boxes are released by the next Make.
    ~SpecialityViews() override { FreeCanObjViewsData(box); }
    // Builds the view for a fill and gives null when it is not a V, so the ASSERT_TRUE after each
    // call also checks the class. One box is kept at a time: ChangeCanObject(&fill, box, 0) speaks
    // for the view made last.
    template <class V> std::shared_ptr<V> Make(const SSpecialityFill& fill)
    {
        // The old box goes first and the pointer is cleared at once, so a creation that leaves box
        // unset cannot make the destructor free the same data twice.
        FreeCanObjViewsData(box);
        box = nullptr;
        return std::dynamic_pointer_cast<V>(MakeFromCanObject(&fill, true, 260, nullptr, {}, &box));
    }
    // Puts the view in a front window as tall as its content, which the tests need before they can
    // click its controls.
    std::shared_ptr<AppKit::Window> Show(const std::shared_ptr<AppKit::ViewController>& vc)
    {
        auto content = vc->GetView();
        auto window = Foundation::Make<AppKit::Window>(Foundation::MakeRect(100, 100, 320, content->Frame().size.height));
        window->ContentView()->AddSubview(content);
        window->MakeKeyAndOrderFront();
        return window;
    }
    // Filled by MakeFromCanObject, passed to ChangeCanObject and owned by the fixture.
    CanObjViewsData* box = nullptr;
};

TEST_F(SpecialityViews, EachSubTypeHasItsViewAndOnlyThatViewWritesIt)
{
    // Indexed by sub-type number: the entry at 2 is the class expected for subType 2.
    const std::type_info* kinds[] = {&typeid(VudidUzovuziFillVC), &typeid(RadialFillVC), &typeid(SpiralFillVC),
                                     &typeid(ShapeFillVC), &typeid(ContourFillVC)};
    for (int sub = 0; sub < 5; ++sub) {
        // A new fill each round, so no density or count carries over from the sub-type before.
        FillSpy fill;
        fill.subType = sub;
        // Sub-type 0 must report object type 21 and sub-type 4 must report 25.
        EXPECT_EQ(int(ShapeListObjects::ObjectType(fill, ShapeListObjects::EObjectType::SubType)), 21 + sub);
        // Asked for as the base class, so the cast accepts each of the five views and the exact
        // class is compared through typeid below.
        auto view = Make<BaseCanVC>(fill);
        ASSERT_TRUE(view) << sub;
        EXPECT_EQ(typeid(*view), *kinds[sub]) << sub;
        // A write that is accepted returns the object itself; a refused one returns null.
        EXPECT_EQ(ChangeCanObject(&fill, box, 0), &fill) << sub;
        // The same object under another sub-type is not this view's to write.
        fill.subType = (sub + 1) % 5;
        // 77 is set behind the view's back after it was filled. A write that went through by
        // mistake would put the view's own density over it.
        fill.singleDensity = 77;
        EXPECT_EQ(ChangeCanObject(&fill, box, 0), nullptr) << sub;
        EXPECT_EQ(fill.singleDensity, 77u);
        // Only the spiral's gradient is stored through the marking setter.
        fill.subType = sub;
        // The accepted write above may already have marked the fill, so the count restarts here.
        fill.marked = 0;
        ChangeCanObject(&fill, box, 0);
        EXPECT_EQ(fill.marked, sub == SSpecialityFill::Spiral ? 1 : 0) << sub;
    }
}

TEST_F(SpecialityViews, StippleRadialAndContourFields)
{
    FillSpy fill;
    fill.subType = SSpecialityFill::Stipple;
    // Both flags are stored the other way round from how the view shows them: curveLine false
    // reads as straight 1, and singleRun true reads as triple 0.
    fill.curveLine = false;
    fill.singleRun = true;
    // The object holds tenths, so 35 is shown as 3.5 and 24 as 2.4.
    fill.spacing = 35;
    fill.stitchLength = 24;
    auto stipple = Make<VudidUzovuziFillVC>(fill);
    ASSERT_TRUE(stipple);
    EXPECT_EQ(stipple->isStraightType(), 1);
    EXPECT_EQ(stipple->isTriple(), 0);
    EXPECT_FLOAT_EQ(stipple->spacing(), 3.5f);
    EXPECT_FLOAT_EQ(stipple->length(), 2.4f);
    stipple->setIsStraightType(0);
    stipple->setIsTriple(1);
    // 4.96 is 49.6 tenths and must be stored as 50; cutting off the fraction would give 49.
    stipple->setSpacing(4.96f);
    EXPECT_EQ(ChangeCanObject(&fill, box, 0), &fill);
    EXPECT_TRUE(fill.curveLine);
    EXPECT_FALSE(fill.singleRun);
    EXPECT_EQ(fill.spacing, 50u);
    // The length was not edited, so going to 2.4 and back must give 24 again.
    EXPECT_EQ(fill.stitchLength, 24u);

    fill.subType = SSpecialityFill::Contour;
    // The two values differ on purpose: a contour view reading the wrong member would show 7.0
    // instead of 2.5.
    fill.singleDensity = 25;
    fill.spacing = 70;
    fill.stitchType = 2;
    auto contour = Make<ContourFillVC>(fill);
    ASSERT_TRUE(contour);
    EXPECT_FLOAT_EQ(contour->spacing(), 2.5f);
    EXPECT_EQ(contour->stitchType(), 2);
    // 3.04 is 30.4 tenths, which rounds down to 30, the opposite direction from the stipple case.
    contour->setSpacing(3.04f);
    contour->setStitchType(0);
    EXPECT_EQ(ChangeCanObject(&fill, box, 0), &fill);
    EXPECT_EQ(fill.singleDensity, 30u);
    EXPECT_EQ(fill.spacing, 70u); // the object's own spacing is not the contour's
    EXPECT_EQ(fill.stitchType, 0u);
    ASSERT_TRUE(std::static_pointer_cast<AppKit::ViewController>(contour)->GetView());
    // The -1 makes a missing limit fail the comparison instead of reading an empty optional.
    EXPECT_EQ(contour->DictionaryLimit("MaxSpacing").value_or(-1), 20.0f);
    contour->SetViewIsDoneWith();

    fill.subType = SSpecialityFill::Radial;
    fill.singleDensity = 12;
    auto radial = Make<RadialFillVC>(fill);
    ASSERT_TRUE(radial);
    EXPECT_EQ(radial->density(), 12);
    // An emptied field arrives as nil for its key. The density was 12, so the 20 expected below is
    // a default and not the old value.
    radial->SetNilValueForKey("density");
    fill.subType = SSpecialityFill::ShapeFill;
    // This Make frees the radial view's box, but the shared pointer held here keeps the radial
    // view alive for the check at the end.
    auto shape = Make<ShapeFillVC>(fill);
    ASSERT_TRUE(shape);
    shape->SetNilValueForKey("density");
    // Both densities are read after the loop has run, so a default that is set a little later is
    // accepted too.
    harness.RunUntilIdle();
    EXPECT_EQ(radial->density(), 20);
    EXPECT_EQ(shape->density(), 20);
}

TEST_F(SpecialityViews, SpiralGradientRoundTrips)
{
    const auto red = QorSoftware::Qh4::MakeEmbThread(255, 0, 0, 40, QorSoftware::Qh4::MaterialType::Rayon, "", "", "");
    // Builds a two-marker spiral. A marker's density is a factor of the base density: 2.5 with
    // base 4 means 10.
    const auto spiral = [&](int32_t mode, int32_t base) {
        auto fill = std::make_unique<FillSpy>();
        fill->subType = SSpecialityFill::Spiral;
        fill->spiralDensity.mode = mode;
        fill->spiralDensity.baseDensity = base;
        fill->spiralDensity.markers.resize(2);
        fill->spiralDensity.markers[0] = {0, 0.5f, 1, red};
        fill->spiralDensity.markers[1] = {1, 0.5f, 2.5f, red};
        return fill;
    };
    // One round trip: the mode in the object, an optional edit in the view, and the mode expected
    // after writing.
    struct Case {
        int32_t mode;
        std::function<void(SpiralFillVC&)> edit;
        int32_t written;
    } cases[] = {
        {1, {}, 1},
        {0, {}, 0},
        {2, {}, 2},                                             // left alone: still multi-coloured
        {2, [](SpiralFillVC& v) { v.setDensityType(0); }, 0},   // a single density now
        {2, [](SpiralFillVC& v) { v.setConstantDensity(8); }, 1}, // another gradient
    };
    for (const auto& c : cases) {
        auto fill = spiral(c.mode, 4);
        auto view = Make<SpiralFillVC>(*fill);
        ASSERT_TRUE(view);
        // The view knows only single density and gradient, so modes 1 and 2 both show as type 1.
        // That is why an untouched mode 2 has to be remembered apart from the type.
        EXPECT_EQ(view->densityType(), c.mode == 0 ? 0 : 1);
        EXPECT_EQ(view->constantDensity(), 4);
        EXPECT_EQ(view->GradientSelectorMaxDensity(), 80);
        ASSERT_EQ(view->getDensityMarkerCount(), 2u);
        if (c.edit)
            c.edit(*view);
        EXPECT_EQ(ChangeCanObject(fill.get(), box, 0), fill.get());
        EXPECT_EQ(fill->spiralDensity.mode, c.written) << c.mode;
        ASSERT_EQ(fill->spiralDensity.markers.size(), 2u);
        EXPECT_EQ(fill->spiralDensity.markers[1].thread.colours.front().rgb, red.colours.front().rgb);
        const float base = float(fill->spiralDensity.baseDensity);
        // The product has to stay 10 when the base changes: with base 4 the stored factor is 2.5,
        // and after setConstantDensity(8) it must be 1.25.
        EXPECT_FLOAT_EQ(fill->spiralDensity.markers[1].density * base, 10.0f);
    }
    // An overall density of 0 is not divided by.
    auto fill = spiral(1, 4);
    auto view = Make<SpiralFillVC>(*fill);
    view->setConstantDensity(0);
    ChangeCanObject(fill.get(), box, 0);
    EXPECT_EQ(fill->spiralDensity.baseDensity, 1);
    // With the base raised to 1, the marker's density of 10 is stored as the factor 10.
    EXPECT_FLOAT_EQ(fill->spiralDensity.markers[1].density, 10.0f);
}

TEST_F(SpecialityViews, AShapeFillTakesItsShapeFromThePopoverAndItsMotifFromThePicker)
{
    FillSpy fill;
    fill.subType = SSpecialityFill::ShapeFill;
    // The object counts shapes from 0 while the bound key counts from 1, so shape 0 shows as 1.
    fill.shapeNumber = 0;
    fill.singleRun = true;
    fill.patternNumber = 575;
    fill.minimumGap = 15;
    auto view = Make<ShapeFillVC>(fill);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->isTriple(), 0);
    EXPECT_EQ(view->shapeIndexOneBased(), 1);
    EXPECT_FLOAT_EQ(view->minimumGap(), 1.5f);
    auto window = Show(view);
    auto popover = view->shapePopover();
    ASSERT_TRUE(popover);
    EXPECT_EQ(popover->selectedShape(), 0);
    // Kept so that the picture after the pick can be compared with it by identity.
    const auto first = view->shapeImage();
    ASSERT_TRUE(first);
    EXPECT_EQ(view->shapeButton.lock()->Image(), first);

    // Collects the notices in the order they arrive, which the check after the pick compares
    // exactly.
    std::vector<std::string> heard;
    auto one = Foundation::Observe(view, "shapeIndexOneBased", Foundation::kObserveNew,
                                   [&](const Foundation::ObservedChange&) { heard.push_back("oneBased"); });
    auto picture = Foundation::Observe(view, "shapeImage", Foundation::kObserveNew,
                                       [&](const Foundation::ObservedChange&) { heard.push_back("image"); });
    harness.Click(view->shapeButton.lock());
    ASSERT_TRUE(popover->popover && popover->popover->IsShown());
    // Opening the popover may have sent notices too; only those caused by the pick should be
    // compared.
    heard.clear();
    auto grid = popover->collectionView.lock();
    ASSERT_TRUE(grid);
    // Lays out the grid now, so that the item frame read next is up to date. The click then goes
    // to the middle of that item.
    grid->Tile();
    const auto frame = grid->FrameForItemAtIndex(2);
    harness.ClickAt(grid, {frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2});
    harness.RunUntilIdle();
    EXPECT_EQ(view->shapeIndex(), 2);
    EXPECT_EQ(view->shapeIndexOneBased(), 3);
    // One notice each, the number before the picture; a repeated notice would fail as well.
    EXPECT_EQ(heard, (std::vector<std::string>{"oneBased", "image"}));
    // The third shape is a single point: it has no picture.
    EXPECT_NE(view->shapeImage(), first);
    EXPECT_EQ(view->shapeImage(), popover->shapeImageWithIndex(2, 30, 30));
    popover->close();

    harness.Click(view->motifButton.lock());
    auto picker = view->picker();
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->userCanEditWidthHeight());
    // OK is pressed without picking another motif, so the pattern number must still be 575 after
    // the write.
    harness.Click(harness.ControlWithTitle(*picker->GetWindow(), "OK"));
    EXPECT_FALSE(view->picker());
    view->setIsTriple(1);
    view->setUseMotif(true);

    EXPECT_EQ(ChangeCanObject(&fill, box, 0), &fill);
    // Back to counting from 0: the third shape, shown as 3, is stored as 2.
    EXPECT_EQ(fill.shapeNumber, 2u);
    EXPECT_FALSE(fill.singleRun);
    EXPECT_TRUE(fill.useMotif);
    EXPECT_EQ(fill.patternNumber, 575u);
    EXPECT_EQ(fill.minimumGap, 15);
    // Counted since the fill was made, so neither the popover, the picker nor the write may mark
    // the object.
    EXPECT_EQ(fill.marked, 0);
    view->SetViewIsDoneWith();
}

} // namespace
