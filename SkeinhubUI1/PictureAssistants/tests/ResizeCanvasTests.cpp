// The two canvas resize sheets, shown on a document window and driven as a user would:
// the proportion lock, the sizes handed back, the units, the percentages and the help.
#include "SkeinhubUI1/PictureAssistants/ResizeCanvas/QORResizeCanvasPercentVC.h"
#include "SkeinhubUI1/PictureAssistants/ResizeCanvas/QORResizeCanvasVC.h"
#include "SkeinhubUI1/PictureAssistants/ResizeCanvas/ResizeCanvasLayouts.h"

#include "SkeinhubUI1/PictureAssistants/tests/CanvasSheetGoldens.h"
#include "SkeinhubUI1/PictureAssistants/tests/HelpListener.h"

#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace QorPlatform::AppKit;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::MakeRect;
using QorPlatform::Foundation::Size;

using PictureAssistantTest::HelpListener;

// The document's controller and each opened sheet have the same listener as next responder, so a
// help request that climbs out of a sheet ends up in listener->asked. Sheet results collect in
// codes, which the looping tests that compare it clear between sheets.
class ResizeCanvasTest : public QorPlatform::AppKit::Headless::HeadlessTest {
protected:
    ResizeCanvasTest()
    {
        document = Make<Window>(MakeRect(40, 40, 900, 700));
        documentController = Make<WindowController>();
        documentController->SetWindow(document);
        documentController->SetNextResponder(listener);
        document->MakeKeyAndOrderFront();
    }
    // The end handler appends its code, so codes stays unchanged while the sheet is open. The idle
    // run lets the sheet finish appearing before a test clicks in it. The handler captures the
    // fixture, and the caller keeps the controller alive.
    void Open(WindowController& sheet)
    {
        sheet.SetNextResponder(listener);
        document->BeginSheet(sheet.GetWindow(), [this](long code) { codes.push_back(code); });
        harness.RunUntilIdle();
    }
    // The triple click selects the old text so that the typed text replaces it. Unless the text
    // carries its own Return, the field is still being edited when this returns. The assertion
    // ends this helper alone, not the test that called it.
    void SetField(const std::shared_ptr<TextField>& field, const std::string& text)
    {
        ASSERT_TRUE(field);
        harness.Click(field, 3);
        harness.Type(text);
    }

    std::shared_ptr<Window> document;
    std::shared_ptr<WindowController> documentController;
    std::shared_ptr<HelpListener> listener = Make<HelpListener>();
    std::vector<long> codes;
};

TEST_F(ResizeCanvasTest, SizesCrossInTenthsAndComeBackCutToWholeMillimetres)
{
    // Sizes go in as tenths of a millimetre and are read as millimetres: 2000 by 1000 becomes 200
    // by 100, ratio 200 / 100 = 2. The fraction survives here, 1237.9 giving 123.79; the cut comes
    // when the size is handed back.
    const struct {
        Size given;
        float width, height, ratio;
    } sizes[] = {
        {{2000, 1000}, 200, 100, 2},
        {{1000, 0}, 100, 0, 1},    // no height: ratio 1
        {{0, 1000}, 0, 100, 1},    // no width: ratio 1, not 0 (the lock would divide by it)
        {{1237.9, 500}, 123.79f, 50, 123.79f / 50},
    };
    for (const auto& s : sizes) {
        auto dialog = Make<QORResizeCanvasVC>();
        dialog->setCanvasSize(s.given);
        EXPECT_FLOAT_EQ(dialog->width(), s.width) << s.given.width;
        EXPECT_FLOAT_EQ(dialog->height(), s.height) << s.given.width;
        EXPECT_FLOAT_EQ(dialog->aspectRatio(), s.ratio) << s.given.width;
    }

    const struct {
        float mm;
        double tenths;
    } cuts[] = {{123.79f, 1230}, {99.99f, 990}, {150, 1500}, {0.5f, 0}, {0, 0}, {-4, 0}};
    // 123.79 mm is cut to 123 and returned as 1230, and 99.99 gives 990, so nothing is rounded up.
    // A negative width comes back as 0.
    for (const auto& c : cuts) {
        auto dialog = Make<QORResizeCanvasVC>();
        dialog->setCanvasSize({1000, 1000});
        dialog->setWidth(c.mm);
        EXPECT_EQ(dialog->getCanvasSize().width, c.tenths) << c.mm;
    }

    // Before any size: 100 by 100 mm, locked, ratio 1.
    auto fresh = Make<QORResizeCanvasVC>();
    EXPECT_EQ(fresh->getCanvasSize(), (Size{1000, 1000}));
    EXPECT_TRUE(fresh->locked());
    EXPECT_EQ(fresh->aspectRatio(), 1.0f);
}

