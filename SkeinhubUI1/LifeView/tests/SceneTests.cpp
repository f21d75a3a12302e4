// The life view scene: camera orbit, pan and distance give the matrices worked out by
// hand; limits; the demo flight between keyframes; a scene of fabric, an appliqué, the
// design quad and twenty beads drawn off screen on llvmpipe.
#include "SkeinhubUI1/LifeView/ImageLoader.h"
#include "SkeinhubUI1/LifeView/Scene.h"
#include "SkeinhubUI1/LifeView/tests/LifeViewGLTest.h"

#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Platform/Graphics/BitmapImageRep.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <array>
#include <fstream>
#include <iterator>
#include <limits>

using namespace QorSoftware;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// One object plays both the scene's owner and its image loader, so a test can change the sizes the
// scene asks for and read back what the scene sent or loaded.
class FakeOwner : public CScene::IOwner, public IImageLoader {
public:
    float MmPerScreenPixel() const override { return mmPerPixel; }
    float QuadWidth() const override { return quad; }
    float QuadHeight() const override { return quad; }
    float DesignWidth() const override { return designW; }
    float DesignHeight() const override { return designH; }
    float DesignCentreX() const override { return 0; }
    float DesignCentreY() const override { return 0; }
    float DarkEffectAmount() const override { return 0; }
    float SolarEffectAmount() const override { return 0; }
    // The getter is const while Load has to append to loaded, hence the cast. The owner in the
    // fixture is not itself a const object, so writing through the returned pointer is defined.
    IImageLoader* ImageLoader() const override { return const_cast<FakeOwner*>(this); }
    void SetRealsizePct(float percent) override { realsize.push_back(percent); }
    // Every picture is a grey sphere map of 8 × 8.
    bool Load(const std::string& path, LoadedImage& out) override
    {
        loaded.push_back(path);
        // Eight pixels of four bytes make a row of 32 bytes. All four channels are 200, alpha
        // included, and the answer is true for any path, so a test need not put a picture on disk.
        out = {8, 8, 32, 32, std::vector<uint8_t>(8 * 8 * 4, 200)};
        return true;
    }
    // The sizes are in 0.1 mm: the quad of 1000 is the 100 mm behind the scale of 0.1, and the 800
    // × 600 design is 80 × 60 mm.
    float mmPerPixel = 0.25f, quad = 1000, designW = 800, designH = 600;
    std::vector<float> realsize;
    std::vector<std::string> loaded;
};

class SceneGL : public QorTest::LifeViewGLTest {
protected:
    void SetUp() override
    {
        QorTest::LifeViewGLTest::SetUp();
        // A skip or fatal failure inside the base's SetUp returns only from that function, so
        // without this check the scene would be built after a setup that did not finish.
        if (IsSkipped() || HasFatalFailure())
            return;
        scene = std::make_unique<CScene>(&owner);
        scene->Init();
        // 1280 × 720 is the aspect of 16:9 that the projection checks divide by.
        scene->OnResize(1280, 720);
    }
    void TearDown() override
    {
        // The scene goes before the base tears down, in the reverse order of SetUp, so its
        // destructor still finds what the base set up.
        scene.reset();
        QorTest::LifeViewGLTest::TearDown();
    }
    // Declared before the scene, which is given its address: members are destroyed in reverse
    // order, so the owner outlives the scene.
    FakeOwner owner;
    std::unique_ptr<CScene> scene;
};

// The list holds sixteen values column by column, as glm stores them. The translation is therefore
// at indexes 12 to 14: the -0.294 expected of the design matrix is index 14, column 3, row 2. A
// shorter list would be read past its end.
void ExpectMatrix(const glm::mat4& m, const std::vector<float>& columns, float tolerance = 1e-5f)
{
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(m[c][r], columns[size_t(c * 4 + r)], tolerance) << "column " << c << " row " << r;
}

} // namespace

