// The object settings sheets: the pane base's map and views, and the area sheet's tabs,
// type changes, refit, appliqué conversions and ending.
#include "Apps/Create/Doc/CanSettings.h"
#include "Apps/Create/OtherUI/EditAreaSettings.h"
#include "Apps/Create/OtherUI/EditContinuousColumnSettings.h"
#include "Apps/Create/OtherUI/ModifyBlock.h"
#include "CanFileManager/DesignObjects.h"
#include "CanFileManager/DesignObjectsEchoMotif.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/LineObjects.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/ObjectViews/LineViews/SatinColumnViews.h"
#include "SkeinhubUI1/ObjectViews/LineViews/SatinViews.h"
#include "CanFileManager/DesignObjects1.h"
#include "SkeinhubUI1/ObjectViews/OtherViews/AppliqueAreaOptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware;
using namespace ShapeListObjects;
using Foundation::Value;

namespace SettingsSheetsTest {

// Runs the object settings sheets without a screen. A pane holds a map from numeric object type to
// settings object and makes view controllers from it; edits stay in the controllers until they are
// written back, which OK does and Cancel does not. The sheet fixtures below open a pane on a
// parent window and store the code it ends with, -1 meaning it has not ended. Tests then work the
// pop-ups, tabs, fields and buttons, and compare the map, the views and the window frames.
class SettingsPane : public Headless::HeadlessTest {};

// Adds nothing to the panel base, so the tests that use it see the base class's own behaviour.
class TestPane : public SettingsPanelBase {
    QOR_OBJECT(TestPane, SettingsPanelBase)
public:
    static void Describe(Foundation::ClassBuilder<TestPane>&) {}
    TestPane() : SettingsPanelBase("") {}
};

// A text field that keeps its editor, as one holding a value it refuses.
class StubbornField : public TextField {
    QOR_OBJECT(StubbornField, TextField)
public:
    static void Describe(Foundation::ClassBuilder<StubbornField>&) {}
    using TextField::TextField;
    // Refusing to resign makes MakeFirstResponder fail, which is how a pane learns that an edit
    // cannot be committed. Tests clear refuse to let the field go.
    bool ResignFirstResponder() override { return !refuse; }
    bool AcceptsFirstResponder() const override { return true; }
    bool refuse = true;
};

// Sets the density and leaves the rest at the defaults; the density is the mark by which tests
// follow an object through copies and views.
std::shared_ptr<SSatinLine> SatinLine(uint32_t density)
{
    auto line = std::make_shared<SSatinLine>();
    line->density = density;
    return line;
}

} // namespace SettingsSheetsTest

using namespace SettingsSheetsTest;

TEST_F(SettingsPane, MissingTypesGiveNothingAndLeaveAnEmptyEntry)
{
    auto pane = Foundation::Make<TestPane>();
    EXPECT_TRUE(pane->isMetric());
    EXPECT_EQ(pane->realsize(), 260);
    // An optional with three states: empty until a view sets it, then false or true.
    EXPECT_FALSE(pane->showConvertToSatinArea().has_value());
    EXPECT_EQ(pane->viewForObjectName(16), nullptr);
    // The lookup left an entry without an object, so contains() being true does not mean that
    // find() gives something.
    EXPECT_TRUE(pane->getSettingsMap().contains(16));
    EXPECT_EQ(pane->getSettingsMap().find(16), nullptr);
    EXPECT_EQ(pane->viewRecord(16), nullptr);
    // Asking for a view of a missing type sets no option either.
    EXPECT_FALSE(pane->showConvertToSatinArea().has_value());
}

TEST_F(SettingsPane, TheConversionIsOfferedOnlyOnceAsked)
{
    auto pane = Foundation::Make<TestPane>();
    pane->getSettingsMapM().access(29) = std::make_shared<SContinuousSatin>();
    auto first = std::dynamic_pointer_cast<SatinColumnVC>(pane->viewControllerForObjectName(29));
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->convertToSatinAreaIsHidden());
    // Making the column view filled in the option with false, where it was empty for a missing
    // type.
    ASSERT_TRUE(pane->showConvertToSatinArea().has_value());
    EXPECT_FALSE(*pane->showConvertToSatinArea());
    // Takes effect in the next controller made; each request builds a new one, so the first keeps
    // its hidden button.
    pane->setShowConvertToSatinArea(true);
    auto second = std::dynamic_pointer_cast<SatinColumnVC>(pane->viewControllerForObjectName(29));
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->convertToSatinAreaIsHidden());
    EXPECT_NE(first, second);
}

