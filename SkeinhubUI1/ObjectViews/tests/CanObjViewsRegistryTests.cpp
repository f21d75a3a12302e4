// The registry and the programs' entry points: which objects get which view (by their
// effective type), the names of object types, the object menu of a shape list, and the
// boxes a caller holds, including boxes and arguments that are not what they should be.
#include "SkeinhubUI1/ObjectViews/Registry/CanObjViews.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/DesignObjectsSatinLike.h"
#include "CanFileManager/DesignObjectsSpecialty.h"
#include "CanFileManager/DesignObjects_AppliqueDrawing.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/ShapeList.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Menu.h"
#include "SkeinhubUI1/Core/LayoutLimits.h"
#include "SkeinhubUI1/ObjectViews/FillViews/PatternFillVC.h"
#include "SkeinhubUI1/ObjectViews/LineViews/LineStitchViews.h"
#include "SkeinhubUI1/ObjectViews/Registry/CanObjViewsRegistry.h"
#include "SkeinhubUI1/ObjectViews/Base/ObjectViewLayouts.h"
#include "SkeinhubUI1/ObjectViews/OtherViews/SimpleStitchViews.h"
#include "SkeinhubUI1/Pickers/AppliqueProperties/AppliquePropertiesWC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <typeinfo>

namespace {

using namespace ShapeListObjects;
using QorPlatform::AppKit::ViewController;

// Checks the functions that turn stitch objects into view controllers and write a view's values
// back, with an opaque box that the caller holds and frees. ViewFor makes a view, compares it with
// the one its box holds and frees the box, so tests that need just the view leave no box behind.
// The box test keeps its boxes instead, writes through them with ChangeCanObject and frees them by
// hand, with the live count as its measure. The remaining tests cover the type map, flags, names
// and the object menu, which Titles flattens into strings.
class CanObjViewsRegistry : public QorPlatform::AppKit::Headless::HeadlessTest {
protected:
    // The view made for the object, its box freed again.
    std::shared_ptr<ViewController> ViewFor(const MyObject* object, const CanObjViewsFlags& flags = {})
    {
        // Starts as null so that the check after the call proves the box was filled in, even when
        // no view comes back.
        CanObjViewsData* box = nullptr;
        auto view = MakeFromCanObject(object, true, 260, nullptr, flags, &box);
        EXPECT_NE(box, nullptr);
        // Holds for objects without a view too: both sides are then null.
        EXPECT_EQ(ViewControllerOfCanObjViewsData(box), view);
        // The returned shared pointer keeps the view alive after its box is gone.
        FreeCanObjViewsData(box);
        return view;
    }
    // Joins title and tag, as in "Pattern Fill#1", so that one vector comparison covers the texts,
    // the tags and the order.
    std::vector<std::string> Titles(const QorPlatform::AppKit::Menu& menu)
    {
        std::vector<std::string> titles;
        for (const auto& item : menu.Items())
            titles.push_back(item->Title() + "#" + std::to_string(item->Tag()));
        return titles;
    }
};

TEST_F(CanObjViewsRegistry, TheRegisteredTypesHaveViewsAndEveryLayoutHasTheLimitsItsViewReads)
{
    const auto* map = QorSoftware::CanObjViews::MapSingleton::getInstance();
    EXPECT_EQ(map, QorSoftware::CanObjViews::MapSingleton::getInstance());
    const std::vector<int> types = map->RegisteredTypes();
    const std::vector<int> expected = {1, 2, 3, 4, 5, 6, 19, 38, 39,
                                       // speciality, echo and multi-wave fill views
                                       21, 22, 23, 24, 25, 40, 41,
                                       // object property views III
                                       13, 16, 18, 29, 31, 32, 33, 35, 42};
    // The expected numbers are all different, so equal sizes together with the search for each one
    // prove that both lists hold the same types, in whatever order the map gives them.
    EXPECT_EQ(types.size(), expected.size());
    for (int type : expected)
        EXPECT_NE(std::find(types.begin(), types.end(), type), types.end()) << type;
    EXPECT_EQ(map->LayoutNameOfType(39), "DoubleStitchZZRView");
    EXPECT_EQ(map->LayoutNameOfType(6), "MotifLineView");

    // Both registrations have to come before the layout count and the missing-key check, which
    // look at what has been registered.
    QorSoftware::CanObjViews::RegisterObjectViewLayouts();
    RegisterAppliquePropertiesLayouts();
    EXPECT_EQ(QorSoftware::CanObjViews::ObjectViewLayoutNames().size(), 25u);
    // Has to run before the incomplete layout is added below, since that one makes the list
    // non-empty. The call to front() is evaluated only when the check fails, which is when there
    // is an entry to print.
    EXPECT_TRUE(QorUIFrameworkMissingLimitKeys().empty()) << QorUIFrameworkMissingLimitKeys().front();
    // The check itself: a layout that lacks a key its reader asks for is reported.
    AddQorUIFrameworkLayoutLimits("RegistryTestsLayout", {{"MinStitchLength", 1}}, {"MinStitchLength", "MaxStitchLength"});
    // Comparing the whole list also shows that MinStitchLength, which the layout does supply, is
    // not reported.
    EXPECT_EQ(QorUIFrameworkMissingLimitKeys(), (std::vector<std::string>{"RegistryTestsLayout: MaxStitchLength"}));
}

TEST_F(CanObjViewsRegistry, ViewsGoByTheEffectiveType)
{
    SNormalStitch single;
    SJumpStitch jump;
    SAlignment alignment;
    SRunningStitch running;
    SDoubleStitch doubled;
    STripleStitch triple;
    SDoubleStitchZZR zigzag;
    // Pairs each object with the exact class its view must have.
    const std::pair<const MyObject*, const std::type_info*> cases[] = {
        {&single, &typeid(SingleStitchVC)},    {&jump, &typeid(JumpStitchVC)},       {&alignment, &typeid(AlignmentStitchVC)},
        {&running, &typeid(RunningStitchVC)}, {&doubled, &typeid(DoubleStitchVC)}, {&triple, &typeid(TripleStitchVC)},
        {&zigzag, &typeid(DoubleStitchZZRVC)},
    };
    for (const auto& [object, type] : cases) {
        auto view = ViewFor(object);
        ASSERT_NE(view, nullptr) << type->name();
        // Compares exact types because a cast would be too lenient: a TripleStitchVC also passes
        // as a DoubleStitchVC.
        EXPECT_EQ(typeid(*view), *type);
        EXPECT_FALSE(view->IsViewLoaded()); // the layout loads when the caller asks
    }

    // A satin-like wrapper counts as what it wraps, filled from the wrapped line.
    auto wrappedLine = std::make_unique<SRunningStitch>();
    // Objects store tenths of a millimetre and views show millimetres, so 35 must appear as 3.5.
    // It is set before the line is moved into the wrapper, after which this pointer is empty.
    wrappedLine->stitchLength = 35;
    SContinuousSatinLike wrapper(std::move(wrappedLine));
    auto wrapped = std::dynamic_pointer_cast<RunningStitchVC>(ViewFor(&wrapper));
    ASSERT_NE(wrapped, nullptr);
    EXPECT_FLOAT_EQ(wrapped->StitchLength(), 3.5f);

    // An area counts as its fill part, else its line part, else nothing.
    auto line = std::make_unique<SDoubleStitch>();
    line->stitchLength = 42;
    // The two flags switch the fill part and the line part on. With the fill off, the line decides
    // the view, and its 42 tenths show as 4.2.
    SArea lineArea(std::make_unique<SFillStitch>(), false, std::move(line), true);
    auto fromLine = std::dynamic_pointer_cast<DoubleStitchVC>(ViewFor(&lineArea));
    ASSERT_NE(fromLine, nullptr);
    EXPECT_FLOAT_EQ(fromLine->StitchLength(), 4.2f);
    // With both parts on, the fill wins and the running stitch has no say in the view.
    SArea fillArea(std::make_unique<SFillStitch>(), true, std::make_unique<SRunningStitch>(), true);
    EXPECT_EQ(ObjectType(fillArea, EObjectType::SubType), ObjectTypes::FillStitch);
    EXPECT_NE(std::dynamic_pointer_cast<PatternFillVC>(ViewFor(&fillArea)), nullptr);
    SArea emptyArea(std::make_unique<SFillStitch>(), false, std::make_unique<SRunningStitch>(), false);
    EXPECT_EQ(ViewFor(&emptyArea), nullptr);

    // A speciality fill counts by its kind.
    SSpecialityFill spiral;
    spiral.subType = SSpecialityFill::Spiral;
    EXPECT_EQ(ObjectType(spiral, EObjectType::SubType), ObjectTypes::SpecialityFill2);
    // The last argument chooses between the name of the kind and the general name shared by
    // speciality fills.
    EXPECT_EQ(NameOfCanObject(&spiral, true, true), std::optional<std::string>("Spiral Fill"));
    EXPECT_EQ(NameOfCanObject(&spiral, true, false), std::optional<std::string>("Speciality Fill"));

    // No views for stops, colour changes, ties and appliqué pieces, nor for nothing.
    SStopStitch stop;
    SColourStitch colour;
    STieStitch tie;
    SAppliqueDrawing piece;
    // The list type is spelled out because pointers to different classes and nullptr have no
    // common type to deduce. ViewFor also checks on each round that a box was made although there
    // is no view.
    for (const MyObject* object : std::initializer_list<const MyObject*>{&stop, &colour, &tie, &piece, nullptr})
        EXPECT_EQ(ViewFor(object), nullptr);
}

TEST_F(CanObjViewsRegistry, TheBoxIsAlwaysMadeAndOnlyALiveBoxOfTheRightTypeIsWritten)
{
    // Later counts are compared with this starting value, so the test does not depend on no other
    // box being alive.
    const size_t before = LiveCanObjViewsDataCount();
    CanObjViewsData* nullBox = nullptr;
    EXPECT_EQ(MakeFromCanObject(nullptr, true, 260, nullptr, {}, &nullBox), nullptr);
    ASSERT_NE(nullBox, nullptr);
    EXPECT_EQ(ViewControllerOfCanObjViewsData(nullBox), nullptr);

    SDoubleStitch doubled;
    CanObjViewsData* box = nullptr;
    auto view = std::dynamic_pointer_cast<DoubleStitchVC>(MakeFromCanObject(&doubled, true, 260, nullptr, {}, &box));
    ASSERT_NE(view, nullptr);
    // Two more than at the start: the box without a view counts as live as well.
    EXPECT_EQ(LiveCanObjViewsDataCount(), before + 2);
    // Will be stored as 30 tenths, unlike the 20 that the objects below hold, so a write that
    // should have been refused would show in their lengths.
    view->SetStitchLength(3.0f);

    // A triple stitch is not written by a double stitch's view, nor the other way round.
    STripleStitch triple;
    // A refused write returns null and leaves the object as it was.
    EXPECT_EQ(ChangeCanObject(&triple, box, 0), nullptr);
    EXPECT_EQ(triple.stitchLength, 20u);
    SDoubleStitchZZR zigzag; // a double stitch by class, a type of its own
    EXPECT_EQ(ChangeCanObject(&zigzag, box, 0), nullptr);
    EXPECT_EQ(zigzag.stitchLength, 20u);
    // Skips other than 0, a null object, a box without a view, a foreign box.
    for (int skip : {1, 2, -1})
        EXPECT_EQ(ChangeCanObject(&doubled, box, skip), nullptr) << skip;
    EXPECT_EQ(ChangeCanObject(nullptr, box, 0), nullptr);
    EXPECT_EQ(ChangeCanObject(&doubled, nullBox, 0), nullptr);
    int notABox = 0;
    // A pointer that MakeFromCanObject never handed out. It has to be turned down both for writing
    // and for freeing.
    auto* foreign = reinterpret_cast<CanObjViewsData*>(&notABox);
    EXPECT_EQ(ChangeCanObject(&doubled, foreign, 0), nullptr);
    FreeCanObjViewsData(foreign); // left alone
    // None of the refused calls above may have stored the view's 30 tenths.
    EXPECT_EQ(doubled.stitchLength, 20u);

    // An accepted write returns the same object that was passed in.
    EXPECT_EQ(ChangeCanObject(&doubled, box, 0), &doubled);
    EXPECT_EQ(doubled.stitchLength, 30u);
    // Nor is a double stitch written by a triple stitch's view, a subclass of its view.
    CanObjViewsData* tripleBox = nullptr;
    auto tripleView = MakeFromCanObject(&triple, true, 260, nullptr, {}, &tripleBox);
    // The triple stitch's view passes this cast, so the class of the view alone cannot decide
    // whether a write is allowed. The next two checks show that the object's type has to match.
    ASSERT_NE(std::dynamic_pointer_cast<DoubleStitchVC>(tripleView), nullptr);
    EXPECT_EQ(ChangeCanObject(&doubled, tripleBox, 0), nullptr);
    EXPECT_EQ(ChangeCanObject(&triple, tripleBox, 0), &triple);
    // Done with before its fields were ever bound: nothing to remove.
    SetViewIsDoneWith(tripleView);
    EXPECT_FALSE(std::dynamic_pointer_cast<BaseCanVC>(tripleView)->HasUnbinder());
    FreeCanObjViewsData(tripleBox);

    // A freed box is not used again.
    FreeCanObjViewsData(box);
    // Put back to 20 so that a write through the freed box, which held 30 tenths, would be
    // noticed.
    doubled.stitchLength = 20;
    EXPECT_EQ(ChangeCanObject(&doubled, box, 0), nullptr);
    EXPECT_EQ(doubled.stitchLength, 20u);
    // Freeing the same box a second time, or freeing null, must do nothing. The final count would
    // be off if the box were subtracted twice.
    FreeCanObjViewsData(box);
    FreeCanObjViewsData(nullptr);
    FreeCanObjViewsData(nullBox);
    EXPECT_EQ(LiveCanObjViewsDataCount(), before);
}

TEST_F(CanObjViewsRegistry, FlagsAreASetAndTheRunningStitchViewReadsCutworkDisabled)
{
    CanObjViewsFlags flags(ECanObjViewsFlags::CutworkDisabled);
    // Adding a flag that is already there changes nothing, so three flags given in all leave a set
    // of two.
    flags += ECanObjViewsFlags::CutworkDisabled;
    flags += ECanObjViewsFlags::MiteredEndsDisabled;
    EXPECT_EQ(flags.flags.size(), 2u);
    EXPECT_TRUE(flags.Contains(ECanObjViewsFlags::MiteredEndsDisabled));
    EXPECT_FALSE(flags.Contains(ECanObjViewsFlags::ShowConvertToSatinArea));

    SRunningStitch cutwork;
    cutwork.isCutworkNeedle = true;
    cutwork.stitchLength = 15;
    auto view = std::dynamic_pointer_cast<RunningStitchVC>(ViewFor(&cutwork, flags));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->CutworkDisabled());
    EXPECT_FLOAT_EQ(view->StitchLengthForCutwork(), 1.5f); // still filled from the object
    // The same object without the flag gives a view with cutwork enabled, so the setting comes
    // from the flags and not from the stitch.
    EXPECT_FALSE(std::dynamic_pointer_cast<RunningStitchVC>(ViewFor(&cutwork))->CutworkDisabled());
}

