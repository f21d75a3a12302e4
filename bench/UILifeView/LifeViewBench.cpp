// The life view's scene on the software rasteriser: setting up four 4096 x 4096 design
// textures and 2,000 beads, one 1280 x 720 frame, and the uniform uploads of 10,000 bead
// instances.
#include "SkeinhubUI1/LifeView/ImageLoader.h"
#include "SkeinhubUI1/LifeView/LifeViewShaders.h"
#include "SkeinhubUI1/LifeView/OpenGLShader.h"
#include "SkeinhubUI1/LifeView/Scene.h"

#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Platform/AppKit/OpenGL/Framebuffer.h"
#include "Platform/AppKit/OpenGL/OpenGLContext.h"
#include "Platform/AppKit/OpenGL/OpenGLView.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cstdlib>
#include <cstring>
#include <fstream>

using namespace QorSoftware;
using namespace QorPlatform::AppKit;

namespace {

// Times scene setup, frame drawing and uniform uploads against a real OpenGL context. Each
// benchmark first calls CurrentContext, since the GL objects made afterwards need a current
// context, and gives up if there is none. The two scene benchmarks then build a SceneInput, which
// writes the bead files and fills the pixels, and an Owner, which answers the scene's questions
// about sizes and images. SceneInput::SetUp loads both into a scene that has already had Init
// called. Each timed pass ends in glFinish, so the GL work is counted in the pass that issued it.
constexpr int kSide = 4096, kBeads = 2000, kInstances = 10000, kWidth = 1280, kHeight = 720;
// Written into the bead descriptor and set on the bead run; the two must agree for the run to find
// its bead.
const char* const kUuid = "4b1d0c2e-0000-4000-8000-0000000000be";

// Returns the shared context made current, or null after marking the benchmark as skipped, in
// which case the caller must return at once. The environment variables are set first because they
// steer how EGL and Mesa start up.
std::shared_ptr<OpenGLContext> CurrentContext(benchmark::State& state)
{
    ::setenv("EGL_PLATFORM", "surfaceless", 1);
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    try {
        // Created on the first call that succeeds and then shared by the benchmarks. If Create
        // throws, the static stays uninitialised and the next call tries again.
        static auto context = OpenGLContext::Create(OpenGLView::DefaultPixelFormat());
        context->MakeCurrentContext();
        return context;
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
}

// Stands in for the view that owns the scene: a 1000 x 1000 design centred on the origin inside a
// 2000 x 2000 quad, with no dark or solar effect. It is also its own image loader, and must
// outlive the scene that holds its address.
class Owner : public CScene::IOwner, public IImageLoader {
public:
    float MmPerScreenPixel() const override { return 0.25f; }
    float QuadWidth() const override { return 2000; }
    float QuadHeight() const override { return 2000; }
    float DesignWidth() const override { return 1000; }
    float DesignHeight() const override { return 1000; }
    float DesignCentreX() const override { return 0; }
    float DesignCentreY() const override { return 0; }
    float DarkEffectAmount() const override { return 0; }
    float SolarEffectAmount() const override { return 0; }
    // The getter is const but has to return a non-const loader, hence the cast; the Owner objects
    // here are not const, so using the result is allowed.
    IImageLoader* ImageLoader() const override { return const_cast<Owner*>(this); }
    void SetRealsizePct(float) override {}
    bool Load(const std::string&, LoadedImage& out) override
    {
        // Whatever name is asked for, the answer is a 64 x 64 picture of 32 bits with every byte
        // 220; a row is 64 * 4 = 256 bytes.
        out = {64, 64, 32, 256, std::vector<uint8_t>(64 * 64 * 4, 220)};
        return true;
    }
};

// An octahedron bead of 3 mm: header, counts, 8 triangles, box, 6 vertices, normals.
void WriteOctahedron(const std::string& path)
{
    // Fourteen zero bytes, of which bytes 12 and 13 hold the triangle count, low byte first. The
    // whole file comes to 14 + 48 + 24 + 2 + 36 + 36 = 160 bytes.
    std::vector<uint8_t> b(14, 0);
    // Appends the low byte and then the high byte, so 65535 becomes FF FF and 32768 becomes 00 80.
    const auto put16 = [&](unsigned v) { b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)); };
    b[12] = 8;
    // Indices into the six vertices below. The first four triangles meet at vertex 4 and the last
    // four at vertex 5, and each shared edge runs in opposite directions in its two triangles,
    // which keeps the winding consistent.
    const unsigned tris[8][3] = {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4}, {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}};
    for (const auto& t : tris)
        put16(t[0]), put16(t[1]), put16(t[2]);
    // Three low and high pairs, each spanning 3; the 24 bytes are copied in the machine's own
    // float layout.
    const float box[6] = {-1.5f, 1.5f, 0, 3, -1.5f, 1.5f};
    const auto* bytes = reinterpret_cast<const uint8_t*>(box);
    b.insert(b.end(), bytes, bytes + 24);
    put16(6);
    // Positions as 16-bit fractions of the box: 0 is one side, 65535 the other and 32768 the
    // middle. Vertices 0 and 1, 2 and 3, and 4 and 5 are opposite each other.
    const unsigned q[6][3] = {{65535, 32768, 32768}, {0, 32768, 32768}, {32768, 32768, 65535},
                              {32768, 32768, 0},     {32768, 65535, 32768}, {32768, 0, 32768}};
    for (const auto& p : q)
        put16(p[0]), put16(p[1]), put16(p[2]);
    // One outward normal for each vertex, in the same order as the positions. Negative values pass
    // through uint16_t, so -32767 is stored as 8001 hex.
    const int n[6][3] = {{32767, 0, 0}, {-32767, 0, 0}, {0, 0, 32767}, {0, 0, -32767}, {0, 32767, 0}, {0, -32767, 0}};
    for (const auto& v : n)
        put16(unsigned(uint16_t(v[0]))), put16(unsigned(uint16_t(v[1]))), put16(unsigned(uint16_t(v[2])));
    // The temporary stream closes at the end of this statement, so the file is complete before
    // anything reads it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// The design pictures, bead run and resources of the benchmarks' scene.
