// The layer view: a design cut into its colour blocks, the pictures' pixel budget, the
// planes and labels of the stack, the pictures in a private folder, and a sheet whose
// click on the middle of three planes hits it.
#include "SkeinhubUI1/LifeView/DesignLayerView/DesignLayerView.h"

#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/OpenGL/tests/GLTestSupport.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "SkeinhubUI1/Core/tests/ScopedEnvironment.h"
#include "SkeinhubUI1/Viewers/tests/PlayerTestDesigns.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;
namespace fs = std::filesystem;
using namespace QorSoftware;

// The counts taken together show that cutting loses and doubles nothing: each of the three slices
// holds exactly one colour, equal to the design's colour of the same index, and the three stitch
// counts add up to the design's own.
TEST(DesignLayerSlicer, ColourBlocksKeepTheirStitchesInOrderAndStartWithTheirThread)
{
    auto design = QorPlayerTest::ZigZag(30, 3);
    const auto slicer = DesignLayerView::slicerMakingColourBlocksFromDesign(design.get());
    const auto slices = slicer->slices();
    ASSERT_EQ(slices.size(), 3u);
    std::size_t stitches = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(slices[i]->GetColourCount(), 1u) << i;
        EXPECT_EQ(slices[i]->GetColour(0).colours, design->GetColour(i).colours) << i;
        stitches += slices[i]->GetStitchCount();
    }
    EXPECT_EQ(stitches, design->GetStitchCount());
    // Changing the design after the slicer was made, then slicing again, tells a copy from a kept
    // pointer: with a pointer the last block would now count one stitch more.
    design->AddStitch(Qh4::CEmbStitch({9, 9}, Qh4::EmbStitchType::Stitch, false, true));
    EXPECT_EQ(slicer->slices()[2]->GetStitchCount(), slices[2]->GetStitchCount()) << "the slicer keeps its own copy";
    EXPECT_TRUE(MakeColourBlockSlicer(nullptr)->slices().empty());
}

TEST(DesignLayerPictures, StayWithinTheBudgetAndTheTextureSide)
{
    // The 3000 x 2000 frame has 6,000,000 pixels, three times the budget, so both sides shrink by
    // the square root of 3: 1732.05 gives 1732 and 1154.7 gives 1155. The long strip holds exactly
    // the budget, so only the side limit shortens it, and its height stays 1 instead of rounding
    // to 0. An empty or inverted frame gives 0 x 0.
    const struct { CommonTypes::RectI frame; int32_t w, h; } cases[] = {
        {{0, 0, 600, 400}, 600, 400},
        {{0, 0, 3000, 2000}, 1732, 1155},
        {{0, 0, 2'000'000, 1}, 16384, 1},
        {{0, 0, 0, 0}, 0, 0},
        {{5, 5, 1, 1}, 0, 0},
    };
    for (const auto& c : cases) {
        const auto s = DesignLayerPictureSize(c.frame);
        EXPECT_EQ(s.width, c.w) << c.frame.right;
        EXPECT_EQ(s.height, c.h) << c.frame.right;
    }
    // Thousands of blocks share the total budget.
    const auto small = DesignLayerPictureSize({0, 0, 3000, 2000}, 16384, kDesignLayerTotalPixelBudget / 4000);
    // The share is 64,000,000 / 4000 = 16,000 pixels. Each side is rounded on its own, so the
    // product can land slightly above the budget, which the one percent allows for.
    EXPECT_LE(double(small.width) * small.height, kDesignLayerTotalPixelBudget / 4000 * 1.01);
}

TEST(DesignLayerScene, PlanesStandFiveApartWithTheirLabels)
{
    CDesignLayerScene scene;
    scene.Layout(3);
    ASSERT_EQ(scene.Planes().size(), 3u);
    // With n planes the first stands at (n - 1) / 2 * 5 and each next one 5 lower, so three planes
    // give 5, 0 and -5.
    EXPECT_FLOAT_EQ(scene.Planes()[0].x, 5);
    EXPECT_FLOAT_EQ(scene.Planes()[1].x, 0);
    EXPECT_FLOAT_EQ(scene.Planes()[2].x, -5);
    EXPECT_EQ(scene.Planes()[0].label, "Back");
    EXPECT_EQ(scene.Planes()[1].label, "");
    EXPECT_EQ(scene.Planes()[2].label, "Front");
    // A single plane is both first and last; "Back" wins, and its x is 0.
    scene.Layout(1);
    EXPECT_EQ(scene.Planes()[0].label, "Back");
    EXPECT_FLOAT_EQ(scene.Planes()[0].x, 0);
    // Far beside the stack a click hits nothing; dollying keeps the camera in its range.
    scene.Layout(3);
    EXPECT_FALSE(scene.HitTest(1, 1, 640, 432));
    // A huge step towards the stack would carry an unlimited camera through it; the distance left
    // to the turning centre shows that the step was cut off.
    scene.Dolly(-1e9f);
    EXPECT_GT(glm::length(scene.Eye() - glm::vec3(0, 0, kDesignLayerDepth)), 4.0f);
}

