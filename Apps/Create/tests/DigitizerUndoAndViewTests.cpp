// The digitizer's whole-document undo and redo, the hoop (directly and through the
// picker), the grid and draw modes with their check marks, the document's validators,
// the action menu, and the delegate's help, About and panel operations.
#include "Apps/Create/ConfigureSettings.h"
#include "Apps/Create/Doc/DocumentChangeFlags.h"
#include "Apps/Create/Doc/UndoRedoHelper.h"
#include "Apps/Create/Drawing/StitchDisplayCache.h"
#include "Apps/Create/SharedData.h"
#include "Apps/Create/View/DezudizovView.h"
#include "Apps/Create/tests/CreateFixture.h"
#include "CanFileManager/LineObjects.h"
#include "Databases/SettingsPaths.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/DocumentController.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/ProgramInformation.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Foundation/ValueTransformer.h"
#include "Graphics/PlatformImageBridge.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/FillSelector/FillPatternSelector_ManageMyFills.h"
#include "SkeinhubUI1/Pickers/HoopPicker/HoopPicker.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware;
using namespace QorSoftware::Create;

namespace {

// Builds a straight line with two corner points, 200 wide and 200 high, whose left end is at x:
// MakeLine(10) runs from (10, -100) to (210, 100). The object comes from a plain new, and each
// caller passes it straight to the list's push_back without keeping or deleting the pointer.
ShapeListObjects::SRunningStitch* MakeLine(int x)
{
    const ShapeListObjects::PointI points[] = {{x, -100}, {x + 200, 100}};
    const ShapeListObjects::ECurvePointType types[] = {ShapeListObjects::ECurvePointType::CornerPoint,
                                                       ShapeListObjects::ECurvePointType::CornerPoint};
    return new ShapeListObjects::SRunningStitch(points, types, 2);
}

// A platform picture of one ARGB colour (alpha 0 for a fully transparent one).
std::shared_ptr<QorPlatform::Graphics::Image> PictureOf(uint32_t argb, uint32_t side = 8)
{
    // One value is repeated for the whole square, so the default side of 8 gives 64 equal pixels.
    // The vector only has to live until the call below has filled the image.
    const std::vector<uint32_t> pixels(side * side, argb);
    auto image = std::make_shared<QorPlatform::Graphics::Image>();
    QorSoftware::Graphics::NSImageFromARGB(*image, side, side, pixels.data(), false, QorSoftware::Graphics::eNSImageColorspace_sRGB,
                                           QorSoftware::Graphics::eNSImageNotFlipped);
    return image;
}

// Launches the program with no files for each test and keeps its document at hand. Every bump that
// this document posts and that carries flags is appended to flags in order, so a test can look at
// the last one after an undo.
class DigitizerUndoTest : public Testing::CreateTest {
protected:
    DigitizerUndoTest()
    {
        Launch({});
        doc = Document();
        // The observer is tied to this one document, so bumps posted by other senders do not reach
        // flags. Launch and Document must come first, because doc is the filter.
        bumps = Foundation::NotificationCenter::Default().AddObserver(
            kDezudizovDocBumped, doc, [this](const Foundation::Notification& n) {
                if (auto f = BumpFlags(n))
                    flags.push_back(*f);
            });
    }
    std::shared_ptr<Foundation::UndoManager> Undo() { return doc->GetUndoManager(); }
    // One command: a checkpoint, then the change; the pass of the run loop ends it.
    void AddLineCommand(int x)
    {
        // The checkpoint has to be taken before the push: undo goes back to the list as it stood
        // here, without the new line. Taken afterwards, undo would bring back a list that already
        // holds it.
        doc->checkpointWithActionName("Add Line");
        doc->getVodList().push_back(MakeLine(x));
        harness.RunUntilIdle();
    }
    // Finds a menu item by the titles on its way, parted by slashes. For "View/Grid" the first
    // pass takes "View" and steps into its submenu with start at 5, and the second takes "Grid",
    // finds no further slash and stops. A title that is not there gives null.
    std::shared_ptr<MenuItem> Item(const std::string& path)
    {
        auto menu = Application::Shared()->MainMenu();
        std::shared_ptr<MenuItem> found;
        std::size_t start = 0;
        while (menu) {
            const auto slash = path.find('/', start);
            const std::string title = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            // Cleared on each level, so that a title missing further down returns null and not the
            // parent found the level before.
            found = nullptr;
            // The loop does not stop at a match, so of several items with the same title on one
            // level the last is taken.
            for (const auto& item : menu->Items())
                if (item->Title() == title)
                    found = item;
            if (!found || slash == std::string::npos)
                break;
            menu = found->Submenu();
            start = slash + 1;
        }
        return found;
    }