TEST_F(CanObjViewsRegistry, TypeNamesAndFilmStripNames)
{
    // The escapes \xC3\xA9 are the UTF-8 bytes of "é". A hex escape runs on over any hex digits
    // after it; here the space ends it.
    const std::pair<uint32_t, const char*> named[] = {
        {1, "Stitch"},        {9, "Color Change"},   {20, "Speciality Fill"},         {21, "VudidUzovuzi Fill"},
        {30, "Area"},         {39, "Double Zigzag"}, {42, "Curved Crosshatch Fill"},  {43, "Appliqu\xC3\xA9 Piece"},
    };
    for (const auto& [type, name] : named)
        EXPECT_EQ(NameOfCanObjectByType(type, true), std::optional<std::string>(name)) << type;
    // Type 7 has no name. With true the caller gets nothing, with false a fallback text containing
    // the number.
    EXPECT_EQ(NameOfCanObjectByType(7, true), std::nullopt);
    EXPECT_EQ(NameOfCanObjectByType(7, false), std::optional<std::string>("Can Object Type - 7"));
    // The number is printed as unsigned; as a signed int it would read -1.
    EXPECT_EQ(NameOfCanObjectByType(0xFFFFFFFFu, false), std::optional<std::string>("Can Object Type - 4294967295"));

    EXPECT_EQ(NameOfCanObjectForFilmstrip(nullptr), "nullptr");
    SArea area(std::make_unique<SFillStitch>(), true, std::make_unique<SRunningStitch>(), true);
    const std::string plain = NameOfCanObjectForFilmstrip(&area);
    // The area goes by its fill part here too, not by the name "Area".
    EXPECT_EQ(plain, MyObject::GetFilmstripName(ObjectTypes::FillStitch, true));
    area.appliqueMethod = SArea::PlaceOnLine;
    EXPECT_EQ(NameOfCanObjectForFilmstrip(&area), plain + " Appliqu\xC3\xA9");
    SRunningStitch line;
    EXPECT_EQ(NameOfCanObjectForFilmstrip(&line), MyObject::GetFilmstripName(ObjectTypes::RunningStitch, true));
}

