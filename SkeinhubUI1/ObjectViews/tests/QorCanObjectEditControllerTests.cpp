// The object edit sheet: it edits a copy (OK writes the view into it, Cancel keeps it,
// the caller's object never changes), a conversion ends with its own code and the
// edited copy, the preview scale defaults to 260, and help goes by the object's type.
#include "SkeinhubUI1/ObjectViews/Sheet/QorCanObjectEditController.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjects_AppliqueDrawing.h"
#include "CanFileManager/LineObjects.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/AppKit/Application.h"
#include "Platform/Foundation/RunLoop.h"
#include "SkeinhubUI1/ObjectViews/OtherViews/SimpleStitchViews.h"
#include "SkeinhubUI1/Pickers/AppliqueSelection/AppliqueSelectionWC.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

using namespace QorPlatform::AppKit;
using namespace ShapeListObjects;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::MakeRect;

// Records the identifiers the sheet asks help for. An empty list therefore means that the delegate
// was not called at all, not that it was called with an empty identifier.
class HelpSpy : public QorCanObjectEditControllerDelegate {
public:
    std::vector<std::string> asked;
    void QorCOEControllerShowHelpWithIdentifier(QorCanObjectEditController&, const std::string& id) override
    {
        asked.push_back(id);
    }
};

// Shared ground for the sheet tests: a key window to attach sheets to, and a list that collects
// the end code of each sheet. The end callback captures the fixture, and codes add up over several
// sheets, so loops clear the list before each round.
class ObjectEditSheet : public Headless::HeadlessTest {
protected:
    ObjectEditSheet()
    {
        // Copied into a string because the next setlocale call may overwrite the text behind the
        // returned pointer.
        m_locale = std::setlocale(LC_NUMERIC, nullptr);
        // The tests type lengths with a point, such as 4.5, which a locale with a decimal comma
        // could read differently.
        std::setlocale(LC_NUMERIC, "C");
        parent = Make<Window>(MakeRect(50, 50, 800, 700));
        parent->MakeKeyAndOrderFront();
    }
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    ~ObjectEditSheet() override { std::setlocale(LC_NUMERIC, m_locale.c_str()); }

    // Opens the sheet on parent with metric units. The parent has to be set before the show call,
    // since without one nothing is shown. The sheet is returned even if it did not open, as
    // happens for an object without a property view, so its window should be used only where a
    // view is expected.
    std::shared_ptr<QorCanObjectEditController> Show(const MyObject& object)
    {
        auto sheet = Make<QorCanObjectEditController>();
        sheet->SetIsMetric(true);
        sheet->SetWindowForSheet(parent);
        sheet->ShowCanObjViewsWithDidEndFunction([this](long c) { codes.push_back(c); }, &object);
        return sheet;
    }
    // Gives null if the sheet has no view controller or one of another type.
    std::shared_ptr<SingleStitchVC> Single(const std::shared_ptr<QorCanObjectEditController>& sheet)
    {
        return std::dynamic_pointer_cast<SingleStitchVC>(sheet->CanObjViewController());
    }
    // Types into a field as a user would: Command-A selects the old text so that the new text
    // replaces it. The text is not committed here, which lets the tests see what each button does
    // with a pending edit. A failed assertion leaves only this helper, and the calling test goes
    // on.
    void Enter(const std::shared_ptr<Window>& window, const std::shared_ptr<TextField>& field, const std::string& text)
    {
        ASSERT_TRUE(window->MakeFirstResponder(field));
        harness.PressKey(0, kCommandKeyMask, "a");
        harness.Type(text);
    }
    std::shared_ptr<Control> Button(const std::shared_ptr<QorCanObjectEditController>& sheet, const std::string& title)
    {
        return harness.ControlWithTitle(*sheet->GetWindow(), title);
    }

    std::string m_locale;
    std::shared_ptr<Window> parent;
    std::vector<long> codes;
};