    std::shared_ptr<DezudizovDocument> doc;
    std::vector<uint32_t> flags;
    // Declared last and so destroyed first, while flags, which its callback writes to, still
    // exists.
    Foundation::NotificationCenter::Token bumps;
};

TEST_F(DigitizerUndoTest, UndoRemovesAnAddedObjectRemakesStitchesAndRedoAddsItBack)
{
    ASSERT_TRUE(doc);
    // A new document need not be empty, so the test counts from what is there and does not assume
    // zero.
    const std::size_t before = doc->getVodList().items.size();
    AddLineCommand(10);
    ASSERT_EQ(doc->getVodList().items.size(), before + 1);
    EXPECT_EQ(Undo()->UndoMenuItemTitle(), "Undo Add Line");
    EXPECT_TRUE(doc->IsDocumentEdited());

    Undo()->Undo();
    EXPECT_EQ(doc->getVodList().items.size(), before);
    ASSERT_FALSE(flags.empty());
    // The value is compared as a whole, so an extra or a missing bit fails the test. Only the last
    // bump counts; those posted earlier, by the command itself for example, may stand before it in
    // flags.
    EXPECT_EQ(flags.back(), 0x1Du);
    for (const auto& entry : doc->getVodList().items)
        EXPECT_FALSE(entry.object->IsDirty()); // marked dirty, then stitched again
    EXPECT_EQ(Undo()->RedoMenuItemTitle(), "Redo Add Line");
    // Undoing the only command brings the document back to its starting state, and the edited mark
    // goes with it.
    EXPECT_FALSE(doc->IsDocumentEdited());

    Undo()->Redo();
    EXPECT_EQ(doc->getVodList().items.size(), before + 1);
    EXPECT_EQ(Undo()->UndoMenuItemTitle(), "Undo Add Line");
    // The description is made from the live list, so it shows that redo really put the object
    // back: with one object before the command it reads "Can objs = 2".
    const DesignElement element{doc->getVodList(), nullptr};
    EXPECT_EQ(element.description(), "Can objs = " + std::to_string(before + 1));
}

TEST_F(DigitizerUndoTest, OnlyChangesMakeSteps)
{
    // The list's checkpointer: a command that changes nothing leaves no step.
    doc->getVodList().SetCheckpointer([d = std::weak_ptr(doc)] {
        // The list belongs to the document, so a strong pointer captured here would let the
        // document keep itself alive. Once the document has gone, lock gives null and the callback
        // does nothing.
        if (auto p = d.lock())
            p->checkpointWithActionName("Move");
    });
    harness.RunUntilIdle();
    // Installing the checkpointer alone registers nothing; a step appears only after the call
    // below.
    EXPECT_FALSE(Undo()->CanUndo());
    doc->getVodList().CallCheckpointer(true);
    harness.RunUntilIdle();
    EXPECT_EQ(Undo()->UndoActionName(), "Move");

    // A one-shot checkpoint: copies share one registration under the first name; one
    // never called registers nothing.
    Undo()->RemoveAllActions();
    // The state to go back to is the one at this line, not at the first call: the object is pushed
    // before any copy is called, and the undo below still removes it.
    auto once = doc->deferredOneShotCheckpoint();
    doc->getVodList().push_back(MakeLine(5));
    for (int i = 0; i < 1000; ++i) {
        auto copy = once;
        // Only the first pass says "Drag"; the other 999 say "Rotate". The action name checked
        // below therefore shows that the later calls neither rename the step nor add one.
        copy(i == 0 ? "Drag" : "Rotate");
    }
    harness.RunUntilIdle();
    EXPECT_EQ(Undo()->UndoActionName(), "Drag");
    const std::size_t withLine = doc->getVodList().items.size();
    Undo()->Undo();
    EXPECT_EQ(doc->getVodList().items.size(), withLine - 1);
    // A single undo uses up everything the thousand calls registered.
    EXPECT_FALSE(Undo()->CanUndo());
    {
        auto never = doc->deferredOneShotCheckpoint();
    }
    harness.RunUntilIdle();
    EXPECT_FALSE(Undo()->CanUndo());
}

TEST_F(DigitizerUndoTest, ManyStepsAnEmptiedListAndAClosedWindow)
{
    // Each step keeps the whole list, so the memory grows with the square of the steps:
    // 2,500 of them stay within a ThreadSanitizer run beside the other suites.
    constexpr int kSteps = 2500;
    // Well above kSteps, so that no early step is dropped for want of room.
    Undo()->SetLevelsOfUndo(10000);
    for (int i = 0; i < kSteps; ++i) {
        doc->checkpointWithActionName("Add Line");
        // The remainder keeps x between 0 and 499, so the lines stay in a small area however many
        // steps there are.
        doc->getVodList().push_back(MakeLine(i % 500));
        // Without this pass inside the loop the commands would not be ended one by one, and one
        // undo could take back more than one line.
        harness.RunUntilIdle();
    }
    // The extra one is the object the new document starts with.
    EXPECT_EQ(doc->getVodList().items.size(), size_t(kSteps) + 1);
    doc->getVodList().items.clear(); // emptied behind the undo manager's back
    Undo()->Undo();
    // Undo puts back the list stored with the last step and does not remove an object from the
    // present one, so clearing the list does no harm. Before the last push there were 1 + 2499
    // objects, which is kSteps.
    EXPECT_EQ(doc->getVodList().items.size(), size_t(kSteps));
    Undo()->Redo();
    // Redo returns to what undo found when it ran, and that was the emptied list, not the list of
    // 2501 objects.
    EXPECT_TRUE(doc->getVodList().items.empty());
    // Leaves steps on both sides, undo and redo, for the calls made after the document is closed.
    Undo()->Undo();
    // The manager is held on its own, so that it outlives the document it came from.
    auto manager = Undo();
    doc->Close();
    harness.RunUntilIdle();
    std::weak_ptr<DezudizovDocument> gone = doc;
    // Gives up the test's own reference; as long as the fixture held one, the document could not
    // go away.
    doc.reset();
    // A step whose document has gone runs nothing.
    if (manager->CanUndo())
        manager->Undo();
    if (manager->CanRedo())
        manager->Redo();
    // There is no value left to compare: the test passes if the undo and redo above return without
    // touching the closed document.
    SUCCEED();
}

TEST_F(DigitizerUndoTest, AHoopChangeUndoneRestoresTheHoopAndTheDefault)
{
    auto settings = SharedData::configureSettings();
    const auto original = doc->hoopId();
    ASSERT_TRUE(original);
    auto bigger = QORHoopIdentifier::enterSizeHoopWithWidth(2000, 3000);
    // Taken before the setter, so the step holds the old hoop. The name is the one that the hoop
    // picker's own command uses.
    doc->checkpointWithActionName(kSetHoopSizeActionName);
    doc->setHoopIdEx(bigger, true);
    harness.RunUntilIdle();
    ASSERT_TRUE(settings->defaultHoop());
    EXPECT_TRUE(settings->defaultHoop()->isEqual(bigger.get()));
    const auto canvas = doc->dezudizovView()->DocumentSize();
    // The canvas is 300 units wider than the hoop, so a hoop width of 2000 gives a canvas of 2300.
    // The same margin is checked again after the undo.
    EXPECT_EQ(canvas.width, bigger->hoopSize().width + 300);

    Undo()->Undo();
    EXPECT_TRUE(doc->hoopId()->isEqual(original.get()));
    // The command changed the program's default hoop as well as the document's. If undo restored
    // the document alone, the settings would still name the bigger hoop.
    EXPECT_TRUE(settings->defaultHoop()->isEqual(original.get()));
    EXPECT_EQ(doc->dezudizovView()->DocumentSize().width, original->hoopSize().width + 300);
    Undo()->Redo();
    EXPECT_TRUE(doc->hoopId()->isEqual(bigger.get()));
}

TEST_F(DigitizerUndoTest, APictureComesBackWithItsManagerOrItsBytes)
{
    // Each case gives the picture a different companion. Undo can bring a picture back if it was
    // set with a drawing manager or with its file bytes; a bare image has neither and is expected
    // to be lost.
    struct Case {
        const char* name;
        bool manager;
        bool png;
        bool restored;
    };
    // These four bytes are no complete picture file. The case that uses them can pass only because
    // undo returns the image object itself and does not decode the bytes.
    const auto bytes = std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{0x89, 'P', 'N', 'G'});
    for (const Case c : {Case{"drawing manager", true, false, true}, Case{"PNG bytes only (mended)", false, true, true},
                         Case{"image only", false, false, false}}) {
        SCOPED_TRACE(c.name);
        auto picture = PictureOf(0xff0000ff);
        doc->setImage(picture, c.png ? bytes : nullptr,
                      c.manager ? std::optional(VodApp::CBwdManager::Make({100, 100}, std::nullopt, nullptr)) : std::nullopt);
        // An unrelated command, undone and redone: the picture is still there each time.
        AddLineCommand(1);
        Undo()->Undo();
        // Compares pointers, so an equal picture made anew would fail. For the bare image the
        // expected result is false, although the undone command had nothing to do with the
        // picture.
        EXPECT_EQ(doc->image() && doc->image()->image == picture, c.restored);
        Undo()->Redo();
        EXPECT_EQ(doc->image() && doc->image()->image == picture, c.restored);
        // A picture restored by its bytes must not gain a manager on the way; one set with a
        // manager must still have it after undo and redo.
        EXPECT_EQ(doc->getBwdManager() != nullptr, c.manager);
        // A picture deletion undone.
        doc->setImage(picture, c.png ? bytes : nullptr,
                      c.manager ? std::optional(VodApp::CBwdManager::Make({100, 100}, std::nullopt, nullptr)) : std::nullopt);
        // The picture was set again just above because the bare image is already lost by now. The
        // checkpoint comes before clearImage, so that the step remembers the document with its
        // picture.
        doc->checkpointWithActionName("Delete Picture");
        doc->clearImage();
        harness.RunUntilIdle();
        Undo()->Undo();
        EXPECT_EQ(doc->image() != nullptr, c.restored);
        // Empties the stacks, so that the next case cannot undo into this one.
        Undo()->RemoveAllActions();
    }
}

