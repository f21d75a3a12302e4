// The three shading programs: each stage passes the reference GLSL compiler on its own
// and each program links in the context with its fixed attribute locations.
#include "SkeinhubUI1/LifeView/LifeViewShaders.h"
#include "SkeinhubUI1/LifeView/OpenGLGeometry.h"
#include "SkeinhubUI1/LifeView/OpenGLRender.h"
#include "SkeinhubUI1/LifeView/OpenGLShader.h"
#include "SkeinhubUI1/LifeView/OpenGLTexture.h"
#include "SkeinhubUI1/LifeView/Scene.h"
#include "SkeinhubUI1/LifeView/tests/LifeViewGLTest.h"

#include "Platform/Foundation/tests/CommandRunner.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>

using namespace QorSoftware;

namespace {

// Holds the addresses of the global source pointers, not the pointers themselves. They are read
// when a test runs, so the table does not depend on the order in which globals of different source
// files are initialised.
struct Program {
    const char* name;
    const char* const* prefix;
    const char* const* vertex;
    const char* const* fragment;
    std::vector<std::pair<const char*, GLint>> attributes;
};

// The prefix, compiler and link tests all loop over this table, so a program added here is covered
// by each. The locations are the fixed numbers that vertex data is bound to.
const Program kPrograms[] = {
    {"design", &g_common, &g_vs, &g_fs,
     {{"glVertex", 0}, {"glNormal", 2}, {"glTan", 14}, {"glBin", 15}, {"glMultiTexCoord0", 8}}},
    {"bead", &g_commonBead, &g_vsBead, &g_fsBead, {{"glVertex", 0}, {"glNormal", 2}}},
    {"bead shadow", &g_commonBeadShadow, &g_vsBeadShadow, &g_fsBeadShadow, {{"glVertex", 0}, {"glMultiTexCoord0", 8}}},
};

// Gives the link test an OpenGL context. The plain LifeViewShaders tests do without one and so
// also run where OpenGL is skipped.
class LifeViewShadersTest : public QorTest::LifeViewGLTest {};

} // namespace

// GLSL accepts only white space and comments before #version, so the leading line break is allowed
// but other text there would not be. Searching backwards from position 0 can match only at the
// start of the string.
TEST(LifeViewShaders, EveryPrefixStartsWithTheVersionLineAfterAnEmptyOne)
{
    for (const Program& p : kPrograms)
        EXPECT_EQ(std::string(*p.prefix).rfind("\n#version 330", 0), 0u) << p.name;
}

TEST(LifeViewShaders, EachStagePassesTheReferenceCompiler)
{
    if (!QorTest::HaveTool("glslangValidator"))
        GTEST_SKIP() << "glslangValidator is not installed";
    // The process number keeps test processes running at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qor-lifeview-shaders-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (const Program& p : kPrograms) {
        const std::pair<const char*, const char*> stages[] = {{"vert", *p.vertex}, {"frag", *p.fragment}};
        for (const auto& [extension, text] : stages) {
            // The validator chooses the shader stage from the file extension, so vert and frag
            // have to be spelled this way.
            const std::filesystem::path file = folder / (std::string("stage.") + extension);
            // The unnamed stream closes at the end of the statement, so the whole text is on disk
            // before the validator reads it.
            std::ofstream(file) << *p.prefix << text;
            const auto result = QorTest::RunCommand("glslangValidator '" + file.string() + "' 2>&1");
            EXPECT_TRUE(result.ok()) << p.name << " " << extension << ":\n" << result.output;
        }
    }
    std::filesystem::remove_all(folder);
}