TEST_F(ResizeCanvasTest, LockedSidesFollowEachOtherInBothControllers)
{
    auto bySize = Make<QORResizeCanvasVC>();
    auto byPercent = Make<QORResizeCanvasPercentVC>();
    // Both controllers are driven through their base and must give the same answers. At ratio 2 a
    // width of 150 sets the height to 150 / 2 = 75, and a height of 40 sets the width to 40 * 2 =
    // 80. The raw pointers are owned by the two variables above.
    for (QORResizeCanvasBase* dialog : std::vector<QORResizeCanvasBase*>{bySize.get(), byPercent.get()}) {
        dialog->setCanvasSize({2000, 1000});
        dialog->setWidth(150);
        EXPECT_FLOAT_EQ(dialog->height(), 75);
        EXPECT_EQ(dialog->getCanvasSize(), (Size{1500, 750}));
        dialog->setHeight(40);
        EXPECT_FLOAT_EQ(dialog->width(), 80);
        EXPECT_TRUE(dialog->locked());
    }
}

TEST_F(ResizeCanvasTest, TypedSizesFollowTheLockAndOkHandsThemBack)
{
    // The Return in the typed text ends the editing, so the other side can be read before OK is
    // clicked. In inches 200 mm shows as 200 / 25.4 = 7.87 and 75 mm as 2.95. If 149.86 were not
    // read back as 150, the cut to whole millimetres would hand back 1490.
    const struct {
        bool metric;
        const char* typed;
        const char* widthShown;
        const char* heightFollowing;
        double width, height;
    } cases[] = {
        {true, "150\r", "200 mm", "75 mm", 1500, 750},
        {false, "5.9\r", "7.87 \"", "2.95 \"", 1500, 750}, // 5.9 in is 149.86 mm, read back as 150
    };
    for (const auto& c : cases) {
        codes.clear();
        auto dialog = Make<QORResizeCanvasVC>();
        dialog->setMetric(c.metric);
        dialog->setCanvasSize({2000, 1000});
        Open(*dialog);
        auto width = dialog->m_widthTextBox.lock();
        ASSERT_TRUE(width);
        EXPECT_EQ(width->StringValue(), c.widthShown) << c.metric;
        EXPECT_EQ(dialog->lockImageName(), std::string(QORResizeCanvasBase::kLockedImage));
        SetField(width, c.typed);
        EXPECT_EQ(dialog->m_heightTextBox.lock()->StringValue(), c.heightFollowing) << c.metric;
        harness.Click(dialog->m_OKButton.lock());
        EXPECT_EQ(codes, std::vector<long>{1}) << c.metric;
        EXPECT_EQ(dialog->getCanvasSize(), (Size{c.width, c.height})) << c.metric;
        EXPECT_EQ(document->AttachedSheet(), nullptr);
    }
}

TEST_F(ResizeCanvasTest, RefusedSizesKeepTheSheetOpen)
{
    // These texts carry no Return, so the edit is still pending when OK is clicked, and the click
    // itself has to bring the value in and refuse it.
    for (const char* typed : {"0", "100000", "-5"}) {
        codes.clear();
        auto dialog = Make<QORResizeCanvasVC>();
        dialog->setCanvasSize({2000, 1000});
        Open(*dialog);
        SetField(dialog->m_widthTextBox.lock(), typed);
        // The answer is set up before the click because the alert is modal and comes up while the
        // click is being handled.
        harness.AnswerModal(0); // the range alert
        harness.Click(dialog->m_OKButton.lock());
        EXPECT_TRUE(codes.empty()) << typed;
        EXPECT_FLOAT_EQ(dialog->width(), 200) << typed;
        harness.Click(dialog->m_cancelButton.lock());
        EXPECT_EQ(codes, std::vector<long>{0}) << typed;
    }
}