TEST_F(SettingsPane, EveryViewMadeIsWrittenBackFromItsLastController)
{
    // Taken as a baseline because the count is not the pane's own; the checks below compare
    // against it.
    const std::size_t live = LiveCanObjViewsDataCount();
    {
        // The inner scope releases the pane before the final count.
        auto pane = Foundation::Make<TestPane>();
        auto& map = pane->getSettingsMapM();
        map.access(16) = SatinLine(40);
        map.access(3) = std::make_shared<SRunningStitch>();
        // A → B → A: the second view of A starts from the stored object, not the first view's edits.
        auto a = pane->viewControllerForObjectName(16);
        // Changes the view's copy alone. The stored object keeps 40, and this 70 is lost once a
        // newer controller takes over the type.
        a->SetValueForKey(Value(int64_t(70)), "density");
        ASSERT_TRUE(pane->viewControllerForObjectName(3));
        auto again = pane->viewControllerForObjectName(16);
        EXPECT_EQ(again->ValueForKey("density").AsInteger(), 40);
        again->SetValueForKey(Value(int64_t(55)), "density");
        // Asked 1,000 times, one controller and one box kept for the type.
        for (int i = 0; i < 1000; ++i)
            pane->viewControllerForObjectName(3);
        // One for type 16 and one for type 3, however often they were asked for: a new controller
        // replaces the data of the old one.
        EXPECT_EQ(LiveCanObjViewsDataCount(), live + 2);
        // Writes back from the latest controller of each type, so type 16 gets 55 and not the 70
        // typed into the first view.
        pane->setObjectsFromViews();
        EXPECT_EQ(std::static_pointer_cast<SSatinLine>(map.find(16))->density, 55u);
    }
    // The pane's release frees the view data.
    EXPECT_EQ(LiveCanObjViewsDataCount(), live);
}

TEST_F(SettingsPane, StoringDefaultsClonesWhatTheDefaultsHoldAndKeepsTheRest)
{
    auto defaults = Create::MakeDefaultShCanSettings();
    defaults->SetObject(SatinLine(33), ObjectTypes::SatinLine);
    DezudizovSettingsPanel::ObjType2ShMyObj map;
    const auto kept = SatinLine(12);
    // The key and the object's own type need not match here; what matters is that the very same
    // pointer is still there afterwards.
    map.access(3) = kept;
    // Type 16 is in the defaults. For 3 and 99 the defaults give nothing, so the first keeps its
    // object and the second gets no entry.
    const int32_t types[] = {16, 3, 99};
    SettingsPanelBase::storeSettingsFromPanel(nullptr, map, types, 3, defaults);
    ASSERT_TRUE(map.find(16));
    // A shared pointer here would let edits in a sheet change the defaults themselves.
    EXPECT_NE(map.find(16), defaults->GetObject(ObjectTypes::SatinLine)); // a copy
    EXPECT_EQ(std::static_pointer_cast<SSatinLine>(map.find(16))->density, 33u);
    EXPECT_EQ(map.find(3), kept);
    EXPECT_FALSE(map.contains(99));
    // A hundred types at once.
    std::vector<int32_t> many;
    for (int32_t t = 0; t < 100; ++t)
        many.push_back(t);
    SettingsPanelBase::storeSettingsFromPanel(nullptr, map, many.data(), many.size(), defaults);
    EXPECT_EQ(map.find(3), kept);
}

TEST_F(SettingsPane, TheWindowGrowsByTheViewOverItsPlaceholder)
{
    auto window = Foundation::Make<Window>(Foundation::MakeRect(100, 100, 400, 300));
    auto placeholder = Foundation::Make<View>(Foundation::MakeRect(20, 50, 200, 100));
    window->ContentView()->AddSubview(placeholder);
    auto view = Foundation::Make<View>(Foundation::MakeRect(0, 0, 250, 180));
    // The view is 250 by 180 and the placeholder 200 by 100, so the window grows by 50 and 80,
    // from 400 by 300 to 450 by 380.
    DezudizovSettingsPanel::ResizeWindowForView(window, placeholder, view);
    EXPECT_EQ(window->Frame(), Foundation::MakeRect(100, 100, 450, 380));
    EXPECT_EQ(view->Superview(), window->ContentView());
    EXPECT_EQ(view->Frame().origin.x, 20);
    // The placeholder's top is 50 + 100 = 150, and the view's top is placed there with its left
    // edge at the placeholder's 20.
    EXPECT_EQ(view->Frame().origin.y + 180, 150); // tops aligned
    // With no placeholder and no view there is nothing to measure, and the frame stays.
    DezudizovSettingsPanel::ResizeWindowForView(window, nullptr, nullptr);
    EXPECT_EQ(window->Frame(), Foundation::MakeRect(100, 100, 450, 380));
}

// ---- the area sheet -------------------------------------------------------------