TEST_F(LifeViewShadersTest, EachProgramLinksWithItsAttributeLocationsAndSamplers)
{
    for (const Program& p : kPrograms) {
        COpenGLShader shader;
        // The queries below need a linked program, so a failed Init ends the test here.
        ASSERT_NO_THROW(shader.Init(*p.prefix, *p.vertex, *p.fragment)) << p.name;
        // OpenGL reports -1 for an attribute the linked program does not use, so this checks that
        // each one is used as well as where it sits.
        for (const auto& [name, location] : p.attributes)
            EXPECT_EQ(glGetAttribLocation(shader.Program(), name), location) << p.name << " " << name;
        EXPECT_NE(glGetUniformLocation(shader.Program(), "g_matWVP"), -1) << p.name;
    }
    COpenGLShader design;
    design.Init(g_common, g_vs, g_fs);
    for (const char* name : {"g_matW", "g_texEnable", "g_tcScaleBias", "g_glowParams", "g_posEye", "g_lights[0].dirTo",
                             "g_lights[2].colorSpec", "g_colorAmbient"})
        EXPECT_NE(glGetUniformLocation(design.Program(), name), -1) << name;
    // A sampler's value is the texture unit it reads. OpenGL starts all samplers at unit 0, so
    // units 1 to 3 hold only if Init has assigned them. The initial -1 keeps a failed query from
    // passing as unit 0.
    for (int unit = 0; unit < 4; ++unit) {
        const std::string name = "g_sampler" + std::to_string(unit);
        GLint value = -1;
        glGetUniformiv(design.Program(), glGetUniformLocation(design.Program(), name.c_str()), &value);
        EXPECT_EQ(value, unit) << name;
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

namespace {

// The design program over a quad filling the viewport, straight down, one texel of
// albedo; every other map off. Returns the middle pixel (sRGB bytes).
std::array<int, 4> DrawFlatTexel(const std::function<std::vector<uint8_t>()>& readPixels, const std::array<uint8_t, 4>& albedoTexel,
                                 float k)
{
    COpenGLShader shader;
    shader.Init(g_common, g_vs, g_fs);
    const glm::mat4 identity(1);
    // Doubling the 1 × 1 quad makes it span −1 to 1 on both axes. The same matrix serves as
    // g_matWVP, so that is the whole viewport.
    const glm::mat4 world = glm::scale(identity, glm::vec3(2.0f));
    glm::vec4 texEnable(1, 0, 0, 0), scaleBias(1, 1, 0, 0), glow(0), eye(0, 0, 1, 0), ambient(0.5f * k, 0.5f * k, 0.5f * k, 0);
    // k dims the ambient term and the lights, but b lets light 1 fall no lower than half: k = 0.3
    // gives b = 0.65.
    const float r3 = 1.0f / std::sqrt(3.0f), rh = std::sqrt(0.5f), b = 0.5f + 0.5f * k;
    glm::vec4 lights[3][2] = {{{-r3, r3, r3, 0}, {0.75f * k, 0.7f * k, 0.7f * k, 0}},
                              {{rh, rh, 0, 0}, {0.14f * b, 0.17f * b, 0.27f * b, 0}},
                              {{0, rh, -rh, 0}, {k, k, k, 1}}};
    // Sources are given by address under buffer 0, and UpdateBuffer(0) follows once the shader is
    // bound. The locals they point to live until this function returns.
    shader.BindUniformSource(0, &world[0][0], COpenGLShader::kMat4, "g_matW");
    shader.BindUniformSource(0, &world[0][0], COpenGLShader::kMat4, "g_matWVP");
    shader.BindUniformSource(0, &texEnable[0], COpenGLShader::kVec4, "g_texEnable");
    shader.BindUniformSource(0, &scaleBias[0], COpenGLShader::kVec4, "g_tcScaleBias");
    shader.BindUniformSource(0, &glow[0], COpenGLShader::kVec4, "g_glowParams");
    shader.BindUniformSource(0, &eye[0], COpenGLShader::kVec4, "g_posEye");
    shader.BindUniformSource(0, &ambient[0], COpenGLShader::kVec4, "g_colorAmbient");
    for (int i = 0; i < 3; ++i) {
        // OpenGL names each member of a struct array separately, as in g_lights[0].dirTo.
        const std::string name = "g_lights[" + std::to_string(i) + "].";
        shader.BindUniformSource(0, &lights[i][0][0], COpenGLShader::kVec4, (name + "dirTo").c_str());
        shader.BindUniformSource(0, &lights[i][1][0], COpenGLShader::kVec4, (name + "color").c_str());
    }
    COpenGLTexture albedo;
    albedo.Init({1, 1, 32, 4}, albedoTexel.data(), kOpenGLTextureSRGB);
    COpenGLGeometry quad;
    CScene::CreateGeometry(1, 1, quad);
    COpenGLRender render;
    render.Init();
    // The caller must have made an 8 × 8 framebuffer; this size and the index of the middle pixel
    // rely on it.
    render.OnResize(8, 8);
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1};
    // The grey background is what remains visible when the shader discards the texel.
    render.Clear(grey);
    shader.Bind();
    shader.UpdateBuffer(0);
    render.SetTexture(0, albedo.Name());
    quad.BeginDraw();
    render.Draw(GL_TRIANGLE_STRIP, 4, 0);
    quad.EndDraw();
    // Takes the program out of use before the local shader is destroyed on return.
    glUseProgram(0);
    const std::vector<uint8_t> pixels = readPixels();
    // Row 4, column 4 of eight, four bytes a pixel: (4 × 8 + 4) × 4 = 144.
    const size_t middle = (4 * 8 + 4) * 4;
    return {pixels[middle], pixels[middle + 1], pixels[middle + 2], pixels[middle + 3]};
}

// The sRGB encoding: a straight line near black, a power curve above it, then clamped so that
// overbright light gives 255. Linear 0.5 becomes about 0.735, byte 188.
int ToSrgbByte(float linear)
{
    const float s = linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1 / 2.4f) - 0.055f;
    return int(std::lround(std::clamp(s, 0.0f, 1.0f) * 255));
}

// The inverse of ToSrgbByte up to rounding; byte 128 is about 0.216 in linear light.
float FromSrgbByte(int byte)
{
    const float s = float(byte) / 255;
    return s <= 0.04045f ? s / 12.92f : std::pow((s + 0.055f) / 1.055f, 2.4f);
}

} // namespace