TEST_F(ObjectEditSheet, OKWritesTheEditedLengthIntoTheCopyOnly)
{
    SNormalStitch original({0, 0}, {100, 0}, 60);
    auto sheet = Show(original);
    auto view = Single(sheet);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(parent->AttachedSheet(), sheet->GetWindow());
    EXPECT_EQ(view->GetView()->Superview(), sheet->GetWindow()->ContentView());
    EXPECT_EQ(view->Realsize(), 260); // the default -1 is replaced
    EXPECT_EQ(sheet->Realsize(), 260);
    // One shown unit is ten stored ones, so 4.5 has to arrive as 45.
    Enter(sheet->GetWindow(), view->stitchLengthTF.lock(), "4.5"); // committed by OK
    harness.Click(Button(sheet, "OK"));
    EXPECT_EQ(codes, std::vector<long>{kQorCanObjectEditOK});
    auto result = std::dynamic_pointer_cast<const SNormalStitch>(sheet->ResultObject());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->stitchLength, 45);
    EXPECT_EQ(original.stitchLength, 60);
    // The test still holds the sheet and the view, so both must have been detached by the ending
    // itself and not by being destroyed.
    EXPECT_EQ(parent->AttachedSheet(), nullptr);
    EXPECT_EQ(view->GetView()->Superview(), nullptr);
}

TEST_F(ObjectEditSheet, CancelAndOKWithoutEditsKeepTheSettings)
{
    // A length of 33 is shown with a fraction, so OK without edits also proves that reading the
    // field back does not round the value.
    SNormalStitch original({0, 0}, {100, 0}, 33);
    for (const char* button : {"Cancel", "OK"}) {
        SCOPED_TRACE(button);
        codes.clear();
        auto sheet = Show(original);
        // Only the Cancel round types something. If Cancel committed the field, the 9 would show
        // up below as 90.
        if (std::string(button) == "Cancel")
            Enter(sheet->GetWindow(), Single(sheet)->stitchLengthTF.lock(), "9");
        harness.Click(Button(sheet, button));
        ASSERT_EQ(codes.size(), 1u);
        EXPECT_EQ(codes[0], std::string(button) == "OK" ? kQorCanObjectEditOK : kQorCanObjectEditCancel);
        auto result = std::dynamic_pointer_cast<const SNormalStitch>(sheet->ResultObject());
        ASSERT_NE(result, nullptr);
        // Even Cancel leaves a result to read, and it is a separate object with the old settings,
        // never the caller's own.
        EXPECT_NE(result.get(), &original);
        EXPECT_EQ(result->stitchLength, 33); // a typed length is not kept by Cancel
        EXPECT_EQ(original.stitchLength, 33);
        EXPECT_FALSE(sheet->RequestedConversion());
    }
}

TEST_F(ObjectEditSheet, EachConversionEndsWithOKAndTheUnchangedCopy)
{
    struct Case {
        const char* name;
        // The click handlers share one signature, so each row can name its handler and the loop
        // calls it directly, without a button and with a null sender.
        void (QorCanObjectEditController::*click)(const std::shared_ptr<QorPlatform::Foundation::Object>&);
        ObjectTypes asked;
    };
    const Case cases[] = {
        {"to jump", &QorCanObjectEditController::ClickConvertToJumpStitch, ObjectTypes::JumpStitch},
        {"to single", &QorCanObjectEditController::ClickConvertToSingleStitch, ObjectTypes::NormalStitch},
        {"to satin area", &QorCanObjectEditController::ClickConvertToSatinArea, ObjectTypes::SatinArea},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        codes.clear();
        SNormalStitch original({0, 0}, {100, 0}, 60);
        auto sheet = Show(original);
        // A pending edit that a conversion must leave out: if it were committed, the copy would
        // hold 50 and not 60.
        Enter(sheet->GetWindow(), Single(sheet)->stitchLengthTF.lock(), "5");
        ((*sheet).*c.click)(nullptr);
        // Callers apply the result on OK; the typed length is not written into the copy.
        EXPECT_EQ(codes, std::vector<long>{kQorCanObjectEditOK});
        // A conversion ends with the same code as a plain OK, so a caller can tell them apart only
        // by this value. It is empty after a plain OK, and for that reason it is checked before it
        // is read.
        ASSERT_TRUE(sheet->RequestedConversion());
        EXPECT_EQ(*sheet->RequestedConversion(), c.asked);
        auto result = std::dynamic_pointer_cast<const SNormalStitch>(sheet->ResultObject());
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->stitchLength, 60);
        EXPECT_EQ(original.stitchLength, 60);
    }
}