namespace SettingsSheetsTest {

class AreaSheet : public Headless::HeadlessTest {
protected:
    // The map as the Fill Area Options command fills it: the program's defaults cloned.
    std::shared_ptr<EditAreaSettings> Open(int32_t fill, int32_t line, bool fillOff = false, bool lineOff = false,
                                           bool aplqOff = false)
    {
        auto pane = Foundation::Make<EditAreaSettings>();
        // The flags and tags are set before GetWindow is first called, so the tabs come up in the
        // wanted state.
        pane->fillTabIsDisabled = fillOff;
        pane->lineTabIsDisabled = lineOff;
        pane->appliqueTabIsDisabled = aplqOff;
        pane->setFillTag(fill);
        pane->setLineTag(line);
        auto defaults = Create::MakeDefaultShCanSettings();
        Create::SetupSomeDefaults(defaults);
        // 30 is the key of the area itself. With it go all fill and line tags of the tables, so
        // that a later change of type finds an object to show.
        std::vector<int32_t> types{30};
        for (const auto& t : EditAreaSettingsTables::FillTags())
            types.push_back(t.tag);
        for (const auto& t : EditAreaSettingsTables::LineTags())
            types.push_back(t.tag);
        SettingsPanelBase::storeSettingsFromPanel(pane.get(), pane->getSettingsMapM(), types.data(), types.size(),
                                                  defaults);
        parent = Foundation::Make<Window>(Foundation::MakeRect(0, 0, 900, 700));
        parent->MakeKeyAndOrderFront();
        // The handler runs when the sheet ends and stores the code: 1 for OK, 0 for Cancel.
        parent->BeginSheet(pane->GetWindow(), [this](long code) { ended = code; });
        harness.RunUntilIdle();
        return pane;
    }
    // Gives the identifier of the selected tab, or an empty string when no tab is selected.
    std::string Selected(EditAreaSettings& pane) const
    {
        auto item = pane.tabView.lock()->SelectedTabViewItem();
        return item ? item->Identifier() : "";
    }

    std::shared_ptr<Window> parent;
    // Stays -1 while no sheet has ended. It is not reset by Open, so a second sheet in the same
    // test starts from the first one's code.
    long ended = -1;
};

} // namespace SettingsSheetsTest

TEST_F(AreaSheet, AnAreaAlwaysKeepsAFillOrALine)
{
    auto pane = Open(18, 3);
    ASSERT_TRUE(pane->fillView());
    ASSERT_TRUE(pane->lineView());
    EXPECT_EQ(Selected(*pane), EditAreaSettings::kFillTab);
    pane->setLineTag(0);
    // Sets the tag and then calls the action, the two things a choice in the pop-up does. With a
    // fill still there the line may go, and its view with it.
    pane->lineTagChanged(nullptr);
    EXPECT_EQ(pane->lineView(), nullptr);
    EXPECT_EQ(pane->fillTag(), 18);
    pane->setFillTag(0);
    pane->fillTagChanged(nullptr);
    // Turning off the last remaining part brings the other back with a type of its own: the line
    // returns as 16, not as the 3 it had before, and its tab is selected.
    EXPECT_EQ(pane->lineTag(), 16);
    EXPECT_TRUE(std::dynamic_pointer_cast<View>(pane->lineView()));
    EXPECT_EQ(Selected(*pane), EditAreaSettings::kLineTab);
    EXPECT_EQ(pane->fillView(), nullptr);
    pane->setLineTag(0);
    pane->lineTagChanged(nullptr);
    // The same rule the other way round: the line is turned off with no fill there, so fill 18
    // comes back and its tab is selected.
    EXPECT_EQ(pane->fillTag(), 18);
    EXPECT_TRUE(pane->fillView());
    EXPECT_EQ(Selected(*pane), EditAreaSettings::kFillTab);

    // The fill pop-up drives it as a user does.
    auto popup = std::dynamic_pointer_cast<PopUpButton>(harness.ViewWithIdentifier(*pane->GetWindow(), "fillType"));
    ASSERT_TRUE(popup);
    // The answer is queued before the click, because the menu is already tracking when the click
    // is handled.
    harness.AnswerMenuWithTag(19);
    harness.Click(popup);
    EXPECT_EQ(pane->fillTag(), 19);
    EXPECT_EQ(pane->viewRecord(19) ? pane->viewRecord(19)->type : -1, 19);
}

TEST_F(AreaSheet, AFieldThatRefusesItsValueBlocksTypeTabAndOK)
{
    auto pane = Open(18, 3);
    auto field = Foundation::Make<StubbornField>(Foundation::MakeRect(0, 0, 50, 20));
    pane->GetWindow()->ContentView()->AddSubview(field);
    ASSERT_TRUE(pane->GetWindow()->MakeFirstResponder(field));
    pane->setFillTag(19);
    pane->fillTagChanged(nullptr);
    // The change is taken back: the tag set just above returns to the type whose view is still
    // shown.
    EXPECT_EQ(pane->fillTag(), 18);
    pane->tabView.lock()->SelectTabViewItemWithIdentifier(EditAreaSettings::kLineTab);
    EXPECT_EQ(Selected(*pane), EditAreaSettings::kFillTab);
    pane->clickOK(nullptr);
    harness.RunUntilIdle();
    // Still -1: OK commits the edit first and leaves the sheet open when the field will not let
    // go.
    EXPECT_EQ(ended, -1);
    field->refuse = false;
    pane->clickOK(nullptr);
    harness.RunUntilIdle();
    EXPECT_EQ(ended, 1);
}

