// The lettering options and frame size sheets against the least tabs: OK writes back,
// Cancel leaves the records, width and height are carried, the units of the field, and
// values past the bounds.
#include "Apps/Embroidery/ControlPanels/FramePanelController.h"
#include "Apps/Embroidery/ControlPanels/LetterPanelController.h"
#include "Apps/Embroidery/DialogTypeWindow/OptionSheets.h"

#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace QorPlatform;
using namespace QorSoftware::Studio;

namespace {

// Each test gets its own pair of panel controllers, since the test library builds a new fixture
// per test, so records edited in one test can't reach another.
class OptionSheetsTest : public AppKit::Headless::HeadlessTest {
protected:
    std::shared_ptr<LetterPanelController> letter = Foundation::Make<LetterPanelController>();
    std::shared_ptr<FramePanelController> frames = Foundation::Make<FramePanelController>();
};

TEST_F(OptionSheetsTest, OkWritesTheEditedValuesBackAndCancelLeavesTheRecords)
{
    *letter->getLetterOptions() = lparams{2.5f, 2, 1};
    *frames->getFrameProperties() = fparams{140, 90, 30, 1};
    // Cancel runs first and must leave the starting values. The records are then written again, so
    // the OK pass begins from the same 2.5 spacing, alignment 2 and letter size 30.
    for (bool ok : {false, true}) {
        auto sheet = Foundation::Make<LetterOptionsController>();
        sheet->setLetterPanel(letter);
        // The window is asked for before the checks because the outlets are weak pointers that are
        // locked and used without a null test; without a built window there would be nothing
        // behind them.
        sheet->GetWindow();
        EXPECT_FLOAT_EQ(sheet->lineSpacing(), 2.5f);
        EXPECT_EQ(sheet->alignment.lock()->SelectedSegment(), 2);
        sheet->setLineSpacing(4);
        sheet->alignment.lock()->SetSelectedSegment(1);
        auto frame = Foundation::Make<FramePropertiesController>();
        frame->setFramePanel(frames);
        frame->GetWindow();
        EXPECT_EQ(frame->frameSize(), 30);
        // The fraction checks the rounding: 45.4 has to arrive in the integer record as 45.
        frame->setFrameSize(45.4);
        if (ok) {
            sheet->letterOptionsOk(nullptr);
            frame->FramePropertiesOk(nullptr);
        } else {
            sheet->letterOptionsCancel(nullptr);
            frame->FramePropertiesCancel(nullptr);
        }
        const lparams& l = *letter->getLetterOptions();
        const fparams& f = *frames->getFrameProperties();
        EXPECT_FLOAT_EQ(l.lineSpacing, ok ? 4.0f : 2.5f) << ok;
        EXPECT_EQ(l.alignment, ok ? 1 : 2) << ok;
        EXPECT_EQ(f.lettersSize, ok ? 45 : 30) << ok;
        // Width and height are carried through unchanged.
        EXPECT_EQ(f.width, 140);
        EXPECT_EQ(f.height, 90);
        // The sheet has no edit for the unit here, so the metric flag must survive both ways of
        // closing.
        EXPECT_EQ(l.isMetric, 1);
        if (!ok) {
            *letter->getLetterOptions() = lparams{2.5f, 2, 1};
            *frames->getFrameProperties() = fparams{140, 90, 30, 1};
        }
    }
}

TEST_F(OptionSheetsTest, TheFieldsShowTheRecordsUnits)
{
    struct Case {
        char metric;
        int32_t letterType, frameType;
        const char* unit;
    };
    // A metric record expects field type 1 for spacing and 0 for frame size, with mm in the text;
    // an inch record expects 3 and 2, with the inch mark.
    const Case cases[] = {{1, 1, 0, "mm"}, {0, 3, 2, "\""}};
    for (const Case& c : cases) {
        *letter->getLetterOptions() = lparams{2.54f, 0, c.metric};
        // Just the flag changes, as the frame check looks at the field type and not at a size.
        frames->getFrameProperties()->isMetric = c.metric;
        auto sheet = Foundation::Make<LetterOptionsController>();
        sheet->setLetterPanel(letter);
        sheet->GetWindow();
        auto frame = Foundation::Make<FramePropertiesController>();
        frame->setFramePanel(frames);
        frame->GetWindow();
        EXPECT_EQ(sheet->fieldType(), c.letterType);
        EXPECT_EQ(frame->fieldType(), c.frameType);
        const std::string shown = sheet->lineSpacingTF.lock()->StringValue();
        EXPECT_NE(shown.find(c.unit), std::string::npos) << shown;
        if (!c.metric) {
            // 2.54 mm is 0.1 inch.
            EXPECT_NE(shown.find("0.1"), std::string::npos) << shown;
        }
        sheet->letterOptionsCancel(nullptr);
        frame->FramePropertiesCancel(nullptr);
    }
}

TEST_F(OptionSheetsTest, ValuesPastTheBoundsAreHeldAtThem)
{
    auto sheet = Foundation::Make<LetterOptionsController>();
    struct Spacing {
        float given, held;
    };
    // Spacing is held between 1 and 5. Not-a-number has to end at the lower bound, which a plain
    // pair of comparisons could let through, and 3.5 shows that a value inside the range stays
    // exact.
    for (const Spacing& s : {Spacing{std::numeric_limits<float>::quiet_NaN(), 1}, Spacing{1e30f, 5}, Spacing{0.2f, 1},
                             Spacing{3.5f, 3.5f}}) {
        sheet->setLineSpacing(s.given);
        EXPECT_FLOAT_EQ(sheet->lineSpacing(), s.held) << s.given;
    }
    auto frame = Foundation::Make<FramePropertiesController>();
    struct Size {
        double given;
        int held;
    };
    // Sizes run from 5 to 500 and are rounded, so 87.6 gives 88. The 1e300 case needs the bound
    // applied before the conversion to int, because converting a double that int can't hold is
    // undefined.
    for (const Size& s : {Size{4, 5}, Size{501, 500}, Size{1e300, 500}, Size{std::nan(""), 5}, Size{87.6, 88}}) {
        frame->setFrameSize(s.given);
        EXPECT_EQ(frame->frameSize(), s.held) << s.given;
    }
}

} // namespace