TEST_F(SceneGL, TheCameraLooksDownTheAxisAtTheDesignAtItsDistance)
{
    scene->SetModelDistance(0.3f);
    scene->UpdateModelMatrix();
    // Quad of 100 mm: scale 0.1; the design quad lies 0.006 above the fabric level.
    ExpectMatrix(scene->DesignMatrix(), {0.1f, 0, 0, 0, 0, 0.1f, 0, 0, 0, 0, 0.1f, 0, 0, 0, -0.294f, 1});
    ExpectMatrix(scene->FrameMatrix(), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -0.3f, 1});
    // The fabric is three times the design's larger extent (80 mm).
    EXPECT_NEAR(scene->FabricMatrix()[0][0], 0.24f, 1e-6f);
    // Near and far are 1.2071, half the projection's 2.4142, times 0.001 and times 10.
    EXPECT_NEAR(scene->Near(), 0.0012071f, 1e-7f);
    EXPECT_NEAR(scene->Far(), 12.071f, 1e-3f);
    const glm::mat4& p = scene->Projection();
    // 2.4142136 is 1 / tan(22.5°), a vertical field of view of 45°. The horizontal entry is that
    // divided by the aspect of 1.7778, about 1.358.
    EXPECT_NEAR(p[1][1], 2.4142136f, 1e-5f);
    EXPECT_NEAR(p[0][0], 2.4142136f / (1280.0f / 720.0f), 1e-5f);
    // Column 2, row 3 is the -1 that makes w equal to -z, which is what divides by distance for a
    // camera looking down the negative axis.
    EXPECT_NEAR(p[2][3], -1.0f, 1e-6f);
    // This is the depth term for OpenGL's clip range of -1 to 1, about -1.0002 here.
    EXPECT_NEAR(p[2][2], -(12.071f + 0.0012071f) / (12.071f - 0.0012071f), 1e-5f);
    EXPECT_EQ(scene->Eye(), glm::vec3(0));
    ExpectMatrix(scene->View(), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
}

TEST_F(SceneGL, OrbitTurnsTheDesignAndPanMovesTheEyeInItsPlane)
{
    scene->SetModelDistance(0.3f);
    scene->AdjustSpinX(-30); // spin x = 30: Ry(-30°)
    scene->UpdateModelMatrix();
    const glm::mat4& d = scene->DesignMatrix();
    // 0.5235988 is 30° in radians. With the scale of 0.1 the cosine gives 0.0866 and the sine of
    // one half gives the two entries of 0.05, whose opposite signs fix the direction of the turn.
    EXPECT_NEAR(d[0][0], 0.1f * std::cos(0.5235988f), 1e-6f);
    EXPECT_NEAR(d[0][2], 0.05f, 1e-6f);
    EXPECT_NEAR(d[2][0], -0.05f, 1e-6f);

    scene->ResetSpinXY();
    // Spin is the negated sum of the adjustments, so -90 asks for +90 and stops at the limit.
    scene->AdjustSpinY(-90); // saturates at 70
    EXPECT_EQ(scene->SpinY(), 70.0f);
    // Clears the 70 left by the step above, so the pan is checked on an unturned view.
    scene->ResetSpinXY();
    scene->AdjustOffsetX(0.1f);
    scene->AdjustOffsetY(-0.05f);
    scene->UpdateModelMatrix();
    // With this owner the eye moves by a tenth of the offset: 0.1 gives 0.01 and -0.05 gives
    // -0.005. The view matrix carries the opposite translation.
    EXPECT_NEAR(scene->Eye().x, 0.01f, 1e-7f);
    EXPECT_NEAR(scene->Eye().y, -0.005f, 1e-7f);
    EXPECT_NEAR(scene->View()[3][0], -0.01f, 1e-7f);
    EXPECT_NEAR(scene->View()[3][1], 0.005f, 1e-7f);
    // Column vectors are multiplied from the right, so the view applies first and the projection
    // second.
    const glm::mat4 expected = scene->Projection() * scene->View();
    ExpectMatrix(scene->ViewProjection(), {expected[0][0], expected[0][1], expected[0][2], expected[0][3], expected[1][0],
                                           expected[1][1], expected[1][2], expected[1][3], expected[2][0], expected[2][1],
                                           expected[2][2], expected[2][3], expected[3][0], expected[3][1], expected[3][2],
                                           expected[3][3]});
}