TEST_F(AreaSheet, TheAppliqueTabPlacesItsOptionsOnceAndSizesTheWindow)
{
    auto off = Open(18, 3, false, false, true);
    // Entry 2 belongs to the appliqué tab. When that tab is disabled it gets no minimum size, its
    // item is gone and its options view is placed nowhere.
    EXPECT_FALSE(off->tabInfo()[2].minWidth.has_value());
    EXPECT_FALSE(off->tabInfo()[2].minHeight.has_value());
    EXPECT_EQ(off->tabViewItemWithIdentifier(EditAreaSettings::kAppliqueTab), nullptr);
    EXPECT_EQ(off->aao()->GetView()->Superview(), nullptr);
    off->clickCancel(nullptr);
    harness.RunUntilIdle();
    EXPECT_EQ(ended, 0);

    auto pane = Open(18, 3);
    ASSERT_TRUE(pane->tabInfo()[2].minWidth.has_value());
    pane->tabView.lock()->SelectTabViewItemWithIdentifier(EditAreaSettings::kAppliqueTab);
    const auto superview = pane->aao()->GetView()->Superview();
    ASSERT_TRUE(superview);
    // The options view sits beside the sizer view in the same parent, not inside it.
    EXPECT_EQ(superview, pane->areaSizerView.lock()->Superview());
    EXPECT_EQ(std::string(pane->helpIdentifierForSelectedTab()), "EditApplique");
}

TEST_F(AreaSheet, HelpFollowsTheSelectedTabAndType)
{
    auto pane = Open(18, 3);
    EXPECT_EQ(std::string(pane->helpIdentifierForSelectedTab()), "EditFillPattern");
    pane->setFillTag(20); // no page for the plain speciality type
    // Null, not an empty string, stands for a type without a page. The tag alone decides; the fill
    // view has not been switched here.
    EXPECT_EQ(pane->helpIdentifierForSelectedTab(), nullptr);
    pane->tabView.lock()->SelectTabViewItemWithIdentifier(EditAreaSettings::kLineTab);
    EXPECT_EQ(std::string(pane->helpIdentifierForSelectedTab()), "EditLineRunnning");
    pane->clickHelp(nullptr); // no program delegate here: nothing
}

TEST_F(AreaSheet, ATallFillViewGrowsTheWindowKeepingItsTop)
{
    auto pane = Open(18, 3);
    const auto window = pane->GetWindow();
    // A frame's origin is its bottom left corner, so the top edge is the origin's y plus the
    // height, and growing at a fixed top means lowering y.
    const double top = window->Frame().origin.y + window->Frame().size.height;
    auto tall = Foundation::Make<View>(Foundation::MakeRect(0, 0, 320, 600));
    // Index 0 is the fill tab.
    pane->replaceView(tall, 0);
    const auto frame = window->Frame();
    EXPECT_DOUBLE_EQ(frame.origin.y + frame.size.height, top);
    // dy is the height the window needs beyond the tab's view, so a view 600 high gives a window
    // of 600 + dy.
    EXPECT_DOUBLE_EQ(frame.size.height, 600 + *pane->tabInfo()[0].dy);
    const auto placeholder = pane->fillPlaceholderView.lock();
    EXPECT_EQ(tall->Superview(), placeholder->Superview());
    EXPECT_DOUBLE_EQ(tall->Frame().origin.x, placeholder->Frame().origin.x);
    // Tops are compared because the new view and the placeholder differ in height.
    EXPECT_DOUBLE_EQ(tall->Frame().origin.y + 600, placeholder->Frame().origin.y + placeholder->Frame().size.height);
}

