// The satin line and satin area views: filled from the object and written back
// unmarked, the width rounded half away from zero, the mitres with their controls
// disabled by the host, emptied densities back to 4 after the event, plain satin only
// once an edit has ended, and the pattern's picture.
#include "SkeinhubUI1/ObjectViews/LineViews/SatinViews.h"

#include "CanFileManager/DesignObjectsSatinType.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/FillSelector/QorFillNumberToImageTransformer.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/SatinFillViewController.h"
#include "SkeinhubUI1/ObjectViews/Registry/CanObjViews.h"

#include <gtest/gtest.h>

namespace {

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using ShapeListObjects::LineEndMiterType;
using ShapeListObjects::SSatinArea;
using ShapeListObjects::SSatinLine;

// Counts the calls that mark the object as changed and passes each call on to the real class. The
// count is mutable because SetDirty is const. Calls with false are not counted, so a write-back
// may clear the mark without failing a test.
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

// A field's delegate that may refuse to end the edit.
class Refuser : public Foundation::Object {
    QOR_OBJECT(Refuser, Foundation::Object)
public:
    static void Describe(Foundation::ClassBuilder<Refuser>& c)
    {
        // The flag is read at each call, so a test can first refuse and later allow the end of the
        // same edit.
        c.Method(kControlTextShouldEndEditing, [](Refuser& r, const Foundation::Value&) { return !r.refuse; });
    }
    bool refuse = true;
};

// Owns the one box that ties the current view to its object type. ChangeCanObject writes through
// this box, so it always concerns the view made last.
class SatinViews : public Headless::HeadlessTest {
protected:
    // Frees the box of an earlier view first, so a test may call this more than once. The result
    // is null when the object's view is not a V, which is why callers assert it.
    template <class V> std::shared_ptr<V> Make(const ShapeListObjects::MyObject& object, CanObjViewsFlags flags = {})
    {
        FreeCanObjViewsData(box);
        box = nullptr;
        return std::dynamic_pointer_cast<V>(MakeFromCanObject(&object, true, 260, nullptr, flags, &box));
    }
    // Gives the view a window of its own height and runs the loop until idle, so that controls and
    // bindings are settled before a test reads them. The caller keeps the returned window while it
    // works with the controls.
    std::shared_ptr<Window> Show(const std::shared_ptr<ViewController>& vc)
    {
        auto content = vc->GetView();
        auto window = Foundation::Make<Window>(Foundation::MakeRect(100, 100, 400, content->Frame().size.height));
        window->ContentView()->AddSubview(content);
        window->MakeKeyAndOrderFront();
        harness.RunUntilIdle();
        return window;
    }
    ~SatinViews() override { FreeCanObjViewsData(box); }
    CanObjViewsData* box = nullptr;
};

TEST_F(SatinViews, ASatinLineIsShownAndWrittenBackUnmarked)
{
    Spy<SSatinLine> line;
    // Widths are stored in tenths of the unit shown: 40 here is 4.0 in the view.
    line.width = 40;
    line.density = 6;
    line.underlay = true;
    line.mitreFrontType = LineEndMiterType::Kind2;
    line.mitreFrontAngle = 30;
    line.mitreBackType = LineEndMiterType::Kind3;
    line.mitreBackAngle = 60;
    auto view = Make<SatinLineVC>(line);
    ASSERT_TRUE(view);
    EXPECT_FLOAT_EQ(view->width(), 4.0f);
    EXPECT_EQ(view->density(), 6);
    EXPECT_TRUE(view->underlay());
    EXPECT_EQ(view->miteredStartType(), 2);
    EXPECT_EQ(view->miteredEndAngle(), 60u);
    EXPECT_FALSE(view->miteredEndsDisabled());

    // The width times ten is rounded, halves upwards: 4.25 gives 42.5 and so 43, 4.24 gives 42.4
    // and so 42, and 0.05 gives 0.5 and so 1, not 0.
    const struct {
        float width;
        uint32_t stored;
    } widths[] = {{4.0f, 40}, {4.25f, 43}, {4.24f, 42}, {0.05f, 1}};
    for (const auto& c : widths) {
        view->setWidth(c.width);
        line.marked = 0;
        // The return value is the object itself when the view's type matches it.
        ASSERT_EQ(ChangeCanObject(&line, box, 0), &line);
        EXPECT_EQ(line.width, c.stored) << c.width;
        EXPECT_EQ(line.marked, 0);
    }
    // The type codes and angles go back by their low bits.
    view->setMiteredStartType(0x102);
    // Bit 32 is lost and 15 remains. In the same way 0x102 above keeps its low byte 2, which is
    // Kind2.
    view->setMiteredEndAngle((uint64_t(1) << 32) + 15);
    view->setDensity(9);
    view->setUnderlay(false);
    ASSERT_EQ(ChangeCanObject(&line, box, 0), &line);
    EXPECT_EQ(line.mitreFrontType, LineEndMiterType::Kind2);
    EXPECT_EQ(line.mitreBackAngle, 15u);
    EXPECT_EQ(line.density, 9u);
    EXPECT_FALSE(line.underlay);
    EXPECT_EQ(line.marked, 0);
}

TEST_F(SatinViews, TheHostCanDisableTheMitresWhichAreStillWritten)
{
    SSatinLine line;
    CanObjViewsFlags flags;
    flags += ECanObjViewsFlags::MiteredEndsDisabled;
    auto view = Make<SatinLineVC>(line, flags);
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->miteredEndsDisabled());
    auto window = Show(view);
    // The controls are held by weak pointers, so each is locked for use, after Show has loaded the
    // view.
    EXPECT_FALSE(view->miteredStartTypePU.lock()->IsEnabled());
    EXPECT_FALSE(view->miteredEndAngleTF.lock()->IsEnabled());
    EXPECT_TRUE(view->widthTF.lock()->IsEnabled());
    // The flag disables the controls, not the properties: a type set in code still reaches the
    // object.
    view->setMiteredEndType(1);
    ASSERT_EQ(ChangeCanObject(&line, box, 0), &line);
    EXPECT_EQ(line.mitreBackType, LineEndMiterType::Kind1);

