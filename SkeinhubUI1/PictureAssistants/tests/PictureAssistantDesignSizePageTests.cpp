// The design-size pages of the quick-create and photo-stitch assistants in a real
// assistant window with stand-in pages under the other keys: their names and layout, and
// where Continue leads for each type, with and without the page of the target key.
#include "SkeinhubUI1/PictureAssistants/PhotoStitch/PSADesignSizePage.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCADesignSizePage.h"

#include "SkeinhubUI1/PictureAssistants/PhotoStitch/PSAModel.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAModel.h"
#include "SkeinhubUI1/PictureAssistants/tests/PictureAssistantWindowTestSupport.h"

#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/TextField.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace QorPlatform::AppKit;
using QorPlatform::Foundation::Make;
using QorSoftware::Localization::ProgramLocalizedString;

class SizePageTest : public PictureAssistantTest::AssistantWindowTest {
protected:
    // The size page first, then "Neighbour" and stand-ins of the keys given; Continue
    // pressed on the size page. Answers the key of the page reached.
    std::string ContinueFrom(const std::shared_ptr<QorPageDesignSize>& page, const std::vector<std::string>& keys)
    {
        auto assistant = Make<QorAssistantWindow>("Assistant", true);
        assistant->addPage(page, true);
        StandIn(*assistant, "Neighbour");
        for (const auto& key : keys)
            StandIn(*assistant, key);
        ShowSheet(*assistant);
        harness.Click(assistant->button3());
        const std::string reached = CurrentKey(*assistant);
        // Back from a jump goes to the neighbouring page of the list, as the stand-ins let it.
        EndSheet(*assistant);
        return reached;
    }
};

TEST_F(SizePageTest, BothPagesNameThemselvesAndUseTheSharedLayout)
{
    auto qca = QCAModel::Create();
    auto psa = Make<PSAModel>(PSAModel::Size{100, 100});
    const struct {
        std::shared_ptr<QorPageDesignSize> page;
        const char* key;
    } cases[] = {{Make<QCADesignSizePage>(qca), "QCADesignSizePage"}, {Make<PSADesignSizePage>(psa), "PSADesignSizePage"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.page->key(), c.key);
        EXPECT_EQ(c.page->nibName(), "QorPageDesignSize");
        EXPECT_EQ(c.page->title(), ProgramLocalizedString("Design Size"));
        EXPECT_EQ(c.page->helpID(), std::optional<std::string>("AssistantCommon_DesignSize"));
        // The model is the shared page's model too.
        EXPECT_EQ(c.page->model().get(), c.key[0] == 'Q' ? static_cast<QorPlatform::Foundation::Object*>(qca.get())
                                                          : static_cast<QorPlatform::Foundation::Object*>(psa.get()));
        // The shared layout loads with its size fields.
        auto window = Make<Window>(QorPlatform::Foundation::MakeRect(40, 40, 600, 440));
        window->ContentView()->AddSubview(c.page->GetView());
        EXPECT_NE(harness.ViewWithIdentifier(*window, "ctrlWidthTF"), nullptr);
        EXPECT_NE(c.page->ctrlHeightTF.lock(), nullptr);
    }
}

TEST_F(SizePageTest, QuickCreateContinueGoesToTheMethodsFirstOwnPage)
{
    const std::vector<std::string> all{"QCAChooseThreadColorsPage", "QCAStitchOptionsPage", "QCAOutlinePage",
                                       "QCAMonochromeTresholdPage"};
    const struct {
        uint64_t type;
        std::vector<std::string> keys;
        const char* reached;
    } cases[] = {
        {QCAModel::kEmbroidery, all, "QCAChooseThreadColorsPage"},
        {QCAModel::kTrace, all, "QCAOutlinePage"},
        {QCAModel::kBorder, all, "QCAMonochromeTresholdPage"},
        // Without the page of the key the window moves to the neighbouring page.
        {QCAModel::kEmbroidery, {"QCAOutlinePage"}, "Neighbour"},
        {QCAModel::kBorder, {"QCAChooseThreadColorsPage", "QCAOutlinePage"}, "Neighbour"},
        // A type none of the three: the neighbouring page.
        {0, all, "Neighbour"},
        {9, all, "Neighbour"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.reached);
        auto model = QCAModel::Create();
        model->setType(c.type);
        EXPECT_EQ(ContinueFrom(Make<QCADesignSizePage>(model), c.keys), c.reached);
    }
}

TEST_F(SizePageTest, PhotoStitchContinueGoesToTheThreadColoursOrForLinearToItsOptions)
{
    const std::vector<std::string> all{"PSAChooseThreadColorsPage", "PSAOptionsPage", "PSAColorTileOptionsPage",
                                       "PSALinearOptionsPage"};
    const struct {
        uint64_t type;
        std::vector<std::string> keys;
        const char* reached;
    } cases[] = {
        {PSAModel::kColour, all, "PSAChooseThreadColorsPage"},
        {PSAModel::kSepia, all, "PSAChooseThreadColorsPage"},
        {PSAModel::kMonochrome, all, "PSAChooseThreadColorsPage"},
        {PSAModel::kColourTile, all, "PSAChooseThreadColorsPage"},
        {PSAModel::kLinear, all, "PSALinearOptionsPage"},
        {PSAModel::kLinear, {"PSAChooseThreadColorsPage"}, "Neighbour"},
        {PSAModel::kColour, {"PSALinearOptionsPage"}, "Neighbour"},
        {0, all, "Neighbour"},
        {6, all, "Neighbour"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.reached);
        auto model = Make<PSAModel>(PSAModel::Size{100, 100});
        model->setType(c.type);
        EXPECT_EQ(ContinueFrom(Make<PSADesignSizePage>(model), c.keys), c.reached);
    }
}

TEST_F(SizePageTest, WithoutAnAssistantThePageLetsTheWindowMoveOn)
{
    auto qca = QCAModel::Create();
    auto psa = Make<PSAModel>(PSAModel::Size{100, 100});
    psa->setType(PSAModel::kLinear);
    EXPECT_TRUE(Make<QCADesignSizePage>(qca)->nextPagePressed());
    EXPECT_TRUE(Make<PSADesignSizePage>(psa)->nextPagePressed());
    EXPECT_TRUE(Make<QCADesignSizePage>(nullptr)->nextPagePressed());
    EXPECT_TRUE(Make<PSADesignSizePage>(nullptr)->nextPagePressed());
}

} // namespace