TEST_F(DigitizerUndoTest, HoopSetterRules)
{
    auto settings = SharedData::configureSettings();
    const auto original = doc->hoopId();
    int announced = 0;
    auto token = Foundation::Observe(doc, "hoopId", Foundation::kObserveNew, [&](const Foundation::ObservedChange&) { ++announced; });
    // The same hoop: nothing, not even the announcement.
    doc->setHoopIdEx(original->copy(), true);
    // The setter was given a copy, another object with the same content, so it compares hoops by
    // what they hold and not by pointer.
    EXPECT_EQ(announced, 0);
    // An empty hoop is stored, with no resize and no default.
    const auto canvas = doc->dezudizovView()->DocumentSize();
    doc->setHoopIdEx(nullptr, true);
    // The count has gone from 0 to 1: clearing the hoop is a change and is announced once.
    EXPECT_EQ(announced, 1);
    EXPECT_FALSE(doc->hoopId());
    EXPECT_EQ(doc->dezudizovView()->DocumentSize().width, canvas.width);
    // The call above asked for a new default too, yet the settings must keep a hoop: an empty one
    // never replaces the default.
    ASSERT_TRUE(settings->defaultHoop());
    // A hoop of 0 x 0 (a damaged default): stored, nothing divides by it.
    auto flat = QORHoopIdentifier::enterSizeHoopWithWidth(0, 0);
    // The factory may refuse a size of zero and return null, in which case there is nothing to
    // try.
    if (flat) {
        // The picture is set before the flat hoop, so that the hoop change has a picture to fit. A
        // scale divided by a zero width or height would be infinite or not a number, which the
        // check on m0 catches.
        doc->setImage(PictureOf(0xff00ff00), nullptr, std::nullopt);
        doc->setHoopIdEx(flat, false);
        EXPECT_TRUE(std::isfinite(doc->imageTransform().m0));
    }
    doc->setHoopIdEx(original, false);
}

