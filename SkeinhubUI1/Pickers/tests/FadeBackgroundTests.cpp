// The background fade sheet: one notice per change of value (none for an equal value,
// again for a return to the start), live while the slider is dragged, and Close ending
// the sheet with 1 keeping the last value.
#include "SkeinhubUI1/Pickers/SmallEditors/FadeBackgroundController.h"

#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <gtest/gtest.h>

namespace {

using namespace QorPlatform::AppKit;
using QorPlatform::Foundation::Make;
using QorPlatform::Foundation::MakeRect;
using QorPlatform::Foundation::Notification;
using QorPlatform::Foundation::NotificationCenter;

class FadeBackgroundSheet : public Headless::HeadlessTest {
protected:
    FadeBackgroundSheet()
    {
        fade = Make<FadeBackgroundController>();
        fade->setSliderPct(40); // before anyone listens, as a caller starts it
        token = NotificationCenter::Default().AddObserver(kFadeBackgroundNotification, fade, [this](const Notification& n) {
            EXPECT_EQ(n.object, fade);
            EXPECT_TRUE(n.userInfo.IsNil());
            seen.push_back(std::static_pointer_cast<FadeBackgroundController>(n.object)->sliderPct());
        });
    }
    std::shared_ptr<FadeBackgroundController> fade;
    NotificationCenter::Token token;
    std::vector<int32_t> seen;
};

TEST_F(FadeBackgroundSheet, EachChangeOfValuePostsOnce)
{
    fade->setSliderPct(40);
    fade->setSliderPct(55);
    fade->setSliderPct(55);
    fade->setSliderPct(40); // back to the start: a change too
    EXPECT_EQ(seen, (std::vector<int32_t>{55, 40}));
}

TEST_F(FadeBackgroundSheet, TheSliderPostsLiveAndCloseKeepsTheLastValue)
{
    auto parent = Make<Window>(MakeRect(50, 50, 600, 500));
    parent->MakeKeyAndOrderFront();
    auto sheet = fade->GetWindow();
    long code = -1;
    parent->BeginSheet(sheet, [&](long c) { code = c; });
    auto slider = std::dynamic_pointer_cast<Slider>(harness.ViewWithIdentifier(*sheet, "sliderPct"));
    ASSERT_NE(slider, nullptr);
    EXPECT_DOUBLE_EQ(slider->DoubleValue(), 40);
    const auto bounds = slider->Bounds();
    harness.Drag(slider, {slider->KnobRect().origin.x + slider->KnobRect().size.width / 2, bounds.size.height / 2},
                 {bounds.size.width - 1, bounds.size.height / 2}, 4);
    ASSERT_GE(seen.size(), 2u); // while dragging, not only at the end
    EXPECT_EQ(seen.back(), 100);
    EXPECT_EQ(fade->sliderPct(), 100);
    for (std::size_t i = 1; i < seen.size(); ++i)
        EXPECT_NE(seen[i], seen[i - 1]); // never twice for one value
    harness.Click(harness.ControlWithTitle(*sheet, "Close"));
    EXPECT_EQ(code, 1);
    EXPECT_EQ(fade->sliderPct(), 100);
}

} // namespace
