// The gradient sheet: its values mirror the editor's, Reset goes back to the opening
// markers, OK ends only once the density field commits, Cancel changes nothing the caller
// reads, and pictures are drawn before the window ever loads.
#include "SkeinhubUI1/ObjectViews/OtherUI/GradientSelectorWC.h"

#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Platform/Graphics/Image.h"

#include <gtest/gtest.h>

#include <clocale>
#include <fstream>

namespace {

using namespace QorPlatform;
using namespace QorPlatform::AppKit;

// Three markers with different densities and halfway values, so a list that was reordered or only
// partly copied does not compare equal.
GradientMarkers Opening()
{
    const auto t = QorSoftware::Qh4::MakeEmbThread(0, 128, 0, 40, QorSoftware::Qh4::MaterialType::Rayon, "", "", "");
    return {{t, 0, 0, 5}, {t, 0.5f, 0.2f, 10}, {t, 1, -0.4f, 20}};
}

class GradientSelectorSheet : public Headless::HeadlessTest {
protected:
    // The density field works with numbers as text, so the numeric locale is fixed to "C" for the
    // test. The old name is copied into a string first, because the pointer setlocale returns may
    // not survive the next call; the destructor restores it.
    GradientSelectorSheet()
    {
        m_locale = std::setlocale(LC_NUMERIC, nullptr);
        std::setlocale(LC_NUMERIC, "C");
        parent = Foundation::Make<Window>(Foundation::MakeRect(50, 50, 700, 500));
        parent->MakeKeyAndOrderFront();
    }
    ~GradientSelectorSheet() override { std::setlocale(LC_NUMERIC, m_locale.c_str()); }

    // Sets the values before GetWindow is first called, then runs the controller's window as a
    // sheet. The completion handler holds the controller, stores the result code and ends the
    // mirroring, so later edits in the view no longer reach the controller.
    std::shared_ptr<GradientSelectorWC> Begin()
    {
        auto wc = Foundation::Make<GradientSelectorWC>();
        wc->setMaxDensity(40);
        wc->setMultiColorDensity(6);
        wc->setIsColorMode(false);
        wc->setDensityMarkers(Opening());
        parent->BeginSheet(wc->GetWindow(), [this, wc](long c) {
            code = c;
            wc->unobserveAll();
        });
        harness.RunUntilIdle();
        return wc;
    }
    // Types over the field without pressing Return, so the text is still uncommitted when the
    // caller clicks a button. Command-A selects the old text first; otherwise the new text could
    // be added to it.
    void Enter(const std::shared_ptr<GradientSelectorWC>& wc, const std::string& text)
    {
        ASSERT_TRUE(wc->GetWindow()->MakeFirstResponder(wc->densityTF.lock()));
        harness.PressKey(0, kCommandKeyMask, "a");
        harness.Type(text);
    }
    std::shared_ptr<Control> Button(const std::shared_ptr<GradientSelectorWC>& wc, const std::string& title)
    {
        return harness.ControlWithTitle(*wc->GetWindow(), title);
    }

    std::string m_locale;
    std::shared_ptr<Window> parent;
    // Stays -1 while the sheet is open; OK sets it to 1 and Cancel to 0.
    long code = -1;
};

TEST_F(GradientSelectorSheet, StartsWithTheDefaultList)
{
    auto wc = Foundation::Make<GradientSelectorWC>();
    ASSERT_EQ(wc->densityMarkers().size(), 2u);
    EXPECT_FLOAT_EQ(wc->densityMarkers()[1].position, 1);
    EXPECT_FLOAT_EQ(wc->densityMarkers()[0].density, 1);
    EXPECT_EQ(wc->densityMarkers()[0].embThread->colours.front().rgb, 0x0000FFu);
    // Reset has something to go back to even before any list is set.
    EXPECT_EQ(wc->resetMarkers(), wc->densityMarkers());
    EXPECT_EQ(wc->MaxDensity(), 40);
    EXPECT_FALSE(wc->isColorMode());
}

TEST_F(GradientSelectorSheet, EditsReachTheCallerOnlyThroughOK)
{
    auto wc = Begin();
    // The controller's outlet is weak, so this pointer keeps the view alive for the check made
    // after the sheet has ended.
    auto view = wc->gradientFillView.lock();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->maxDensity(), 40);
    EXPECT_EQ(view->densityMarkers(), Opening());
    const std::string folder = ::testing::TempDir();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement.
    std::ofstream(folder + "/GradientSelectorWC.txt") << harness.RecordingText(*wc->GetWindow());
    ASSERT_TRUE(harness.WriteSnapshotPng(*wc->GetWindow(), folder + "/GradientSelectorWC.png"));
    // The snapshot must always be written, but its format is checked only where pngcheck is
    // installed.
    if (QorTest::HaveTool("pngcheck")) {
        const auto check = QorTest::RunCommand("pngcheck '" + folder + "/GradientSelectorWC.png' 2>&1");
        EXPECT_TRUE(check.ok()) << check.output;
    }