TEST_F(DigitizerUndoTest, HoopPickerEndings)
{
    auto window = doc->WindowForSheet();
    ASSERT_TRUE(window);
    const auto original = doc->hoopId();
    // One row per way of closing the picker's sheet. Code 1 applies the choice, and 0 and 7 both
    // stand for leaving it; newHoop says whether a size is typed first. pictureKept is read only
    // in the rows that apply.
    struct Case {
        const char* name;
        long code;
        uint32_t picture; // 0: none
        bool newHoop;
        bool pictureKept;
    };
    for (const Case c : {Case{"cancelled", 0, 0xff0000ff, true, true}, Case{"other code", 7, 0xff0000ff, true, true},
                         Case{"opaque picture", 1, 0xff0000ff, true, true},
                         Case{"transparent picture", 1, 0x00000000, true, false}, Case{"no picture", 1, 0, true, false},
                         Case{"same hoop", 1, 0xff0000ff, false, true}}) {
        SCOPED_TRACE(c.name);
        // Each row starts from the original hoop and an empty undo stack, since an earlier row may
        // have changed both and CanUndo is checked below.
        doc->setHoopIdEx(original, false);
        Undo()->RemoveAllActions();
        if (c.picture)
            doc->setImage(PictureOf(c.picture), nullptr, std::nullopt);
        else
            doc->clearImage();
        // Measured before the picker opens, as the base for telling whether the canvas was
        // resized.
        const auto canvas = doc->dezudizovView()->DocumentSize();
        ASSERT_TRUE(harness.ChooseMenuItem("Design/Hoop…"));
        harness.RunUntilIdle();
        auto picker = doc->hoopPicker();
        ASSERT_TRUE(picker);
        if (c.newHoop) {
            // The picker has to be switched to a typed size before the two numbers are given. Rows
            // without newHoop leave the picker as it opened, on the present hoop.
            picker->setEnterSize(true);
            picker->setHoopWidth(250);
            picker->setHoopHeight(260);
        }
        EndSheetOf(picker->GetWindow(), c.code);
        harness.RunUntilIdle();
        // The document lets go of the picker whatever the code was.
        EXPECT_FALSE(doc->hoopPicker());
        const bool applied = c.code == 1;
        // Closing with code 1 leaves a step even when the same hoop was kept, so an undo entry
        // does not prove that the hoop changed.
        EXPECT_EQ(Undo()->CanUndo(), applied);
        if (applied) {
            EXPECT_EQ(Undo()->UndoActionName(), kSetHoopSizeActionName);
        }
        // A real change needs both code 1 and a new size: the row with code 7 has the size but not
        // the code, and "same hoop" has the code but not the size. Hoop and canvas must agree with
        // this.
        const bool changed = applied && c.newHoop;
        EXPECT_EQ(!doc->hoopId()->isEqual(original.get()), changed);
        EXPECT_EQ(doc->dezudizovView()->DocumentSize().width != canvas.width, changed);
        if (applied) {
            EXPECT_EQ(doc->image() != nullptr, c.pictureKept);
        }
    }
    doc->setHoopIdEx(original, true);
}