struct SceneInput {
    // Writes the descriptor and its geometry before the settings point at the folder, so that
    // whoever looks there finds both.
    SceneInput()
    {
        folder.write("beads/o.qorres",
                     QorTest::Descriptor("bead", kUuid, "Octahedron", {},
                                         ",\"beadType\":\"stone\"\n,\"defaultRGB\":\"FFFFFF\"\n,\"defaultSize\":\"30\"\n"
                                         ",\"displayOrder\":\"1\"\n,\"availableBeadGeometries\":{\"30\":\"o30.bin\"}\n"
                                         ",\"materialParameters\":{\"surfaceImage\":\"o.png\",\"blendMultiplyOverlay\":\"0.5\","
                                         "\"blendSolid\":\"0\"}\n"));
        WriteOctahedron(folder.path("beads/o30.bin"));
        QorTest::InstallSettings({{"BeadsSystemRootFolder", folder.wpath("beads")}});
        // 4096 * 4096 * 4 = 67,108,864 bytes, shared by all the textures.
        pixels.resize(size_t(kSide) * kSide * 4);
        // A row is 16,384 bytes, so i >> 14 is the row number. Without it the rows would be
        // identical, because 13 * 16,384 is a multiple of 256.
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = uint8_t(i * 13 + (i >> 14));
        beads.identifier = kUuid;
        beads.colour = 0x00C08040;
        // Matches the size 30 for which the descriptor names a geometry file.
        beads.size = 30;
        // Lays the beads out in 40 rows of 50, with x from -500 to 480 and y from -500 to 475,
        // which keeps them on the design. Bead 51, for example, lands at (-480, -475).
        for (int i = 0; i < kBeads; ++i)
            beads.locations.push_back({int32_t((i % 50) * 20 - 500), int32_t((i / 50) * 25 - 500), float(i) * 0.1f});
    }
    // Runs before the members are destroyed, so the settings stop naming the folder while it still
    // exists.
    ~SceneInput() { QorTest::InstallSettings({}); }
    // Needs a current context and an initialised scene. The side may not exceed kSide, because the
    // pixels hold no more.
    void SetUp(CScene& scene, int side, bool withBeads = true) const
    {
        COpenGLTexture* textures[4] = {&scene.GetAlbedoTexture(), &scene.GetNormalTexture(), &scene.GetHeightTexture(),
                                       &scene.GetFabricTexture()};
        for (COpenGLTexture* t : textures) {
            // The row stride stays that of the full picture, so a side of 1024 takes the first
            // 1024 pixels of each of the first 1024 rows.
            t->Init({side, side, 32, kSide * 4}, pixels.data(), kOpenGLTextureSRGB);
            t->SetSamplerState(COpenGLTexture::kClampToEdge);
        }
        scene.GetBeadShadowTexture().Init({64, 64, 32, kSide * 4}, pixels.data(), kOpenGLTextureLinear);
        if (withBeads) {
            scene.CreateBeads({beads});
            scene.CreateBeadsFinal();
        }
    }
    QorTest::ScratchFolder folder;
    std::vector<uint8_t> pixels;
    Qh4::Decorations beads;
};