TEST_F(AreaSheet, OKWritesTheViewsAndTheAreaCancelWritesNothing)
{
    auto pane = Open(18, 16);
    auto area = std::dynamic_pointer_cast<SArea>(pane->getSettingsMap().find(30));
    ASSERT_TRUE(area);
    EXPECT_EQ(pane->aao()->Method(), 1); // the default area places, then cuts
    auto satin = std::dynamic_pointer_cast<SatinLineVC>(pane->viewRecord(16)->viewController);
    ASSERT_TRUE(satin);
    // Changes the controller alone; the map's object takes the 61 when OK is clicked.
    satin->setDensity(61);
    pane->setColourForLine(Qh4::MakeEmbThread(1, 2, 3, 40, Qh4::MaterialType::Poly, "M", "C", "N"));
    pane->setInsertColorChange(true);
    pane->setClosedBorder(false);
    pane->aao()->SetMethod(3);
    pane->aao()->SetPieceMargin(2.25);
    pane->clickOK(nullptr);
    harness.RunUntilIdle();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(std::static_pointer_cast<SSatinLine>(pane->getSettingsMap().find(16))->density, 61u);
    Qh4::CEmbThread line;
    area->GetColourForLine(line);
    ASSERT_FALSE(line.colours.empty());
    // Red is in the lowest byte: the thread's 1, 2, 3 become 0x00030201.
    EXPECT_EQ(line.colours[0].rgb, 0x00030201u);
    // Comes from the insert colour change setting made above, as closeStitchingLines below comes
    // from the closed border.
    EXPECT_TRUE(area->hasColourForLine);
    EXPECT_FALSE(area->closeStitchingLines);
    EXPECT_EQ(area->appliqueMethod, 3);
    // The margin is stored in whole tenths: 2.25 is 22.5 tenths, rounded up to 23.
    EXPECT_EQ(area->appliquePieceMargin, 23);

    auto cancelled = Open(18, 16);
    std::dynamic_pointer_cast<SatinLineVC>(cancelled->viewRecord(16)->viewController)->setDensity(77);
    cancelled->clickCancel(nullptr);
    harness.RunUntilIdle();
    EXPECT_EQ(ended, 0);
    // The map still holds the default density, since Cancel throws the controllers' values away.
    EXPECT_NE(std::static_pointer_cast<SSatinLine>(cancelled->getSettingsMap().find(16))->density, 77u);
}

TEST_F(AreaSheet, NoAreaInTheMapLoadsAndStoresNothingOfIt)
{
    auto pane = Foundation::Make<EditAreaSettings>(EditAreaSettings::kSatinLayoutName);
    ASSERT_FALSE(pane->colourForLine().colours.empty());
    // With no area to read from, the pane keeps its own starting colour: red, in the low byte, on
    // a rayon thread.
    EXPECT_EQ(pane->colourForLine().colours[0].rgb, 0x000000FFu);
    EXPECT_EQ(pane->colourForLine().materialType, Qh4::MaterialType::Rayon);
    pane->setLineTag(16);
    pane->getSettingsMapM().access(16) = SatinLine(40);
    // Asking for the window loads the pane. The map has no entry 30, so the colour must come
    // through unchanged while the line view is still made from entry 16.
    pane->GetWindow();
    EXPECT_EQ(pane->colourForLine().colours[0].rgb, 0x000000FFu);
    EXPECT_TRUE(pane->lineView());
    // Types no view knows keep the tab on its placeholder.
    pane->getSettingsMapM().access(99) = std::make_shared<SRunningStitch>();
    // The map does have an object for 99, so this is the case of an object without a view, unlike
    // a type the map lacks.
    pane->setLineTag(99);
    pane->lineTagChanged(nullptr);
    pane->clickOK(nullptr);
}

TEST(AreaSheetAppliqueTables, ValuesTranslateByPositionAndUnknownsStay)
{
    SArea area;
    area.Applique().imageType = AppliqueImageType::Type2;
    // A value the table does not know leaves the target's field as it was, here the default of the
    // new record.
    area.Applique().appliqueType = AppliqueType(7); // outside the table
    area.Applique().fabricRotation = 45;
    area.Applique().colourTile.colour = 0x00332211;
    const auto data = EditAreaSettings::appliqueDataFromArea(area);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->imageType, Qh4::AppliqueData::ImageType(2));
    EXPECT_EQ(data->type, Qh4::AppliqueType::QuickApplique); // the record's default
    // The area holds whole degrees and the record tenths, so 45 becomes 450.
    EXPECT_EQ(data->rotation, 450);
    // The packed colour is read from its low byte up: 0x00332211 gives red 0x11, green 0x22, blue
    // 0x33.
    EXPECT_EQ(data->quickAppliqueColor, (Qh4::AppliqueData::RGB{0x11, 0x22, 0x33}));

    struct Case {
        uint16_t tenths;
        int32_t degrees;
    };
    // Tenths are rounded to whole degrees with halves going up: 455 gives 46 and 454 gives 45. The
    // largest 16-bit value gives 6554 without wrapping and is not reduced to one turn.
    for (const Case c : {Case{455, 46}, Case{454, 45}, Case{0, 0}, Case{65535, 6554}}) {
        Qh4::AppliqueData in;
        in.rotation = c.tenths;
        in.imageType = Qh4::AppliqueData::ImageType(2);
        in.type = Qh4::AppliqueType(9); // outside: the area keeps its type
        SArea target;
        // Set to a known type beforehand, so that keeping it can be told from writing something.
        target.Applique().appliqueType = AppliqueType::CutOutApplique;
        // No margin is passed, so the area's default margin must stay.
        EditAreaSettings::appliqueData(in, target, std::nullopt);
        EXPECT_EQ(target.Applique().fabricRotation, c.degrees) << c.tenths;
        EXPECT_EQ(target.Applique().imageType, AppliqueImageType::Type2);
        EXPECT_EQ(target.Applique().appliqueType, AppliqueType::CutOutApplique);
        EXPECT_EQ(target.appliquePieceMargin, SArea::kDefaultPieceMargin);
    }
    SArea target;
    // A margin that is passed is stored with its sign, and its flag goes along with it.
    EditAreaSettings::appliqueData({}, target, AppliquePieceMarginEx{-23, true});
    EXPECT_EQ(target.appliquePieceMargin, -23);
    EXPECT_TRUE(target.appliqueMatchPlacementLine);
}