TEST_F(DigitizerUndoTest, DrawModesGridAndTheirCheckMarks)
{
    auto grid = Item("View/Grid");
    auto outline = Item("View/Outline");
    auto threeD = Item("View/3D");
    auto twoD = Item("View/2D");
    ASSERT_TRUE(grid && outline && threeD && twoD);
    // Ties each menu item to the draw mode it sets and to the canvas's interpolation, which is 2
    // in 2D and 0 in the two others.
    struct Case {
        const char* menu;
        int32_t mode;
        int interpolation;
    };
    for (const Case c : {Case{"View/2D", 2, 2}, Case{"View/Outline", 0, 0}, Case{"View/3D", 1, 0}}) {
        SCOPED_TRACE(c.menu);
        ASSERT_TRUE(harness.ChooseMenuItem(c.menu));
        EXPECT_EQ(doc->drawMode(), c.mode);
        EXPECT_EQ(doc->dezudizovView()->imageInterpolationDrawMode(), c.interpolation);
        // The check marks are set when an item is validated, not when it is chosen, so all three
        // are validated here before their states are read.
        for (const auto& item : {outline, threeD, twoD})
            doc->validateMenuItem(Foundation::Value(item));
        // Together these three lines ask for exactly one check mark: in mode 1 only the 3D item is
        // on and the two others are off.
        EXPECT_EQ(outline->State() == kOnState, c.mode == 0);
        EXPECT_EQ(threeD->State() == kOnState, c.mode == 1);
        EXPECT_EQ(twoD->State() == kOnState, c.mode == 2);
        // The canvas draws the cached picture in 3D and the flat stitch picture in 2D.
        const std::string drawn = harness.RecordingText(*doc->WindowForSheet());
        // This document has no background picture, so an "image " entry in the recorded drawing
        // can come only from the stitches. Outline mode must have none.
        EXPECT_EQ(drawn.find("image ") != std::string::npos, c.mode != 0);
    }
    // The test compares with the state it finds, so it does not depend on whether the grid starts
    // on or off.
    const bool gridWas = doc->gridOn();
    ASSERT_TRUE(harness.ChooseMenuItem("View/Grid"));
    EXPECT_NE(doc->gridOn(), gridWas);
    doc->validateMenuItem(Foundation::Value(grid));
    EXPECT_EQ(grid->State() == kOnState, doc->gridOn());
    // Any other item through the draw-mode validator is off.
    auto other = Foundation::Make<MenuItem>("Other", Foundation::Sel("doOther:"));
    // Switched on first, so that the off state below shows the validator wrote it and did not
    // merely leave it alone.
    other->SetState(kOnState);
    DezudizovDocument::validateUserInterfaceItem_DrawMode(*doc, *other);
    EXPECT_EQ(other->State(), kOffState);
}

TEST_F(DigitizerUndoTest, HoopPictureAndGridInEveryDrawMode)
{
    doc->setImage(PictureOf(0xff336699, 16), nullptr, std::nullopt);
    doc->setImageTransformToFillHoop();
    auto window = doc->WindowForSheet();
    // Records the window once without picture and grid, as a measure for the drawings below, and
    // puts both back before returning. The lambda runs at once, so the loop starts with picture
    // and grid on.
    const std::string empty = [&] {
        doc->clearImage();
        doc->setGridOn(false);
        const std::string text = harness.RecordingText(*window);
        doc->setImage(PictureOf(0xff336699, 16), nullptr, std::nullopt);
        doc->setGridOn(true);
        return text;
    }();
    for (int32_t mode : {kDrawModeOutline, kDrawMode3D, kDrawMode2D}) {
        SCOPED_TRACE(mode);
        doc->setDrawMode(mode);
        const std::string drawn = harness.RecordingText(*window);
        // Holds in outline mode too, because here a background picture is set; stitches alone
        // would give no "image " there.
        EXPECT_NE(drawn.find("image "), std::string::npos); // the background picture
        EXPECT_NE(drawn.find("stroke-path "), std::string::npos); // hoop and grid
        EXPECT_GT(drawn.size(), empty.size());
    }
    // Leaves the document in 3D, whichever mode the loop ended with.
    doc->setDrawMode(kDrawMode3D);
}

TEST_F(DigitizerUndoTest, SelectionValidators)
{
    doc->getVodList().push_back(MakeLine(0));
    auto rotate = Foundation::Make<MenuItem>("Rotate 45", Foundation::Sel("rotate45:"));
    auto bezier = Foundation::Make<MenuItem>("Convert", Foundation::Sel("clickConvertToBezierLine:"));
    // The line has been added but not selected, and both commands work on a selection, so the
    // answer is no. The instance validator turns that into a plain false.
    EXPECT_EQ(DezudizovDocument::validateMenuItem_Doc(*doc, *rotate), ODVSNo);
    EXPECT_EQ(DezudizovDocument::validateMenuItem_Doc(*doc, *bezier), ODVSNo);
    EXPECT_FALSE(doc->validateMenuItem(Foundation::Value(rotate)));
    // Sets the bit directly on the line pushed above, the last entry in the list, without going
    // through a click on the canvas.
    doc->getVodList().items.back().flags |= VodApp::SelectedBit;
    EXPECT_EQ(DezudizovDocument::validateMenuItem_Doc(*doc, *rotate), ODVSYes);
    EXPECT_TRUE(doc->validateMenuItem(Foundation::Value(rotate)));
    auto other = Foundation::Make<MenuItem>("Other", Foundation::Sel("doOther:"));
    // An action this validator does not know gets a third answer, distinct from no, so a caller
    // can tell "not mine" from "disabled".
    EXPECT_EQ(DezudizovDocument::validateMenuItem_Doc(*doc, *other), ODVSNotHandled);
}