// In both cases the sheet stays closed and the end callback is not called, so a caller must not
// wait for a code. The check of codes at the end covers both attempts.
TEST_F(ObjectEditSheet, NothingIsShownWithoutAParentOrAView)
{
    SNormalStitch single;
    auto orphan = Make<QorCanObjectEditController>();
    orphan->ShowCanObjViewsWithDidEndFunction([this](long c) { codes.push_back(c); }, &single);
    // Without a parent not even the copy is made.
    EXPECT_EQ(orphan->ResultObject(), nullptr);

    SStopStitch stop; // no property view
    auto sheet = Show(stop);
    EXPECT_EQ(sheet->CanObjViewController(), nullptr);
    EXPECT_EQ(parent->AttachedSheet(), nullptr);
    EXPECT_TRUE(codes.empty());
}

TEST_F(ObjectEditSheet, HelpGoesByTheObjectsType)
{
    // An empty identifier means that there is no help for the type. The lookup is static and needs
    // no open sheet, so the table tests it alone, and the clicks below test that the button uses
    // it.
    const struct {
        ObjectTypes type;
        const char* id;
    } rows[] = {{ObjectTypes::RunningStitch, "EditLineRunnning"}, {ObjectTypes::SatinArea, "EditSatinArea"},
                {ObjectTypes::SpecialityFill2, "EditFillSpiral"}, {ObjectTypes::EchoFill, "EditEchoFill"},
                {ObjectTypes::CurvedCrosshatchFill, "EditFillCurvedCrosshatch"}, {ObjectTypes::NormalStitch, ""},
                {ObjectTypes::JumpStitch, ""}, {ObjectTypes::Alignment, ""}};
    for (const auto& row : rows)
        EXPECT_EQ(QorCanObjectEditController::HelpIdentifierForType(row.type), row.id) << uint32_t(row.type);

    auto spy = std::make_shared<HelpSpy>();
    SJumpStitch jump({0, 0}, {50, 50});
    auto jumpSheet = Show(jump);
    // The delegate may be set after the sheet is shown, since it is asked only when the button is
    // clicked.
    jumpSheet->SetDelegate(spy);
    harness.Click(Button(jumpSheet, "?"));
    EXPECT_TRUE(spy->asked.empty());
    // Closes this sheet so that the parent is free for the next one.
    harness.Click(Button(jumpSheet, "Cancel"));

    SRunningStitch line;
    auto lineSheet = Show(line);
    lineSheet->SetDelegate(spy);
    harness.Click(Button(lineSheet, "?"));
    // The same spy served both sheets, so a single entry also shows that the jump stitch added
    // none.
    EXPECT_EQ(spy->asked, std::vector<std::string>{"EditLineRunnning"});
    harness.Click(Button(lineSheet, "Cancel"));
}