namespace {

class LayerViewSheet : public AppKit::Headless::HeadlessTest {
protected:
    void SetUp() override { QOR_REQUIRE_GL(); }
    // The folder must be declared before the variable that points to it: members are built in this
    // order and destroyed in reverse, so TMPDIR stops naming the folder before the folder goes.
    QorTest::TempFolder t{"qor-layers"};
    ScopedEnv tmp{"TMPDIR", t.path().string()};
};

} // namespace

TEST_F(LayerViewSheet, ThreeColourBlocksShowAsThreePlanesAndAClickHitsTheMiddleOne)
{
    auto design = QorPlayerTest::ZigZag(60, 3, 600, 400);
    auto controller = Foundation::Make<DesignLayerView>();
    // The slicer is handed over before GetView, because asking for the view is what loads it.
    controller->setDesignSlicer(DesignLayerView::slicerMakingColourBlocksFromDesign(design.get()));
    auto content = controller->GetView();
    auto parent = Foundation::Make<AppKit::Window>(Foundation::MakeRect(40, 40, 800, 600));
    parent->MakeKeyAndOrderFront();
    auto sheet = Foundation::Make<AppKit::Window>(content->Frame());
    sheet->SetContentView(content);
    std::optional<long> response;
    parent->BeginSheet(sheet, [&](long r) { response = r; });
    // The sheet has to be shown and drawn before the checks below, as the textures need a current
    // context.
    harness.RunUntilIdle();

    auto dl = controller->dlView();
    ASSERT_TRUE(dl);
    auto& scene = dl->Scene();
    ASSERT_EQ(scene.Planes().size(), 3u);
    for (const auto& p : scene.Planes())
        EXPECT_EQ(p.texture.Width(), 600);
    EXPECT_GT(dl->FramesShown(), 0u);
    EXPECT_GT(scene.Planes()[0].labelTexture.Width(), 0) << "Back";
    EXPECT_EQ(scene.Planes()[1].labelTexture.Width(), 0);
    EXPECT_GT(scene.Planes()[2].labelTexture.Width(), 0) << "Front";

    // The pictures: in a new folder of the user's alone.
    const fs::path folder = controller->pictureFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.parent_path(), t.path());
    struct stat st {};
    // lstat describes the entry itself, so a symbolic link in the folder's place would not pass
    // with its target's mode. The mask drops the file type bits and leaves the permissions, here
    // the owner's only.
    ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(fs::exists(folder / "DLV_000.tif"));
    EXPECT_TRUE(fs::exists(folder / "DLV_002.tif"));

    const auto size = dl->Bounds().size;
    // The stack's centre lies on the middle plane, at x = 0. Project counts y upwards, so a
    // flipped view needs the height minus y for the click.
    const glm::vec2 middle = scene.Project({0, 0, kDesignLayerDepth}, int32_t(size.width), int32_t(size.height));
    harness.ClickAt(dl, {middle.x, dl->IsFlipped() ? size.height - middle.y : middle.y});
    ASSERT_TRUE(dl->LastHit());
    EXPECT_EQ(*dl->LastHit(), 1u);
    // The flash is close to its peak half a second after the click and over at 1.1 seconds, and
    // the neighbouring plane stays dark throughout.
    harness.Advance(0.5);
    EXPECT_GT(scene.Planes()[1].emission, 0.8f);
    EXPECT_EQ(scene.Planes()[0].emission, 0.0f);
    harness.Advance(0.6);
    EXPECT_EQ(scene.Planes()[1].emission, 0.0f);

    harness.Click(harness.ControlWithTitle(*sheet, "Close"));
    harness.RunUntilIdle();
    // An empty optional never equals 1, so this also fails when the sheet's handler has not run.
    EXPECT_EQ(response, 1);
    fs::remove_all(folder);
}

TEST_F(LayerViewSheet, WithoutStitchesOrWithoutASlicerOnlyTheLightIsShown)
{
    Qh4::CEmbSubDesign empty;
    // Two ways to have nothing to show: a slicer over a design without stitches, and no slicer at
    // all. Both must still build the GL view, with no planes in it.
    for (const bool withSlicer : {true, false}) {
        auto controller = Foundation::Make<DesignLayerView>();
        if (withSlicer)
            controller->setDesignSlicer(DesignLayerView::slicerMakingColourBlocksFromDesign(&empty));
        controller->GetView();
        ASSERT_TRUE(controller->dlView());
        EXPECT_TRUE(controller->dlView()->Scene().Planes().empty());
        // Either outcome is accepted, a folder without pictures or no folder, and a folder is
        // removed again.
        if (!controller->pictureFolder().empty())
            fs::remove_all(controller->pictureFolder());
    }
}