TEST_F(SceneGL, AdjustmentsDistancesAndFieldsOfViewStayInsideTheLimits)
{
    struct Case {
        float d, spin, offset;
    };
    // The rows build on each other and their order matters. From 0, adjusting by 100 gives a spin
    // of -100, held at -70; adjusting by -200 then gives 130, held at 70. The last two rows expect
    // that state unchanged: an infinity that was clamped instead of ignored would flip the spin to
    // -70 and the offset to 0.25.
    const Case cases[] = {{100, -70, 0.25f}, {-200, 70, -0.25f}, {kNaN, 70, -0.25f}, {kInf, 70, -0.25f}};
    for (const Case& c : cases) {
        scene->AdjustSpinX(c.d);
        scene->AdjustOffsetX(c.d);
        EXPECT_EQ(scene->SpinX(), c.spin) << c.d;
        EXPECT_EQ(scene->OffsetX(), c.offset) << c.d;
    }
    for (float distance : {0.0f, -1.0f, kNaN, -kInf}) {
        scene->SetModelDistance(distance);
        EXPECT_EQ(scene->ModelDistance(), CScene::kMinDistance) << distance;
    }
    // Infinity goes to the minimum like the other values that are not finite, whereas a finite
    // distance that is too large goes to the maximum.
    scene->SetModelDistance(kInf);
    EXPECT_EQ(scene->ModelDistance(), CScene::kMinDistance);
    scene->SetModelDistance(1e6f);
    EXPECT_EQ(scene->ModelDistance(), CScene::kMaxDistance);
    scene->SetFieldOfView(0);
    EXPECT_EQ(scene->FieldOfView(), CScene::kMinFieldOfView);
    scene->SetFieldOfView(-3);
    EXPECT_EQ(scene->FieldOfView(), CScene::kMinFieldOfView);
    scene->SetFieldOfView(kNaN);
    EXPECT_EQ(scene->FieldOfView(), CScene::kMinFieldOfView);
    scene->SetFieldOfView(4);
    EXPECT_EQ(scene->FieldOfView(), CScene::kMaxFieldOfView);
    scene->UpdateModelMatrix();
    // The state here is the worst the loops above leave: greatest distance, widest field of view,
    // and spin and offset at their limits. The combined matrix must still hold only finite
    // numbers.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_TRUE(std::isfinite(scene->ViewProjection()[c][r]));
}

TEST_F(SceneGL, WithoutADesignOnlyTheDesignMatrixFollows)
{
    scene->SetModelDistance(0.3f);
    scene->UpdateModelMatrix();
    // A copy, so the later update cannot change the value it is compared with.
    const glm::mat4 fabric = scene->FabricMatrix();
    owner.designW = owner.designH = 0;
    scene->AdjustOffsetX(0.2f);
    scene->SetModelDistance(0.5f);
    scene->UpdateModelMatrix();
    // The design matrix still follows the new distance, -0.5 + 0.006 = -0.494. The fabric matrix
    // keeps its last value and the eye stays at the origin in spite of the offset of 0.2.
    EXPECT_NEAR(scene->DesignMatrix()[3][2], -0.494f, 1e-6f);
    EXPECT_EQ(scene->FabricMatrix(), fabric);
    EXPECT_EQ(scene->Eye(), glm::vec3(0));
}