    view->setDensity(9);
    // An emptied number field arrives as nil for its key. The 9 stays until the loop has run, and
    // only then does the density become 4.
    view->SetNilValueForKey("density");
    EXPECT_EQ(view->density(), 9); // not at once: after the event
    harness.RunUntilIdle();
    EXPECT_EQ(view->density(), 4);
    SetViewIsDoneWith(view);
}

TEST_F(SatinViews, ASatinAreaIsShownAndWrittenBackUnmarked)
{
    Spy<SSatinArea> area;
    area.patternNumber = 5;
    area.density = 7;
    area.compensation = 3;
    area.zigZagUnderlay = false;
    area.edgeWalkUnderlay = true;
    area.stitchLength = 33;
    auto view = Make<SatinAreaVC>(area);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->selectedPattern(), 5);
    EXPECT_EQ(view->density(), 7);
    EXPECT_EQ(view->compensation(), 3);
    EXPECT_FALSE(view->isZigzag());
    EXPECT_TRUE(view->isEdgeWalk());
    EXPECT_TRUE(view->isMultiColourGradient());

    view->setSelectedPattern(0);
    view->setDensity(2);
    view->setCompensation(-1);
    view->setIsZigzag(true);
    view->setIsEdgeWalk(false);
    ASSERT_EQ(ChangeCanObject(&area, box, 0), &area);
    EXPECT_EQ(area.patternNumber, 0u);
    EXPECT_EQ(area.density, 2u);
    // Read through a signed cast, so a field that holds -1 as 0xFFFFFFFF compares equal too.
    EXPECT_EQ(int32_t(area.compensation), -1);
    EXPECT_TRUE(area.zigZagUnderlay);
    EXPECT_FALSE(area.edgeWalkUnderlay);
    // No setter here touches the stitch length, so the write-back has to leave the object's own 33
    // in place.
    EXPECT_EQ(area.stitchLength, 33u);
    EXPECT_EQ(area.marked, 0);

    // A satin area's view never writes into a satin line, nor the other way round.
    SSatinLine line;
    // The box still belongs to the area's view; the mismatch is reported by null instead of the
    // object.
    EXPECT_EQ(ChangeCanObject(&line, box, 0), nullptr);

    // A view made without an object starts from its own defaults, pattern 3 and density 4.
    auto fresh = std::make_shared<SatinAreaVC>();
    EXPECT_EQ(fresh->selectedPattern(), 3);
    EXPECT_EQ(fresh->density(), 4);
}

TEST_F(SatinViews, EmptiedFieldsPlainSatinAndThePicture)
{
    SSatinArea area;
    area.patternNumber = 0;
    auto view = Make<SatinAreaVC>(area);
    ASSERT_TRUE(view);
    auto window = Show(view);
    auto picture = view->patternView.lock();
    ASSERT_TRUE(picture && picture->Image());
    // Pattern 0 has no fill picture to look up, so the view shows the drawn satin one; the widths
    // are compared, not the images themselves.
    EXPECT_EQ(picture->Image()->Size().width, SatinFillViewController::createSatinPattern0()->Size().width);
    view->setSelectedPattern(6);
    // For a numbered fill the very same image is expected, so the transformer must return one
    // shared picture for 6.
    EXPECT_EQ(picture->Image(), QorFillNumberToImageTransformer::transformedValue(Foundation::Value(int64_t(6))));

    view->setDensity(9);
    view->setCompensation(5);
    view->setConstantDensity(8);
    // After the loop has run, density is 4 and compensation 0, while constantDensity still reads
    // the 8 set above.
    for (const char* key : {"density", "compensation", "constantDensity"})
        view->SetNilValueForKey(key);
    harness.RunUntilIdle();
    EXPECT_EQ(view->density(), 4);
    EXPECT_EQ(view->compensation(), 0);
    EXPECT_EQ(view->constantDensity(), 8);

    // A field that refuses to end its edit keeps the pattern.
    auto field = view->compensationTF.lock();
    auto refuser = Foundation::Make<Refuser>();
    field->SetDelegate(refuser);
    // The field must be first responder with text typed into it, or there would be no open edit
    // for the delegate to refuse.
    ASSERT_TRUE(window->MakeFirstResponder(field));
    harness.Type("7");
    // The click first asks the window to end the edit. While that is refused the pattern stays 6;
    // once it is allowed, the same click sets 0.
    view->clickSatin0(nullptr);
    EXPECT_EQ(view->selectedPattern(), 6);
    refuser->refuse = false;
    view->clickSatin0(nullptr);
    EXPECT_EQ(view->selectedPattern(), 0);

    // Validation accepts the entry but may replace it: the number 99999, which names no fill,
    // comes back as 0 in the same value.
    Foundation::Value typed(int64_t(99999));
    EXPECT_TRUE(view->validateValueForKey(typed, "selectedPattern", nullptr));
    EXPECT_EQ(typed.AsInteger(), 0);
    SetViewIsDoneWith(view);
}

} // namespace