TEST(DigitizerActionMenu, CanvasItemsGoAfterTag100AndMachineItemsGo)
{
    // Makes an item with title, action and tag. A null action gives an empty selector, as for an
    // item that only holds a submenu or serves as a marker.
    auto item = [](const char* title, const char* action, int64_t tag = 0) {
        auto i = Foundation::Make<MenuItem>(title, action ? Foundation::Sel(action) : Foundation::Selector{});
        i->SetTag(tag);
        return i;
    };
    auto context = Foundation::Make<Menu>("Context");
    context->AddItem(item("Cut", "cut:"));
    context->AddItem(item("Send", "sendExpress:"));
    context->AddItem(item("Send to Skeinhub", "SendToSkeinhub:"));
    auto machines = Foundation::Make<Menu>("Machines");
    // The special tag sits on the item inside the submenu; the holder made below has neither tag
    // nor action of its own.
    machines->AddItem(item("Machine 1", "sendToMachine:", kSendToMachineSubmenuTag));
    auto machinesItem = item("Send to Machine", nullptr);
    machinesItem->SetSubmenu(machines);
    context->AddItem(machinesItem);
    // Submenus ten deep and items without actions are copied, not followed further.
    auto deep = Foundation::Make<Menu>("0");
    // Always points at the innermost menu. Each pass hangs a new one below it and moves down, so
    // nine passes under menu "0" make ten levels.
    auto at = deep;
    for (int i = 1; i < 10; ++i) {
        auto nested = Foundation::Make<Menu>(std::to_string(i));
        auto holder = item("level", nullptr);
        holder->SetSubmenu(nested);
        at->AddItem(holder);
        at = nested;
    }
    auto deepItem = item("Deep", nullptr);
    deepItem->SetSubmenu(deep);
    context->AddItem(deepItem);

    // Lists the titles of the top level only; what lies inside submenus does not show in the
    // comparisons.
    auto titles = [](const Menu& m) {
        std::vector<std::string> out;
        for (const auto& i : m.Items())
            out.push_back(i->Title());
        return out;
    };
    auto templ = Foundation::Make<Menu>("Action");
    templ->AddItem(item("Fixed", "fixed:"));
    templ->AddItem(item("Actions", nullptr, kActionMenuCanvasItemsTag));
    templ->AddItem(item("Send", "sendExpress:"));
    auto menu = DezudizovDocument::ActionMenuWithContextItems(templ.get(), context.get());
    // The context items "Cut" and "Deep" stand right behind the tagged "Actions". "Send" appears
    // once, as the template's own last item, although the context has one with the same action;
    // the machine submenu and "Send to Skeinhub" are gone.
    EXPECT_EQ(titles(*menu), (std::vector<std::string>{"Fixed", "Actions", "Cut", "Deep", "Send"}));
    EXPECT_EQ(templ->Items().size(), 3u); // the template is left alone

    auto noAnchor = Foundation::Make<Menu>("Action");
    noAnchor->AddItem(item("Fixed", "fixed:"));
    menu = DezudizovDocument::ActionMenuWithContextItems(noAnchor.get(), context.get());
    // Without a tagged item the context items go to the front. This template has no "Send" of its
    // own, so the one from the context now stays.
    EXPECT_EQ(titles(*menu), (std::vector<std::string>{"Cut", "Send", "Deep", "Fixed"}));
    // Two null menus still give a menu, an empty one, so a caller need not test the result for
    // null.
    EXPECT_TRUE(DezudizovDocument::ActionMenuWithContextItems(nullptr, nullptr)->Items().empty());
}

TEST_F(DigitizerUndoTest, TheWindowsActionPopUpShowsTheTemplate)
{
    auto popup = doc->actionPopupButton();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->PullsDown());
    // Posted by hand in place of a click, to announce that the menu is about to open; the contents
    // are looked at only after it.
    Foundation::NotificationCenter::Default().Post(kPopUpButtonWillPopUpNotification, popup);
    ASSERT_TRUE(popup->GetMenu());
    ASSERT_FALSE(popup->GetMenu()->Items().empty());
    // A pull-down button shows its first item as its own face, so the marker item has to be at the
    // top.
    EXPECT_EQ(popup->GetMenu()->Items()[0]->Tag(), kActionMenuCanvasItemsTag);
}

// ---- the delegate

TEST_F(DigitizerUndoTest, ManageMyFillsFromTheDesignMenuAnnouncesOnlyAChange)
{
    int userFills = 0;
    auto token = Foundation::NotificationCenter::Default().AddObserver(
        kDezudizovDocBumped, nullptr, [&](const Foundation::Notification& n) {
            // Tests the one bit, since a bump may carry other flags beside it. Notifications
            // without flags are passed over.
            if (auto f = BumpFlags(n); f && (*f & DCF_UserFills))
                ++userFills;
        });
    bool shown = false;
    // The answer must be waiting before the menu item is chosen, because the modal window runs
    // inside that choice.
    harness.AnswerModal([&](ModalRequest& r) {
        shown = r.window != nullptr;
        if (r.window)
            harness.Click(harness.ControlWithTitle(*r.window, "Close"));
        return 0L;
    });
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Manage My Fills…"));
    harness.RunUntilIdle();
    // Without this check the zero below would also be reached if the window had never opened.
    EXPECT_TRUE(shown);
    EXPECT_EQ(userFills, 0);
}