TEST_F(SceneGL, TheJitterTableIsSmallAndTheSameEveryTime)
{
    const std::vector<float> first = scene->JitterTable();
    ASSERT_EQ(first.size(), 256u);
    for (float j : first) {
        EXPECT_GE(j, -0.05f);
        EXPECT_LE(j, 0.05f);
    }
    // Guards against a table of one repeated value, which would pass the range check.
    EXPECT_NE(first[0], first[1]);
    // A second scene fills its own table, so exact equality shows that the numbers do not depend
    // on the instance or on what was drawn before.
    CScene other(&owner);
    other.Init();
    EXPECT_EQ(other.JitterTable(), first);
}

TEST_F(SceneGL, TheBuiltInFlightHas26KeyframesAndLoops)
{
    ASSERT_TRUE(scene->LoadDemo());
    ASSERT_EQ(scene->Keyframes().size(), 26u);
    // The keyframes are 4 seconds apart and the flight includes the way back from the last to the
    // first: 26 × 4 = 104.
    EXPECT_EQ(scene->GetDemoDuration(), 104.0);
    EXPECT_EQ(scene->Keyframes()[5].offsetY, 0.02665f);
    EXPECT_EQ(scene->Keyframes()[25].realsizePct, 65.0f);
    scene->ComputeDemoAt(4.0); // keyframe 2 exactly
    EXPECT_FLOAT_EQ(scene->SpinX(), -14.0f);
    EXPECT_FLOAT_EQ(owner.realsize.back(), 40.0f);
    scene->ComputeDemoAt(104.0); // back at the first
    EXPECT_FLOAT_EQ(scene->SpinX(), 0.0f);
    // 20 seconds is the keyframe at index 5. The curve passes through its keyframes, so the stored
    // values come back without any blending.
    scene->ComputeDemoAt(5 * 4.0 + 0.0);
    EXPECT_FLOAT_EQ(scene->SpinX(), -4.0f);
    EXPECT_FLOAT_EQ(scene->SpinY(), 3.0f); // stored negated
    EXPECT_FLOAT_EQ(scene->OffsetX(), 0.01665f);
}

TEST_F(SceneGL, AThreeKeyframeFlightFollowsCatmullRomAndABadTrackKeepsTheCamera)
{
    const std::string path = (std::filesystem::temp_directory_path() / ("qor-flight-" + std::to_string(::getpid()))).string();
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // LoadDemo opens the file.
    std::ofstream(path) << "0 0 0 0 50\n10 -4 0.1 0 100\nnan 1 2 3 4\n20 8 0.2 0.1 50\n";
    ASSERT_TRUE(scene->LoadDemo(path));
    ASSERT_EQ(scene->Keyframes().size(), 3u) << "the line that is not finite is left out";
    // Halfway from the first to the second: the control points are the third, first,
    // second and third keyframe; weights -1/16, 9/16, 9/16, -1/16.
    scene->ComputeDemoAt(2.0);
    // -1/16 × 20 + 9/16 × 0 + 9/16 × 10 - 1/16 × 20 = 3.125. The third keyframe counts twice
    // because the loop makes it both the one before the first and the one after the second. By the
    // same weights the real size is 78.125.
    EXPECT_FLOAT_EQ(scene->SpinX(), 3.125f);
    EXPECT_FLOAT_EQ(scene->SpinY(), -(-0.0625f * 8 + 0.5625f * -4 - 0.0625f * 8));
    EXPECT_FLOAT_EQ(scene->OffsetX(), 0.5625f * 0.1f - 0.0625f * 0.4f);
    EXPECT_FLOAT_EQ(owner.realsize.back(), -0.0625f * 50 + 0.5625f * 50 + 0.5625f * 100 - 0.0625f * 50);
    const glm::mat4 turned = scene->DesignMatrix();

    scene->ComputeDemoAt(kNaN);
    EXPECT_EQ(scene->DesignMatrix(), turned);
    EXPECT_FALSE(scene->LoadDemo(path + ".missing"));
    // A failed load also drops the flight loaded before, so the duration is 0 and a later
    // ComputeDemoAt leaves the camera where it was.
    EXPECT_EQ(scene->GetDemoDuration(), 0.0);
    scene->ComputeDemoAt(1.0);
    EXPECT_EQ(scene->DesignMatrix(), turned);

    std::ofstream(path) << "12 6 0 0 80\n";
    ASSERT_TRUE(scene->LoadDemo(path));
    // A single keyframe serves as all four control points, and the weights sum to 1, so every time
    // gives the same camera.
    for (double t : {0.0, 1.3, 3.9}) {
        scene->ComputeDemoAt(t);
        EXPECT_FLOAT_EQ(scene->SpinX(), 12.0f) << t;
    }
    std::filesystem::remove(path);
}