TEST_F(ObjectEditSheet, TheModalEntryRunsTheWindowUntilOKOrCancel)
{
    SNormalStitch original({0, 0}, {100, 0}, 60);
    auto sheet = Make<QorCanObjectEditController>();
    bool asked = false;
    // The answer has to be in place before the modal call, which does not return until the window
    // has been answered. It presses OK on the sheet itself, so the result is written by the normal
    // path, and then gives the code that ends the modal run.
    harness.AnswerModal([&](ModalRequest&) {
        asked = true;
        sheet->SheetClickOK(nullptr);
        return kQorCanObjectEditOK;
    });
    const long code = sheet->RunAppModalWithObject(&original, "Single Stitch");
    EXPECT_TRUE(asked);
    EXPECT_EQ(code, kQorCanObjectEditOK);
    EXPECT_EQ(sheet->GetWindow()->Title(), "Single Stitch");
    ASSERT_NE(sheet->ResultObject(), nullptr);
    EXPECT_EQ(original.stitchLength, 60);
}

TEST_F(ObjectEditSheet, AnAppliquePieceIsEditedInTheFabricSheet)
{
    // Settings the sheet saves go into a domain of the test's own, apart from those of other tests
    // and programs.
    Application::Shared()->SetDefaultsDomain("com.skeinhub.object-edit-sheet-test");
    std::vector<long> ended;
    std::shared_ptr<SAppliqueDrawing> result;
    const auto handler = [&](long code, const SAppliqueDrawing& drawing) {
        ended.push_back(code);
        // The drawing comes by reference, so the handler takes a clone to look at after the call.
        // The shared pointer owns the clone before the cast, so it is freed even if the cast gives
        // null.
        result = std::dynamic_pointer_cast<SAppliqueDrawing>(std::shared_ptr<MyObject>(drawing.Clone()));
    };
    // Not an appliqué piece: nothing happens.
    SNormalStitch stitch({0, 0}, {100, 0}, 60);
    QorCanObjectEditController::ShowAppliqueDrawingSheetForObject(&stitch, parent, handler);
    EXPECT_EQ(parent->AttachedSheet(), nullptr);
    EXPECT_TRUE(ended.empty());

    // Without a piece margin the sheet has no margin controls, and OK adds none.
    SAppliqueDrawing plain;
    // The piece starts with a type other than the cutout chosen below, so a change that was kept
    // or dropped can be seen.
    plain.SetAplqType(AppliqueType::QuickApplique);
    plain.SetAplqRGBForQuickType(0x00102030);
    for (const char* ending : {"Cancel", "OK"}) {
        SCOPED_TRACE(ending);
        QorCanObjectEditController::ShowAppliqueDrawingSheetForObject(&plain, parent, handler);
        auto sheetWindow = parent->AttachedSheet();
        ASSERT_NE(sheetWindow, nullptr);
        // The sheet's controller is found as the delegate of the attached window.
        auto sheet = std::dynamic_pointer_cast<AppliqueSelectionWC>(sheetWindow->Delegate());
        ASSERT_NE(sheet, nullptr);
        EXPECT_FALSE(sheet->HasAppliquePieceMarginControls());
        sheet->Model()->SetSelectedAppliqueType(AppliqueSelectionModel::kCutout);
        // Moves the harness clock on by the preview delay, so that a preview put off by the change
        // of type is due before the button is clicked.
        harness.Advance(AppliqueSelectionModel::kPreviewDelay);
        harness.Click(harness.ControlWithTitle(*sheetWindow, ending));
        ASSERT_NE(result, nullptr);
        // The handler runs for Cancel too, with code 0 and the unchanged drawing, so callers have
        // to look at the code before they use the drawing.
        EXPECT_EQ(ended.back(), std::string(ending) == "OK" ? 1 : 0);
        EXPECT_FALSE(result->pieceMargin);
        // The OK round can start from the quick type again because the Cancel round before it left
        // the caller's piece alone.
        EXPECT_EQ(result->GetAplqType(), std::string(ending) == "OK" ? AppliqueType::CutOutApplique : AppliqueType::QuickApplique);
    }
    EXPECT_EQ(plain.GetAplqType(), AppliqueType::QuickApplique); // the caller's piece is never changed
    // Preview timers may still be waiting on the main run loop, which outlives this test.
    QorPlatform::Foundation::RunLoop::Main().InvalidateAllTimers();
}

} // namespace