TEST_F(DigitizerUndoTest, ManageMyFillsAnnouncesAnImportedFillOnce)
{
    // A 150-pixel square picture, inside the manager's 120 to 700 pixels.
    const std::string picture = Temp("fill.png");
    {
        // The row length is passed as 0, which leaves it to the class; the loop below therefore
        // asks BytesPerRow and does not assume 600.
        auto rep = QorPlatform::Graphics::BitmapImageRep::Create(150, 150, 8, 4, true, false,
                                                                 QorPlatform::Graphics::ColorSpaceName::DeviceRGB, 0, 0, 0);
        ASSERT_TRUE(rep);
        for (int32_t y = 0; y < 150; ++y)
            for (int32_t x = 0; x < 150; ++x) {
                uint8_t* p = rep->BitmapData() + y * rep->BytesPerRow() + x * 4;
                // Diagonal stripes, 20 pixels black and 20 white: x + y = 19 is black, 20 is white
                // and 40 is black again.
                p[0] = p[1] = p[2] = (x + y) % 40 < 20 ? 0 : 255;
                p[3] = 255;
            }
        const auto png = rep->RepresentationUsingType(QorPlatform::Graphics::BitmapFileType::Png, {});
        // The stream is a temporary, closed at the end of this statement, so the whole file is on
        // disk before the import reads it.
        std::ofstream(picture, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }
    // The program's settings name the user database below the home of the process's first
    // test, which may be gone: its folder is made for this test and removed after it.
    FillPatternSelector_ManageMyFills::forgetUserFills();
    const auto database = QorSoftware::Data::KeyedPath("UserFillsDb");
    ASSERT_TRUE(database);
    const std::filesystem::path folder = std::filesystem::path(*database).parent_path();
    // Must be asked before the folder is created; afterwards it would exist in any case and would
    // never be removed.
    const bool made = !std::filesystem::exists(folder);
    std::filesystem::create_directories(folder);
    // Does the cleaning up in a destructor, so that it also runs when one of the ASSERT lines
    // below leaves the test early. A folder that was there before is kept.
    struct Forget {
        std::filesystem::path folder;
        bool made;
        ~Forget()
        {
            // The fills are forgotten before their folder is deleted. The error code keeps a
            // failed removal from throwing out of the destructor.
            FillPatternSelector_ManageMyFills::forgetUserFills();
            std::error_code ec;
            if (made)
                std::filesystem::remove_all(folder, ec);
        }
    } forget{folder, made};
    int userFills = 0;
    auto token = Foundation::NotificationCenter::Default().AddObserver(
        kDezudizovDocBumped, nullptr, [&](const Foundation::Notification& n) {
            if (auto f = BumpFlags(n); f && (*f & DCF_UserFills))
                ++userFills;
        });
    harness.AnswerModal([&](ModalRequest& r) {
        if (!r.window)
            return 0L;
        // The Import button opens a second modal panel inside the first one, so its answer is
        // queued here, just before the click. It chooses the picture and returns 1, where the
        // manager's window itself ends with 0.
        harness.AnswerModal([&](ModalRequest& open) {
            if (open.panel)
                open.panel->SetURLs({picture});
            return 1L;
        });
        harness.Click(harness.ControlWithTitle(*r.window, "Import"));
        harness.RunUntilIdle();
        harness.Click(harness.ControlWithTitle(*r.window, "Close"));
        return 0L;
    });
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Manage My Fills…"));
    harness.RunUntilIdle();
    // One import gives one announcement: a second one on closing the window would make this 2.
    EXPECT_EQ(userFills, 1);
    // Both answers were used, so the manager's window and the open panel were really shown.
    EXPECT_EQ(harness.PendingAnswers(), 0u);
}

TEST_F(DigitizerUndoTest, DelegateClassSetUpAndPanels)
{
    EXPECT_TRUE(AppDelegate::isHiZoom());
    auto transformer = Foundation::ValueTransformer::ForName(kCreateZoomTransformerName);
    ASSERT_TRUE(transformer);
    // Passes as soon as the key holds a value, be it true or false; only a key that was never set
    // fails.
    EXPECT_TRUE(Application::Shared()->Defaults()->ObjectForKey(kFirstTimeRunKey).AsBool() ||
                !Application::Shared()->Defaults()->ObjectForKey(kFirstTimeRunKey).IsNil());
    EXPECT_FALSE(delegate->isPanelActive(0));
    EXPECT_FALSE(delegate->isPanelActive(1));
    int posted = 0;
    auto token = Foundation::NotificationCenter::Default().AddObserver(
        kDezudizovPanelChangedNotification, nullptr, [&](const Foundation::Notification&) { ++posted; });
    // Segments 0 and 1 each announce a panel change once. Segment 2 exists but announces nothing,
    // and neither does -1, which means that no segment is selected.
    for (long segment : {0L, 1L, 2L, -1L}) {
        auto control = Foundation::Make<SegmentedControl>();
        control->SetSegmentCount(3);
        control->SetSelectedSegment(segment);
        // Reset before each click, so that the count belongs to this segment alone.
        posted = 0;
        delegate->clickPanelGroup(control);
        EXPECT_EQ(posted, segment == 0 || segment == 1 ? 1 : 0) << segment;
    }
    EXPECT_EQ(delegate->activeFilmstrip(), nullptr);
}

TEST_F(DigitizerUndoTest, HelpMenuOpensTheLookedUpPages)
{
    std::vector<std::string> opened, downloads;
    int failures = 0;
    Services::HelpEnvironment environment;
    environment.download = [&](const std::string& url) {
        downloads.push_back(url);
        Skeinhub::UrlRequestResult<std::string> r;
        // With failures at 1 the first call sees 1 and answers 404, and the next sees 0 and
        // succeeds. The counter then goes on below zero, so later calls succeed too.
        if (failures-- > 0) {
            r.httpStatus = 404;
            return r;
        }
        // The table is untidy on purpose: blanks and a tab around the fields, a line without a
        // comma and the same key twice. The reader must trim, skip the line and end with 78, not
        // 77.
        r.value = "  KeyboardShortcuts ,\t77 \nno comma line\nKeyboardShortcuts,78\n";
        r.httpStatus = 200;
        return r;
    };
    environment.open = [&](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    std::map<std::string, std::string> preferences;
    // Holds the map by reference, so a preference stored later in the test is seen without setting
    // the environment again.
    environment.preference = [&](const std::string& key) -> std::optional<std::string> {
        const auto it = preferences.find(key);
        return it == preferences.end() ? std::nullopt : std::optional(it->second);
    };
    environment.genericHelpLogging = [] { return std::optional<long long>(); };
    failures = 1;
    delegate->Help().SetEnvironment(environment);
    const std::string base = Services::BuiltInHelpBaseUrl(Services::ELaunchSkeinhubHelpApplication::Create);
    // The base ends in a slash, which matters because the page name is joined straight onto it
    // below.
    EXPECT_EQ(base.substr(base.size() - 12), "/Dorizazara/");

    // A 404 first: the base page opens; the next request downloads again.
    ASSERT_TRUE(harness.ChooseMenuItem("Help/Keyboard Shortcuts"));
    ASSERT_TRUE(harness.ChooseMenuItem("Help/Keyboard Shortcuts"));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], base);
    EXPECT_EQ(opened[1], base + "index.html#rhmapid=78"); // the later key wins
    // Two requests made two downloads: the failed answer was not kept as if it were the table.
    EXPECT_EQ(downloads.size(), 2u);
    ASSERT_TRUE(harness.ChooseMenuItem("Help/Lumarin Create Help"));
    EXPECT_EQ(opened.back(), base);
    // These texts are titles, not keys of the table: "Keyboard Shortcuts" with its space does not
    // match "KeyboardShortcuts". An unknown identifier opens the base page and is not an error.
    for (const char* id : {"Keyboard Shortcuts", "Tastenkürzel", ""}) {
        delegate->actnShowHelpWithIdentifier(id);
        EXPECT_EQ(opened.back(), base) << id;
    }
    // A sender without an identifier asks for nothing.
    const std::size_t shown = opened.size();
    delegate->actnShowHelp(Foundation::Make<MenuItem>("Help", Foundation::Sel("actnShowHelp:")));
    delegate->actnShowHelp(nullptr);
    EXPECT_EQ(opened.size(), shown);

    Foundation::SetProgramInformation(Foundation::kProgramNameKey, "Lumarin Create");
    Foundation::SetProgramInformation(Foundation::kProgramShortVersionKey, "1.2 beta");
    ASSERT_TRUE(harness.ChooseMenuItem("Help/FAQs"));
    // Name and version go into the address with their spaces written as %20; put in raw, they
    // would break the query.
    EXPECT_EQ(opened.back(), std::string(kCreateFaqPage) + "?App=Lumarin%20Create&Version=1.2%20beta");
    ASSERT_TRUE(harness.ChooseMenuItem("Help/Learning Center"));
    EXPECT_EQ(opened.back(), kCreateLearningCenterPage);
    // A garbage address in the defaults is used as text.
    preferences[Services::kLearningCenterUrlDefaultsKey] = "::garbage é";
    ASSERT_TRUE(harness.ChooseMenuItem("Help/Learning Center"));
    EXPECT_EQ(opened.back(), "::garbage é");
    // The program information is shared by the whole process, so it is cleared to keep later tests
    // from seeing these values.
    Foundation::ClearProgramInformation();
}