// ---- the column family and the stitch sheets --------------------------------------

namespace SettingsSheetsTest {

class ColumnSheet : public Headless::HeadlessTest {
protected:
    // A template so that each sheet class comes back as its own type. The map is filled before the
    // window is asked for, because the views are made from it.
    template <class Pane> std::shared_ptr<Pane> Open(std::shared_ptr<Pane> pane)
    {
        auto& map = pane->getSettingsMapM();
        map.access(29) = std::make_shared<SContinuousSatin>();
        map.access(31) = std::make_shared<STaperedMotifs>();
        map.access(32) = std::make_shared<SRichelieuBars>();
        map.access(35) = std::make_shared<SFeatheredSatin>();
        map.access(38) = std::make_shared<SAlignment>();
        map.access(1) = std::make_shared<SNormalStitch>();
        parent = Foundation::Make<Window>(Foundation::MakeRect(0, 0, 900, 700));
        parent->MakeKeyAndOrderFront();
        parent->BeginSheet(pane->GetWindow(), [this](long code) { ended = code; });
        harness.RunUntilIdle();
        return pane;
    }
    // Works the real pop-up. The answer is queued first, since the click opens the menu and needs
    // it at once.
    void Choose(EditContinuousColumnSettings& pane, int64_t type)
    {
        harness.AnswerMenuWithTag(type);
        harness.Click(harness.ViewWithIdentifier(*pane.GetWindow(), "columnType"));
        harness.RunUntilIdle();
    }
    std::shared_ptr<Window> parent;
    long ended = -1;
};

} // namespace SettingsSheetsTest

TEST_F(ColumnSheet, TheTypePopUpSwitchesViewsAndRefitsTheWindow)
{
    auto pane = Open(Foundation::Make<EditContinuousColumnSettings>());
    ASSERT_TRUE(std::dynamic_pointer_cast<SatinColumnVC>(pane->viewRecord(29)->viewController));
    EXPECT_EQ(pane->currentView(), pane->viewRecord(29)->viewController->GetView());
    // Kept to show below that switching back and forth does not let the window's size drift.
    const auto first = pane->GetWindow()->Frame();
    Choose(*pane, 31);
    EXPECT_EQ(pane->selectedType(), 31);
    EXPECT_TRUE(std::dynamic_pointer_cast<TaperedMotifsVC>(pane->viewRecord(31)->viewController));
    EXPECT_EQ(pane->currentView(), pane->viewRecord(31)->viewController->GetView());
    // The view left behind is taken out of the window, but its record stays, so its edits can
    // still be written back.
    EXPECT_EQ(pane->viewRecord(29)->viewController->GetView()->Superview(), nullptr);
    EXPECT_EQ(std::string(EditContinuousColumnSettings::HelpIdentifierForType(pane->selectedType())),
              "EditTaperedMotifs");
    const auto placeholder = pane->placeholderView.lock();
    EXPECT_EQ(pane->currentView()->Frame().origin.x, placeholder->Frame().origin.x);
    // Back and forth ends at the first size.
    Choose(*pane, 29);
    Choose(*pane, 31);
    Choose(*pane, 29);
    EXPECT_EQ(pane->GetWindow()->Frame().size, first.size);
    // A type the map lacks keeps the view.
    pane->getSettingsMapM().entries().erase(32);
    Choose(*pane, 32);
    // The view of 29 stays in place when no view can be made for the chosen type.
    EXPECT_EQ(pane->currentView(), pane->viewRecord(29)->viewController->GetView());
    pane->clickOK(nullptr);
    harness.RunUntilIdle();
    EXPECT_EQ(ended, 1);
}