TEST_F(CanObjViewsRegistry, TheObjectMenuNumbersTypesThatRecur)
{
    CShapeList empty;
    // The heading is present even for an empty list. Its tag of -1 cannot be mistaken for a list
    // index, since those start at 0.
    EXPECT_EQ(Titles(*MenuOfCanObjects(empty)), (std::vector<std::string>{"Stitch Type...#-1"}));

    CShapeList list;
    list.push_back(std::shared_ptr<MyObject>(std::make_unique<SRunningStitch>()));
    list.push_back(std::shared_ptr<MyObject>(std::make_unique<SFillStitch>()));
    list.push_back(std::shared_ptr<MyObject>(std::make_unique<SRunningStitch>()));
    // A type that occurs twice is numbered from its first entry on, so the whole list must be
    // known before the first title is final. The single fill gets no number. Tags are positions in
    // the list: 0, 1 and 2.
    EXPECT_EQ(Titles(*MenuOfCanObjects(list)), (std::vector<std::string>{"Stitch Type...#-1", "Running Stitch 1#0",
                                                                         "Pattern Fill#1", "Running Stitch 2#2"}));
    CShapeList pieces;
    for (int i = 0; i < 3; ++i)
        pieces.push_back(std::shared_ptr<MyObject>(std::make_unique<SAppliqueDrawing>()));
    EXPECT_EQ(Titles(*MenuOfCanObjects(pieces)),
              (std::vector<std::string>{"Stitch Type...#-1", "Appliqu\xC3\xA9 Fabric 1#0", "Appliqu\xC3\xA9 Fabric 2#1",
                                        "Appliqu\xC3\xA9 Fabric 3#2"}));
}

TEST_F(CanObjViewsRegistry, AMenuOverManyObjectsAndEmptyEntries)
{
    CShapeList list;
    // At this size, counting the earlier entries afresh for each item would take about five
    // billion steps.
    constexpr int kObjects = 100000;
    for (int i = 0; i < kObjects; ++i)
        list.push_back(std::shared_ptr<MyObject>(std::make_unique<SJumpStitch>()));
    // An entry without an object counts as type 0, which has no name.
    list.push_back(std::make_shared<MyObjectWrapper>());
    auto menu = MenuOfCanObjects(list);
    // The heading, 100000 jump stitches and the empty entry make 100002 items. The assert stops
    // the test before the indexing below could run past the end.
    ASSERT_EQ(menu->Items().size(), size_t(kObjects) + 2);
    // The heading moves each object one place down, so the last jump stitch, at list index 99999,
    // is item 100000.
    EXPECT_EQ(menu->Items()[kObjects]->Title(), "Jump Stitch 100000");
    EXPECT_EQ(menu->Items()[kObjects + 1]->Title(), "Can Object Type - 0");
    // The tag is the index in the list, one less than the index in the menu.
    EXPECT_EQ(menu->Items()[kObjects + 1]->Tag(), kObjects);
}

} // namespace