void BM_SetUpSceneWithFourLargeTexturesAndBeads(benchmark::State& state)
{
    if (!CurrentContext(state))
        return;
    const SceneInput input;
    Owner owner;
    for (auto _ : state) {
        // Made and destroyed inside the loop, so each pass starts with fresh textures and the
        // teardown is timed as well.
        CScene scene(&owner);
        scene.Init();
        input.SetUp(scene, kSide);
        glFinish();
    }
    // Counts the four large textures, 67,108,864 texels a pass; the 64 x 64 shadow texture is left
    // out.
    state.counters["texels/s"] = benchmark::Counter(4.0 * kSide * kSide * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SetUpSceneWithFourLargeTexturesAndBeads)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_Frame1280x720(benchmark::State& state)
{
    if (!CurrentContext(state))
        return;
    const SceneInput input;
    Owner owner;
    CScene scene(&owner);
    scene.Init();
    // The argument 0 leaves the beads out, so the difference between the two runs is the cost of
    // beads and shadows.
    input.SetUp(scene, 1024, state.range(0) != 0);
    scene.OnResize(kWidth, kHeight);
    scene.SetModelDistance(0.25f);
    scene.AdjustSpinX(-20);
    scene.AdjustSpinY(-25);
    // Called after the distance and both spins are set, so that the matrix takes them in.
    scene.UpdateModelMatrix();
    std::string reason;
    FramebufferOptions options;
    options.srgb = true;
    auto framebuffer = Framebuffer::Make(kWidth, kHeight, options, reason);
    if (!framebuffer) {
        state.SkipWithError(reason.c_str());
        return;
    }
    // Stays bound through the loop, so the clears and draws land in this framebuffer.
    framebuffer->Bind();
    const float clear[4] = {0.2f, 0.2f, 0.2f, 1};
    for (auto _ : state) {
        scene.Render().Clear(clear);
        scene.Draw();
        glFinish();
    }
    state.counters["pixels/s"] = benchmark::Counter(double(kWidth) * kHeight * double(state.iterations()), benchmark::Counter::kIsRate);
}
// 0: fabric and design only; 1: with the 2,000 beads and their shadows.
BENCHMARK(BM_Frame1280x720)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UniformUploadsForBeadInstances(benchmark::State& state)
{
    if (!CurrentContext(state))
        return;
    COpenGLShader shader;
    shader.Init(g_commonBead, g_vsBead, g_fsBead);
    glm::mat4 world(1), worldViewProjection(1);
    // The matrices are bound once by address and then changed in place, so both variables must
    // stay alive and unmoved while the shader is in use.
    shader.BindUniformSource(0, glm::value_ptr(world), COpenGLShader::kMat4, "g_matW");
    shader.BindUniformSource(0, glm::value_ptr(worldViewProjection), COpenGLShader::kMat4, "g_matWVP");
    shader.Bind();
    // An opening angle of 0.785 radians, about 45 degrees; the instances at z = -0.3 lie between
    // the near and far planes.
    const glm::mat4 viewProjection = glm::perspective(0.785f, 16.0f / 9, 0.0012f, 12.0f);
    for (auto _ : state) {
        for (int i = 0; i < kInstances; ++i) {
            // Each instance moves 0.0001 further along x, up to 0.9999, so consecutive uploads
            // carry different values.
            world = glm::translate(glm::mat4(1), glm::vec3(float(i) * 1e-4f, 0, -0.3f));
            worldViewProjection = viewProjection * world;
            shader.UpdateBuffer(0);
        }
        glFinish();
    }
    state.counters["instances/s"] = benchmark::Counter(double(kInstances) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_UniformUploadsForBeadInstances)->Unit(benchmark::kMillisecond);

} // namespace
