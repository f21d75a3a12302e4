// The monogram page base: the preview follows the model only while the page is active,
// a released page is never called, and the zoom feedback passes on real changes only.
#include "SkeinhubUI1/DesignAssistants/Monogram/MAPageBaseVC.h"

#include "Platform/AppKit/Layout.h"
#include "SkeinhubUI1/DesignAssistants/tests/MonogramFixture.h"

#include <gtest/gtest.h>

using namespace MonogramTests;
using namespace QorPlatform;

namespace {

class MATestPage : public MAPageBaseVC {
    QOR_OBJECT(MATestPage, MAPageBaseVC)
public:
    using MAPageBaseVC::MAPageBaseVC;
};

class MonogramPageBase : public MonogramFixture {
protected:
    void SetUp() override
    {
        MonogramFixture::SetUp();
        if (!AppKit::HasLayout("MATestPage"))
            AppKit::RegisterLayout("MATestPage", [](AppKit::LayoutContext& ctx) { MAPageBaseVC::BuildPageFrame(ctx); });
        model = MAModel::init();
        page = Foundation::Make<MATestPage>(model);
        page->GetView();
        page->initializePage(nullptr);
    }
    std::shared_ptr<MAModel> model;
    std::shared_ptr<MATestPage> page;
};

TEST_F(MonogramPageBase, PreviewFollowsRegenerationsOnlyWhileThePageIsActive)
{
    auto preview = page->ctrlPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->hasStitch && preview->isPreview);
    EXPECT_EQ(preview->controller(), page);

    page->activatePage();
    EXPECT_TRUE(page->isObservingPreview());
    EXPECT_EQ(preview->photoInput(), model->previewImage());
    model->setUseBorder(false);
    EXPECT_EQ(preview->photoInput(), model->previewImage());

    page->deactivatePage();
    EXPECT_FALSE(page->isObservingPreview());
    const auto shown = preview->photoInput();
    model->setUseBorder(true);
    EXPECT_NE(model->previewImage(), nullptr);
    EXPECT_NE(preview->photoInput(), model->previewImage());
    EXPECT_EQ(preview->photoInput(), shown);

    page->activatePage();
    EXPECT_EQ(preview->photoInput(), model->previewImage());
}

TEST_F(MonogramPageBase, APageReleasedWhileActiveIsNeverCalledAgain)
{
    page->activatePage();
    std::weak_ptr<MATestPage> gone = page;
    page.reset();
    EXPECT_TRUE(gone.expired());
    model->setUseBorder(false); // would reach the released page through its observation
    EXPECT_EQ(model->useBorder(), false);
}

TEST_F(MonogramPageBase, ZoomFeedbackPassesOnChangesAboveOneTenThousandth)
{
    auto preview = page->ctrlPreview();
    page->activatePage();
    std::vector<double> seen;
    auto token = Foundation::Observe(page, "zoomPercentage", Foundation::kObserveNew,
                                     [&](const Foundation::ObservedChange& c) { seen.push_back(c.newValue.AsDouble()); });
    // The user zooms the view: the page takes the zoom, once.
    preview->ZoomPercentOfRealSize(80, true);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen.back(), preview->CurrentPercentOfRealSize(), 1e-9);
    EXPECT_NEAR(page->zoomPercentage().AsDouble(), 80, 0.01);
    page->setZoomPercentageFromViewScale(0); // the same zoom again: nothing
    EXPECT_EQ(seen.size(), 1u);

    // A control sets the zoom: the view follows, and its report close to the value is
    // not passed back.
    seen.clear();
    page->SetValueForKey(Foundation::Value(50.0), "zoomPercentage");
    EXPECT_NEAR(preview->CurrentPercentOfRealSize(), 50.0, 0.01);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_DOUBLE_EQ(seen.front(), 50.0);
}

} // namespace