TEST_F(ResizeCanvasTest, TurningTheLockOnMovesTheSideThatStaysInRange)
{
    // The canvas is 100 by 200 mm, ratio 0.5. With width 1000 the height becomes 1000 / 0.5 =
    // 2000. Width 2000 would need a height of 4000, so the height of 200 stays and the width
    // becomes 200 * 0.5 = 100.
    const struct {
        float width;
        float expectWidth, expectHeight;
    } cases[] = {
        {1000, 1000, 2000}, // the height follows the width
        {2000, 100, 200},   // 4000 mm would leave the height's range: the width follows instead
    };
    for (const auto& c : cases) {
        auto dialog = Make<QORResizeCanvasVC>();
        dialog->setCanvasSize({1000, 2000});
        Open(*dialog);
        auto lock = dialog->m_lockUnlockButton.lock();
        ASSERT_TRUE(lock);
        const auto lockedPicture = lock->Image();
        ASSERT_TRUE(lockedPicture);
        harness.Click(lock);
        EXPECT_TRUE(lock->Image());
        EXPECT_NE(lock->Image(), lockedPicture);
        EXPECT_FALSE(dialog->locked());
        EXPECT_EQ(dialog->lockImageName(), std::string(QORResizeCanvasBase::kUnlockedImage));
        dialog->setWidth(c.width);
        EXPECT_FLOAT_EQ(dialog->height(), 200);
        harness.Click(lock);
        EXPECT_TRUE(dialog->locked());
        EXPECT_FLOAT_EQ(dialog->width(), c.expectWidth) << c.width;
        EXPECT_FLOAT_EQ(dialog->height(), c.expectHeight) << c.width;
        // Only the dialog's own button is obeyed.
        auto other = Make<Button>(MakeRect(0, 0, 10, 10), ButtonType::PushOnPushOff);
        other->SetState(0);
        dialog->lockUnlockAction(other);
        EXPECT_TRUE(dialog->locked());
        dialog->cancelAction(nullptr);
    }
}

TEST_F(ResizeCanvasTest, KeepOriginalScaleFollowsTheRadioButtons)
{
    auto dialog = Make<QORResizeCanvasVC>();
    Open(*dialog);
    EXPECT_FALSE(dialog->keepOriginalScale());
    EXPECT_EQ(dialog->m_scaleRadioButton.lock()->State(), 1);
    harness.Click(dialog->m_keepOriginalRadioButton.lock());
    EXPECT_TRUE(dialog->keepOriginalScale());
    EXPECT_EQ(dialog->m_scaleRadioButton.lock()->State(), 0);
    harness.Click(dialog->m_scaleRadioButton.lock());
    EXPECT_FALSE(dialog->keepOriginalScale());
    dialog->dismissAction(nullptr);
    EXPECT_EQ(codes, std::vector<long>{0});

    auto byPercent = Make<QORResizeCanvasPercentVC>();
    EXPECT_FALSE(byPercent->keepOriginalScale());
}

TEST_F(ResizeCanvasTest, HelpAsksForEachDialogsPage)
{
    auto bySize = Make<QORResizeCanvasVC>();
    Open(*bySize);
    harness.Click(bySize->m_helpButton.lock());
    bySize->cancelAction(nullptr);
    auto byPercent = Make<QORResizeCanvasPercentVC>();
    Open(*byPercent);
    harness.Click(byPercent->m_helpButton.lock());
    byPercent->cancelAction(nullptr);
    EXPECT_EQ(listener->asked, (std::vector<std::string>{"ResizeCanvasHelp", "ResizeCanvasPercentageHelp"}));
}

TEST_F(ResizeCanvasTest, PercentageTypedWithTheLockTurnsEightHundredBySixHundredIntoHalf)
{
    auto dialog = Make<QORResizeCanvasPercentVC>();
    // 8000 by 6000 tenths is 800 by 600 mm, and this size is the hundred per cent that later
    // percentages refer to.
    dialog->setCanvasSize({8000, 6000});
    Open(*dialog);
    auto percent = dialog->m_widthPercentageTextBox.lock();
    ASSERT_TRUE(percent);
    EXPECT_EQ(percent->StringValue(), "100.0%");
    EXPECT_EQ(dialog->m_heightTextBox.lock()->StringValue(), "600");
    // Nothing ends the editing, so the size has to follow the text as it is typed. 50% of 800 is
    // 400, the lock divides that by 800 / 600 to get 300, and 300 of 600 reads 50.0%.
    SetField(percent, "50%");
    harness.RunUntilIdle();
    // The typed field keeps what was typed; the others show the new size.
    EXPECT_EQ(percent->DisplayedText(), "50%");
    EXPECT_FLOAT_EQ(dialog->width(), 400);
    EXPECT_FLOAT_EQ(dialog->height(), 300);
    EXPECT_EQ(dialog->m_widthTextBox.lock()->StringValue(), "400");
    EXPECT_EQ(dialog->m_heightTextBox.lock()->StringValue(), "300");
    EXPECT_EQ(dialog->m_heightPercentageTextBox.lock()->StringValue(), "50.0%");
    EXPECT_EQ(dialog->m_heightSlider.lock()->DoubleValue(), 300);
    harness.Click(dialog->m_OKButton.lock());
    EXPECT_EQ(codes, std::vector<long>{1});
    EXPECT_EQ(dialog->getCanvasSize(), (Size{4000, 3000}));
}