    // The first marker is selected, so the new one lands between 0 and 0.5, at index 1 and
    // position 0.25, and becomes the selected marker.
    harness.Click(Button(wc, "Add"));
    EXPECT_EQ(wc->densityMarkers().size(), 4u); // mirrored
    Enter(wc, "33"); // committed by OK
    harness.Click(Button(wc, "OK"));
    EXPECT_EQ(code, 1);
    ASSERT_EQ(wc->densityMarkers().size(), 4u);
    // The new marker started with the mean of 5 and 10, which is 7.5. Finding 33 here shows that
    // OK committed the field before it ended the sheet.
    EXPECT_FLOAT_EQ(wc->densityMarkers()[1].density, 33);
    EXPECT_FLOAT_EQ(wc->densityMarkers()[1].position, 0.25f);
    // After unobserveAll the values stay those of the end of the sheet.
    view->clickRemove();
    // The view is back to three markers while the controller still reports four.
    EXPECT_EQ(wc->densityMarkers().size(), 4u);
}

TEST_F(GradientSelectorSheet, ResetGoesBackToTheOpeningMarkers)
{
    auto wc = Begin();
    harness.Click(Button(wc, "Add"));
    // Begin never sets a reset list itself, so this also shows that the markers given at the start
    // become the ones Reset returns to.
    harness.Click(Button(wc, "Reset"));
    EXPECT_EQ(wc->densityMarkers(), Opening());
    harness.Click(Button(wc, "Cancel"));
    EXPECT_EQ(code, 0);
}

TEST_F(GradientSelectorSheet, OKWithAFieldThatCannotCommitKeepsTheSheetOpen)
{
    auto wc = Begin();
    // A lone minus sign is not a number, so the field cannot commit it.
    Enter(wc, "-");
    std::string refusal;
    int refusals = 0;
    const auto answer = [&](ModalRequest& r) {
        ++refusals;
        refusal = r.alert ? r.alert->MessageText() : "?";
        return kAlertFirstButtonReturn;
    };
    // Two answers are queued because the refusal may be raised more than once; the count is only
    // printed on failure and not checked.
    harness.AnswerModal(answer);
    harness.AnswerModal(answer);
    harness.Click(Button(wc, "OK"));
    harness.RunUntilIdle();
    EXPECT_FALSE(refusal.empty()) << refusals;
    harness.PressKey(KeyCode::kEscape, 0, "\x1b");
    // Neither OK nor Escape has ended the sheet, so the code is still -1 and the markers are
    // untouched.
    EXPECT_EQ(code, -1);
    EXPECT_TRUE(parent->AttachedSheet());
    EXPECT_EQ(wc->densityMarkers(), Opening());
    // Cancel must work even though OK was refused over the same field, or the user would have no
    // way out.
    harness.Click(Button(wc, "Cancel"));
    EXPECT_EQ(code, 0);
}

TEST_F(GradientSelectorSheet, TheColourChoiceIsMirrored)
{
    auto wc = Begin();
    wc->gradientTypePopUp.lock()->SelectItemAtIndex(1);
    // Selecting an item from code does not send the control's action, so the handler is called by
    // hand.
    wc->gradientTypeChanged(nullptr);
    EXPECT_TRUE(wc->isColorMode());
    EXPECT_TRUE(wc->gradientFillView.lock()->isColorModeBool());
    // The selected marker's thread shows as a swatch in colour mode.
    ASSERT_TRUE(wc->threadImageView.lock()->Image());
    EXPECT_DOUBLE_EQ(wc->threadImageView.lock()->Image()->Size().width, 100);
    // Index 7 is past the three markers, so there is no thread to show and the swatch shrinks from
    // 100 wide to a picture 1 wide, not to a null image.
    wc->gradientFillView.lock()->setHitTestV(7 | QORGradientFillView::kMarkerBit); // past the end
    EXPECT_DOUBLE_EQ(wc->threadImageView.lock()->Image()->Size().width, 1);
    // The change is made in the view and read from the controller, which checks the mirroring in
    // that direction.
    wc->gradientFillView.lock()->setMultiColorDensity(9);
    EXPECT_EQ(wc->multiColorDensity(), 9);
    harness.Click(Button(wc, "OK"));
    EXPECT_EQ(code, 1);
}

TEST_F(GradientSelectorSheet, PicturesBeforeTheWindowLoads)
{
    auto wc = Foundation::Make<GradientSelectorWC>();
    wc->setDensityMarkers(Opening());
    const auto image = wc->imageOfGradient({80, 20});
    ASSERT_TRUE(image);
    EXPECT_DOUBLE_EQ(image->Size().width, 80);
    // Drawing the picture must not load the window as a side effect.
    EXPECT_FALSE(wc->IsWindowLoaded());
}

} // namespace