namespace {

// Written into the bead's description and set as the pearls' identifier: the scene matches the two
// by this text.
const char* const kBeadUuid = "4b1d0c2e-0000-4000-8000-000000000001";

// RGBA pictures made here: a checked fabric, a red disc of thread with relief, an
// appliqué in blue and a round soft shadow.
std::vector<uint8_t> Picture(int side, const std::function<std::array<uint8_t, 4>(int, int)>& at)
{
    std::vector<uint8_t> p(size_t(side) * side * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const auto c = at(x, y);
            // Pixels are packed row by row with no padding, so pixel (x, y) starts at byte (y ×
            // side + x) × 4.
            std::copy(c.begin(), c.end(), p.begin() + (ptrdiff_t(y) * side + x) * 4);
        }
    return p;
}

void Fill(COpenGLTexture& texture, int side, const std::vector<uint8_t>& pixels, int colourspace, int sampler)
{
    texture.Init({side, side, 32, side * 4}, pixels.data(), colourspace);
    texture.SetSamplerState(sampler);
}

std::string PinPath() { return QOR_TEST_DATA_DIR "/SceneOnFabric.png"; }

} // namespace

TEST_F(SceneGL, AFabricAnAppliqueTheDesignAndTwentyBeadsMatchThePinnedPicture)
{
    if (!QorTest::HaveTool("python3"))
        GTEST_SKIP() << "python3 is not installed";
    constexpr int kW = 320, kH = 180;
    QorTest::ScratchFolder folder;
    folder.mkdir("beads");
    // Error output is merged into the captured text, so a failing script shows its message in the
    // assertion below.
    const auto made = QorTest::RunCommand("python3 '" QOR_TEST_DATA_DIR "/../../../../tools/make-bead-geometry' --shape pearl --size 30 --out '" +
                                          folder.path("beads/pearl30.bin") + "' 2>&1");
    ASSERT_TRUE(made.ok()) << made.output;
    folder.write("beads/pearl.qorres",
                 QorTest::Descriptor("bead", kBeadUuid, "Pearl", {},
                                     ",\"beadType\":\"pearl\"\n,\"defaultRGB\":\"FFFFFF\"\n,\"defaultSize\":\"30\"\n"
                                     ",\"displayOrder\":\"1\"\n,\"availableBeadGeometries\":{\"30\":\"pearl30.bin\"}\n"
                                     ",\"materialParameters\":{\"surfaceImage\":\"pearl.png\",\"blendMultiplyOverlay\":\"0.5\","
                                     "\"blendSolid\":\"0.25\"}\n"));
    // No assertion between here and the call that empties the settings can leave the test early,
    // so the scratch folder's path does not stay installed for later tests.
    QorTest::InstallSettings({{"BeadsSystemRootFolder", folder.wpath("beads")}});

    owner.quad = 1000;
    owner.designW = owner.designH = 500;
    // The same size as the framebuffer made further down, so the projection's aspect fits the
    // picture.
    scene->OnResize(kW, kH);
    scene->SetModelDistance(0.12f);
    scene->AdjustSpinX(-15);
    scene->AdjustSpinY(-20);
    scene->UpdateModelMatrix();

    // Squares of 4 pixels repeat every 8, so the 16 pixel tile joins without a seam. The two
    // colours are (210, 190, 160) and (170, 150, 120); red leads blue by 50 in both, which the
    // fabric check near the end relies on.
    Fill(scene->GetFabricTexture(), 16, Picture(16, [](int x, int y) {
             const uint8_t v = ((x / 4 + y / 4) % 2) ? 210 : 170;
             return std::array<uint8_t, 4>{v, uint8_t(v - 20), uint8_t(v - 50), 255};
         }),
         kOpenGLTextureSRGB, COpenGLTexture::kRepeat);
    const auto inDisc = [](int x, int y) { return (x - 32) * (x - 32) + (y - 32) * (y - 32) < 24 * 24; };
    Fill(scene->GetAlbedoTexture(), 64, Picture(64, [&](int x, int y) {
             return inDisc(x, y) ? std::array<uint8_t, 4>{200, 30, 40, 255} : std::array<uint8_t, 4>{0, 0, 0, 0};
         }),
         kOpenGLTextureSRGB, COpenGLTexture::kClampToBorder);
    // Red climbs from 100 to 156 in steps of 8 and starts again every 8 pixels, which gives
    // upright ridges.
    Fill(scene->GetNormalTexture(), 64, Picture(64, [](int x, int) {
             return std::array<uint8_t, 4>{uint8_t(128 + (x % 8) * 8 - 28), 128, 230, 180};
         }),
         kOpenGLTextureLinear, COpenGLTexture::kClampToEdge);
    Fill(scene->GetHeightTexture(), 64, Picture(64, [&](int x, int y) {
             return std::array<uint8_t, 4>{255, 128, uint8_t(inDisc(x, y) ? 60 : 0), 0};
         }),
         kOpenGLTextureLinear, COpenGLTexture::kClampToEdge);
    // The value grows with the distance from the centre at 7.5: pixel (7, 7) gets 22. In the
    // corner r is about 1.33, and without the minimum its product would not fit a byte.
    Fill(scene->GetBeadShadowTexture(), 16, Picture(16, [](int x, int y) {
             const float r = std::hypot(x - 7.5f, y - 7.5f) / 8;
             return std::array<uint8_t, 4>{uint8_t(std::min(1.0f, r) * 255), 0, 0, 255};
         }),
         kOpenGLTextureLinear, COpenGLTexture::kClampToEdge);

    // An appliqué square of 30 mm left of the centre, in blue.
    scene->CreateApplique({-0.035f, -0.015f, -0.005f, -0.015f, -0.035f, 0.015f, -0.005f, 0.015f}, {0, 1, 2, 2, 1, 3},
                          [](std::pair<float, float> p) { return std::pair<float, float>{p.first * 10, p.second * 10}; });
    const std::vector<uint8_t> blue = Picture(8, [](int, int) { return std::array<uint8_t, 4>{40, 60, 180, 255}; });
    scene->Appliques().back()->texture.Init({8, 8, 32, 32}, blue.data(), kOpenGLTextureSRGB);

    Qh4::Decorations pearls;
    pearls.identifier = kBeadUuid;
    // Red is the low byte, 0xF0, as the check of linearColour[0] below shows.
    pearls.colour = 0x00D0E0F0;
    pearls.size = 30;
    // The beads run from x = -190 to 190 in steps of 20, while y steps through 150, 135, 120, 105
    // and 90 and starts again.
    for (int i = 0; i < 20; ++i)
        pearls.locations.push_back({int32_t(-190 + i * 20), int32_t(150 - (i % 5) * 15), float(i) * 0.3f});
    // Same beads under an identifier that no description carries, to obtain exactly one reason.
    Qh4::Decorations unknown = pearls;
    unknown.identifier = "00000000-0000-4000-8000-00000000dead";
    scene->CreateBeads({pearls, unknown});
    const std::vector<std::string> reasons = scene->CreateBeadsFinal();
    QorTest::InstallSettings({});
    ASSERT_EQ(reasons.size(), 1u);
    EXPECT_THAT(reasons[0], testing::HasSubstr("00000000-0000-4000-8000-00000000dead"));
    ASSERT_EQ(scene->Beads().size(), 1u) << "the kind without a description is left out";
    EXPECT_EQ(owner.loaded.back(), folder.path("beads") + "/pearl.png");
    // (240 / 255)^2.2 is about 0.875.
    EXPECT_NEAR(scene->Beads()[0]->linearColour[0], std::pow(0xF0 / 255.0f, 2.2f), 1e-6f);

    MakeFramebuffer(kW, kH);
    const float background[4] = {0.2f, 0.2f, 0.2f, 1};
    scene->Render().Clear(background);
    scene->Draw();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const std::vector<uint8_t> pixels = ReadPixels();
    ASSERT_EQ(pixels.size(), size_t(kW) * kH * 4);
    const auto at = [&](int x, int y) { // top-down coordinates
        // OpenGL returns the bottom row first, so y = 0 reads row 179.
        const size_t i = (size_t(kH - 1 - y) * kW + x) * 4;
        return std::array<int, 3>{pixels[i], pixels[i + 1], pixels[i + 2]};
    };
    // Small expectations: thread red in the middle, the clear colour in the corner the
    // turned fabric leaves, warm fabric towards the lower right, the blue appliqué left.
    const auto middle = at(kW / 2, kH / 2);
    EXPECT_GT(middle[0], middle[1] + 60) << middle[0] << " " << middle[1];
    const auto corner = at(4, 4);
    // In numbers: 0.2^2.2 is about 0.029, which the sRGB curve turns into 0.186, or 47.5 of 255.
    EXPECT_NEAR(corner[0], 48, 2); // 0.2 taken as sRGB: linear 0.2^2.2, written back through the sRGB curve
    const auto fabric = at(250, 150);
    EXPECT_GT(fabric[0], 120);
    EXPECT_GT(fabric[0], fabric[2] + 20);
    const auto applique = at(115, 85);
    EXPECT_GT(applique[2], applique[0] + 60);

    // The pinned picture: regenerate with QOR_WRITE_PINS=1 after a deliberate change.
    auto rep = QorPlatform::Graphics::BitmapImageRep::Create(kW, kH, 8, 3, false, false,
                                                             QorPlatform::Graphics::ColorSpaceName::DeviceRGB, 0, kW * 3, 24);
    ASSERT_TRUE(rep);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const auto c = at(x, y);
            for (int k = 0; k < 3; ++k)
                rep->BitmapData()[size_t(y) * kW * 3 + size_t(x) * 3 + size_t(k)] = uint8_t(c[size_t(k)]);
        }
    // With the variable set, the run writes the file and then goes on to compare with what it has
    // just written.
    if (std::getenv("QOR_WRITE_PINS")) {
        const auto png = rep->RepresentationUsingType(QorPlatform::Graphics::BitmapFileType::Png, {});
        std::ofstream(PinPath(), std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }
    std::ifstream in(PinPath(), std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto pinned = QorPlatform::Graphics::BitmapImageRep::ImageRepWithData(bytes.data(), bytes.size());
    ASSERT_TRUE(pinned) << PinPath();
    ASSERT_EQ(pinned->PixelsWide(), kW);
    ASSERT_EQ(pinned->PixelsHigh(), kH);
    int off = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            uint8_t p[4];
            pinned->GetSamples8(x, y, p);
            const auto c = at(x, y);
            for (int k = 0; k < 3; ++k)
                if (std::abs(int(p[k]) - c[size_t(k)]) > 2) {
                    // A pixel counts once, however many of its channels differ. The bound below is
                    // 57600 / 1000 = 57 pixels, which leaves room for small rasteriser differences
                    // along edges.
                    ++off;
                    break;
                }
        }
    EXPECT_LE(off, kW * kH / 1000) << off << " pixels differ by more than 2 levels";
}
