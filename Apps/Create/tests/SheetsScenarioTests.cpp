// The digitizer's panels reached as a user reaches them: Design > Insert SuperDesigns…
// with its size field following the program's unit.
#include "Apps/Create/ConfigureSettings.h"
#include "Apps/Create/OtherUI/SuperDesignViewController.h"
#include "Apps/Create/SharedData.h"
#include "Apps/Create/tests/CreateFixture.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"

#include <gtest/gtest.h>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware;
using namespace QorSoftware::Create;

using SheetsScenarioTest = Testing::CreateTest;

TEST_F(SheetsScenarioTest, TheSuperDesignPanelOpensFromTheMenuAndFollowsTheUnit)
{
    OpenSampleFlower();
    const auto settings = SharedData::configureSettings();
    settings->SetIsMetric(Foundation::Value(true));
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Insert SuperDesigns…"));
    harness.RunUntilIdle();
    const auto panel = delegate->superDesignsPanel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_EQ(panel->Title(), "Insert SuperDesigns");
    EXPECT_EQ(panel->FrameAutosaveName(), "QorCreateInsertSuperDesignsPanel");
    EXPECT_EQ(panel->MaxSize(), (Foundation::Size{800, 800}));
    const auto gallery = std::dynamic_pointer_cast<SuperDesignViewController>(delegate->superDesignsController());
    ASSERT_TRUE(gallery);
    EXPECT_TRUE(gallery->applyButtonEnabled());
    auto field = gallery->letterSizeTF.lock();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->GetWindow(), panel);
    const std::string metric = field->StringValue();
    EXPECT_NE(metric.find("mm"), std::string::npos) << metric;
    for (int i = 0; i < 1000; ++i)
        settings->SetIsMetric(Foundation::Value(i % 2 == 0));
    harness.RunUntilIdle();
    EXPECT_EQ(field->StringValue().find("mm"), std::string::npos) << field->StringValue();
    // Apply without a document that inserts does nothing; a second request only brings it forward.
    panel->Close();
    ASSERT_TRUE(harness.ChooseMenuItem("Design/Insert SuperDesigns…"));
    EXPECT_EQ(delegate->superDesignsPanel(), panel);
    EXPECT_TRUE(panel->IsVisible());
    settings->SetIsMetric(Foundation::Value(true));
}