class DesignProgram : public QorTest::LifeViewGLTest {
protected:
    // ReadPixels is a protected member of the fixture, so the free drawing function receives it as
    // a callback. Call MakeFramebuffer(8, 8) first.
    std::array<int, 4> Draw(const std::array<uint8_t, 4>& albedoTexel, float k)
    {
        return DrawFlatTexel([this] { return ReadPixels(); }, albedoTexel, k);
    }
};

TEST_F(DesignProgram, FabricIsItsAlbedoLitByTheRigWithAFlatNormal)
{
    MakeFramebuffer(8, 8);
    // Full light saturates the diffuse term: the albedo itself.
    const auto lit = Draw({100, 150, 200, 255}, 1.0f);
    EXPECT_NEAR(lit[0], 100, 1);
    EXPECT_NEAR(lit[1], 150, 1);
    EXPECT_NEAR(lit[2], 200, 1);
    // Dimmed (k = 0.3): ambient plus light 0 at n·l = 1/√3 (scale 1, bias 0.2) and light 1
    // at the bias alone; light 2 is behind the surface.
    const float k = 0.3f, b = 0.5f + 0.5f * k, front = 1.0f / std::sqrt(3.0f) + 0.2f;
    // For red this is 0.15 + 0.777 × 0.225 + 0.0182, about 0.343. All three channels stay below 1,
    // so nothing saturates and an error in a single light would show.
    const float diffuse[3] = {0.5f * k + front * 0.75f * k + 0.2f * 0.14f * b, 0.5f * k + front * 0.7f * k + 0.2f * 0.17f * b,
                              0.5f * k + front * 0.7f * k + 0.2f * 0.27f * b};
    const auto dim = Draw({100, 150, 200, 255}, k);
    const int albedo[3] = {100, 150, 200};
    // Light multiplies the albedo in linear space: red byte 100 is about 0.127, times 0.343 about
    // 0.044, which encodes to 59.
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(dim[size_t(c)], ToSrgbByte(FromSrgbByte(albedo[c]) * diffuse[c]), 2) << c;
}

TEST_F(DesignProgram, ATexelWithoutCoverageIsDiscarded)
{
    MakeFramebuffer(8, 8);
    // The texel is pure red with zero alpha. Had any of it been drawn, red and green would differ.
    const auto shown = Draw({255, 0, 0, 0}, 1.0f);
    // The clear colour stays: 0.5 taken as sRGB and written back.
    EXPECT_NEAR(shown[0], ToSrgbByte(std::pow(0.5f, 2.2f)), 1);
    // Equal channels show that the grey was left untouched.
    EXPECT_EQ(shown[0], shown[1]);
}