TEST_F(ResizeCanvasTest, PercentControllerClampsToItsSlidersAndKeepsTheProportion)
{
    // The canvas is 200 by 100 mm, ratio 2. At 0% the height stops at the minimum and the width is
    // twice that; stopping the width at the minimum would push the height to half of it. A height
    // of 1600 would need a width of 3200, past the maximum, so the width stops there and the
    // height takes half. 25 without a percent sign still means 25% of 100, which gives a height of
    // 25 and a width of 50.
    const auto minimum = QorResizeCanvasLayout::kMinSideMm, maximum = QorResizeCanvasLayout::kMaxSideMm;
    const struct {
        const char* field;
        const char* typed;
        double width, height;
    } cases[] = {
        {"m_widthPercentageTextBox", "0", 2 * minimum, minimum}, // the height stops at its minimum
        {"m_widthPercentageTextBox", "10000%", maximum, maximum / 2},
        {"m_widthTextBox", "100000", maximum, maximum / 2},
        {"m_heightTextBox", "1600", maximum, maximum / 2},       // the width stops at its maximum
        {"m_widthTextBox", "abc", 200, 100},                     // no number: nothing changes
        {"m_heightPercentageTextBox", "25", 50, 25},
    };
    for (const auto& c : cases) {
        auto dialog = Make<QORResizeCanvasPercentVC>();
        dialog->setCanvasSize({2000, 1000});
        Open(*dialog);
        auto field = std::dynamic_pointer_cast<TextField>(harness.ViewWithIdentifier(*dialog->GetWindow(), c.field));
        // The whole text is set at once and the change reported by hand, so the controller sees
        // 100000 directly and not the digits on the way to it.
        field->SetStringValue(c.typed);
        dialog->controlTextDidChange(field);
        EXPECT_FLOAT_EQ(dialog->width(), float(c.width)) << c.field << " " << c.typed;
        EXPECT_FLOAT_EQ(dialog->height(), float(c.height)) << c.field << " " << c.typed;
        EXPECT_EQ(field->StringValue(), c.typed);
        dialog->cancelAction(nullptr);
    }

    // Unlocked, the slider and the stepper move one side only.
    auto dialog = Make<QORResizeCanvasPercentVC>();
    dialog->setCanvasSize({2000, 1000});
    Open(*dialog);
    // With the lock still on, the slider's 300 would take the height to 150 and the stepper's 120
    // would take the width to 240. The percentages below refer to the size first set: 300 of 200
    // is 150%, 120 of 100 is 120%.
    harness.Click(dialog->m_lockUnlockButton.lock());
    ASSERT_FALSE(dialog->locked());
    auto slider = dialog->m_widthSlider.lock();
    slider->SetDoubleValue(300);
    dialog->sliderAction(slider);
    auto stepper = dialog->m_heightStepper.lock();
    stepper->SetDoubleValue(120);
    dialog->clickerAction(stepper);
    EXPECT_FLOAT_EQ(dialog->width(), 300);
    EXPECT_FLOAT_EQ(dialog->height(), 120);
    EXPECT_EQ(dialog->m_widthPercentageTextBox.lock()->StringValue(), "150.0%");
    EXPECT_EQ(dialog->m_heightPercentageTextBox.lock()->StringValue(), "120.0%");
}

TEST_F(ResizeCanvasTest, PercentagesOfANoughtOriginalReadAHundred)
{
    auto dialog = Make<QORResizeCanvasPercentVC>();
    // A height of 0 cannot be divided by, so the ratio is 1 and the percentage reads 100. The
    // height itself is found lifted to the minimum side once the sheet is open.
    dialog->setCanvasSize({500, 0});
    Open(*dialog);
    EXPECT_EQ(dialog->aspectRatio(), 1.0f);
    EXPECT_EQ(dialog->m_heightPercentageTextBox.lock()->StringValue(), "100.0%");
    EXPECT_FLOAT_EQ(dialog->height(), float(QorResizeCanvasLayout::kMinSideMm));
}

TEST_F(ResizeCanvasTest, SheetsMatchTheirGoldens)
{
    auto bySize = Make<QORResizeCanvasVC>();
    bySize->setCanvasSize({2000, 1000});
    Open(*bySize);
    CanvasSheetTest::ExpectGolden(harness, *bySize->GetWindow(), "ResizeCanvasBySize.png");
    bySize->cancelAction(nullptr);

    auto byPercent = Make<QORResizeCanvasPercentVC>();
    byPercent->setCanvasSize({8000, 6000});
    // The width changes before the sheet is shown, so the sheet opens on a size of 400 by 300 mm,
    // half the original 800 by 600.
    byPercent->setWidth(400);
    Open(*byPercent);
    CanvasSheetTest::ExpectGolden(harness, *byPercent->GetWindow(), "ResizeCanvasByPercentage.png");
    byPercent->cancelAction(nullptr);
}

} // namespace