TEST_F(ColumnSheet, ThePropertiesSheetCountsUserChangesAndConverts)
{
    auto pane = Open(Foundation::Make<EditContinuousColumnProperties>());
    EXPECT_FALSE(pane->userHasChangedType());
    Choose(*pane, 35);
    EXPECT_TRUE(pane->userHasChangedType());
    Choose(*pane, 29);
    EXPECT_EQ(pane->selectedType(), 29);
    // Choosing 35 and then 29 again ends at the starting type, yet counts as a change: the flag
    // records that the user chose, not that the type differs.
    EXPECT_TRUE(pane->userHasChangedType());
    // A refused field keeps the type and the sheet.
    auto field = Foundation::Make<StubbornField>(Foundation::MakeRect(0, 0, 50, 20));
    pane->GetWindow()->ContentView()->AddSubview(field);
    ASSERT_TRUE(pane->GetWindow()->MakeFirstResponder(field));
    Choose(*pane, 31);
    // The type is still 29, because the edit in the field must be committed before the view is
    // switched.
    EXPECT_EQ(pane->selectedType(), 29);
    pane->clickConvertToSatinArea(nullptr);
    harness.RunUntilIdle();
    // Converting also commits the edit first, so the refusal keeps the sheet open.
    EXPECT_EQ(ended, -1);
    field->refuse = false;
    pane->clickConvertToSatinArea(nullptr);
    harness.RunUntilIdle();
    // The conversion ends the sheet with a code of its own, which lets the caller tell it from OK
    // and Cancel.
    EXPECT_EQ(ended, EditContinuousColumnProperties::kConvertToSatinAreaCode);
}

TEST_F(ColumnSheet, TheStitchSheetsShowTheirTypeAndHelp)
{
    auto alignment = Open(Foundation::Make<EditAlignmentSettings>());
    EXPECT_EQ(alignment->selectedType(), 38);
    EXPECT_TRUE(alignment->currentView());
    // Type 38 has no page in the column sheet's help table, so the lookup gives null.
    EXPECT_EQ(EditContinuousColumnSettings::HelpIdentifierForType(38), nullptr);
    EXPECT_EQ(alignment->helpButton.lock()->Identifier(), "help");
    alignment->clickCancel(nullptr);
    harness.RunUntilIdle();
    EXPECT_EQ(ended, 0);
    auto single = Open(Foundation::Make<EditSingleStitchSettings>());
    EXPECT_EQ(single->selectedType(), 1);
    EXPECT_TRUE(single->currentView());
    // Here the button's identifier is the name of the help page, where the alignment sheet's
    // button has the plain "help".
    EXPECT_EQ(single->helpButton.lock()->Identifier(), "EditSingleStitch");
}

// ---- the block and size sheets ------------------------------------------------------

namespace SettingsSheetsTest {

class BlockSheets : public Headless::HeadlessTest {
protected:
    // The view in a window of its own shown as a sheet, as the document shows it.
    void Show(ViewController& vc)
    {
        parent = Foundation::Make<Window>(Foundation::MakeRect(0, 0, 900, 700));
        parent->MakeKeyAndOrderFront();
        auto sheet = Foundation::Make<Window>(Foundation::MakeRect(0, 0, 340, 200), kTitledWindowMask);
        // The controller brings a view and no window, so a titled one is made to hold it and be
        // shown as the sheet.
        sheet->SetContentView(vc.GetView());
        parent->BeginSheet(sheet, [this](long code) { ended = code; });
        harness.RunUntilIdle();
    }
    // Typed into the field and committed; a refusal's alert is answered. True when the
    // field let go.
    bool Type(const std::shared_ptr<TextField>& field, const std::string& text, bool refusal = false)
    {
        auto window = field->GetWindow();
        EXPECT_TRUE(window->MakeFirstResponder(field));
        // Command-A selects the old text, so the typing replaces it instead of adding to it.
        harness.PressKey(0, kCommandKeyMask, "a");
        harness.Type(text);
        // The alert's answer has to be waiting before the commit, because the alert runs modally
        // inside it.
        if (refusal)
            harness.AnswerModal(long(kAlertFirstButtonReturn));
        // Making the window itself the first responder takes the focus from the field and so
        // commits the text; false means the field kept it.
        const bool ended = window->MakeFirstResponder(window);
        // An answer left over would mean that the expected alert never appeared.
        EXPECT_EQ(harness.PendingAnswers(), 0u) << text;
        return ended;
    }
    std::shared_ptr<Window> parent;
    long ended = -1;
};

} // namespace SettingsSheetsTest

TEST_F(BlockSheets, TheLockKeepsTheProportionFixedWhenClicked)
{
    auto block = Foundation::Make<ModifyBlock>();
    Show(*block);
    // The lock is on from the start with equal scales, so the height follows to 150.
    block->setScaleX(150);
    EXPECT_EQ(block->scaleY(), 150);
    block->setProportionLocked(false);
    block->setScaleY(200);
    block->setScaleX(100);
    EXPECT_EQ(block->scaleY(), 200);
    block->setProportionLocked(true);
    // The click is what measures the proportion: height over width, 200 / 100 = 2.
    block->proportionClicked(nullptr);
    EXPECT_FLOAT_EQ(block->proportion(), 2);
    block->setScaleX(900);
    // 900 × 2 = 1800 is held at the maximum of 1000. The proportion is not measured again from the
    // clamped pair, so the 2 survives.
    EXPECT_EQ(block->scaleY(), 1000); // clamped; the proportion stays
    EXPECT_FLOAT_EQ(block->proportion(), 2);
    // Zero, negative and huge widths may be set, but the height derived from them must stay within
    // the limits.
    for (int32_t typed : {0, -5, 1000000}) {
        block->setScaleX(typed);
        EXPECT_GE(block->scaleY(), ModifyBlock::kScaleMin) << typed;
        EXPECT_LE(block->scaleY(), ModifyBlock::kScaleMax) << typed;
    }
    block->setProportionLocked(false);
    block->setScaleX(0);
    block->setProportionLocked(true);
    block->proportionClicked(nullptr);
    // A width of 0 gives no usable ratio, so the proportion falls back to 1.
    EXPECT_FLOAT_EQ(block->proportion(), 1);
    block->clickCancel(nullptr);
    harness.RunUntilIdle();
    EXPECT_EQ(ended, 0);
}