TEST_F(DigitizerUndoTest, AboutPanelTable)
{
    Foundation::SetProgramInformation(Foundation::kProgramNameKey, kCreateDisplayName);
    Foundation::SetProgramInformation(Foundation::kProgramShortVersionKey, "0.1.0");
    Foundation::SetProgramInformation(Foundation::kProgramBuildKey, "7");
    // The panel shows the long build text only with the Option key held, and without its quotation
    // marks: build "42" of today becomes (build 42 of today). Without the key, or when the text is
    // "0" or only quotation marks, the plain build number 7 stands in the brackets.
    struct Case {
        const char* verbose;
        bool option;
        const char* shown;
    };
    for (const Case c : {Case{"build \"42\" of today", true, "Version 0.1.0 (build 42 of today)"},
                         Case{"build \"42\" of today", false, "Version 0.1.0 (7)"}, Case{"", true, "Version 0.1.0 (7)"},
                         Case{"0", true, "Version 0.1.0 (7)"}, Case{"\"\"", true, "Version 0.1.0 (7)"}}) {
        SCOPED_TRACE(c.verbose);
        Foundation::SetProgramInformation(Foundation::kProgramVerboseBuildKey, c.verbose);
        Event e;
        // The program learns which modifier keys are down from this event, so it is sent before
        // the menu is opened. Rows without the key send 0, which releases a key held by the row
        // before.
        e.type = EventType::FlagsChanged;
        e.modifierFlags = c.option ? uint64_t(kAlternateKeyMask) : 0;
        Application::Shared()->SendEvent(e);
        ASSERT_TRUE(harness.ChooseMenuItem("Lumarin Create/About Lumarin Create"));
        ASSERT_TRUE(Application::Shared()->LastAboutPanel());
        EXPECT_EQ(Application::Shared()->LastAboutPanel()->version, c.shown);
    }
    Foundation::ClearProgramInformation();
}

} // namespace