TEST_F(BlockSheets, TheSizeTextsFollowTheScalesInTheirOrder)
{
    auto block = Foundation::Make<ModifyBlock>();
    block->setIsMetric(true);
    Show(*block);
    std::vector<std::string> heard;
    // The tokens are kept for the length of the test so that the observers stay registered.
    std::vector<Foundation::ObservationToken> tokens;
    for (const char* key : {"widthString", "heightString", "widthTooltipString", "heightTooltipString"})
        tokens.push_back(Foundation::Observe(block, key, 0, [&heard, key](const Foundation::ObservedChange&) {
            heard.push_back(key);
        }));
    block->setProportionLocked(false);
    block->setScaleX(50);
    // With the lock off, one change of the width scale announces both sizes and then both
    // tooltips, in this order.
    EXPECT_EQ(heard, (std::vector<std::string>{"widthString", "heightString", "widthTooltipString",
                                               "heightTooltipString"}));
    block->setScaleY(25);
    // 50 percent of the width and 25 percent of the height come out equal, so with the text below
    // the original is 100 by 200 mm.
    EXPECT_EQ(block->widthString(), block->heightString());
    EXPECT_EQ(block->widthString(), "50 mm"); // the library's length text drops a zero decimal
    block->setScaleX(51);
    EXPECT_EQ(block->widthString(), "51 mm");
    block->setScaleY(26);
    // 26 percent of 200 mm.
    EXPECT_EQ(block->heightString(), "52 mm");
    block->setIsMetric(false);
    // 52 mm / 25.4 = 2.047 inches. The search looks for the number alone and leaves the unit's
    // spelling open.
    EXPECT_NE(block->heightString().find("2.047"), std::string::npos) << block->heightString();
    // An empty and an enormous original size must still give some text.
    for (const Foundation::Size size : {Foundation::Size{0, 0}, Foundation::Size{1e30, 1e30}}) {
        block->setOriginalSizeMm(size);
        EXPECT_FALSE(block->widthString().empty());
    }
    EXPECT_TRUE(block->doClickOK(nullptr));
    harness.RunUntilIdle();
    EXPECT_EQ(ended, 1);
}

TEST_F(BlockSheets, TheSizeFieldStaysWithinTheHoop)
{
    struct Case {
        float longestEdge, maximum;
    };
    // The maximum is the longest edge but at least 1, and NaN gives 1 as well, so the field always
    // has a usable range.
    for (const Case c : {Case{150, 150}, Case{0, 1}, Case{std::nanf(""), 1}, Case{0.5f, 1}})
        EXPECT_FLOAT_EQ(
            [&] {
                auto vc = Foundation::Make<ChangeDesignSizeVC>();
                vc->setLongestEdgeMm(c.longestEdge);
                return vc->maximumMm();
            }(),
            c.maximum);
    auto size = Foundation::Make<ChangeDesignSizeVC>();
    // The limit and the starting size are set before the view is shown.
    size->setLongestEdgeMm(150);
    size->setDimension(100);
    Show(*size);
    auto field = size->textField.lock();
    ASSERT_TRUE(field);
    EXPECT_TRUE(Type(field, "140"));
    EXPECT_FLOAT_EQ(size->dimension(), 140);
    // 151 is above the 150 allowed: the alert appears, the field keeps the focus and the dimension
    // stays at the last accepted 140.
    EXPECT_FALSE(Type(field, "151", true));
    EXPECT_FLOAT_EQ(size->dimension(), 140);
    // The refused text blocks OK; Cancel still ends the sheet.
    harness.AnswerModal(long(kAlertFirstButtonReturn));
    // The refused 151 is still in the field, so OK tries to commit it and raises the alert again;
    // the answer for it was queued just before.
    size->ok(nullptr);
    harness.RunUntilIdle();
    EXPECT_EQ(ended, -1);
    // Cancel does not need the text to be valid, so it ends the sheet with 0 and the refused value
    // still in the field.
    size->cancel(nullptr);
    harness.RunUntilIdle();
    EXPECT_EQ(ended, 0);
}
