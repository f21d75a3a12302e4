// The three shading programs: each stage passes the reference GLSL compiler on its own
// and each program links in the context with its fixed attribute locations.
#include "SkeinhubUI1/LifeView/LifeViewShaders.h"
#include "SkeinhubUI1/LifeView/OpenGLShader.h"
#include "SkeinhubUI1/LifeView/tests/LifeViewGLTest.h"

#include "Platform/Foundation/tests/CommandRunner.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace QorSoftware;

namespace {

struct Program {
    const char* name;
    const char* const* prefix;
    const char* const* vertex;
    const char* const* fragment;
    std::vector<std::pair<const char*, GLint>> attributes;
};

const Program kPrograms[] = {
    {"design", &g_common, &g_vs, &g_fs,
     {{"glVertex", 0}, {"glNormal", 2}, {"glTan", 14}, {"glBin", 15}, {"glMultiTexCoord0", 8}}},
    {"bead", &g_commonBead, &g_vsBead, &g_fsBead, {{"glVertex", 0}, {"glNormal", 2}}},
    {"bead shadow", &g_commonBeadShadow, &g_vsBeadShadow, &g_fsBeadShadow, {{"glVertex", 0}, {"glMultiTexCoord0", 8}}},
};

class LifeViewShadersTest : public QorTest::LifeViewGLTest {};

} // namespace

TEST(LifeViewShaders, EveryPrefixStartsWithTheVersionLineAfterAnEmptyOne)
{
    for (const Program& p : kPrograms)
        EXPECT_EQ(std::string(*p.prefix).rfind("\n#version 330", 0), 0u) << p.name;
}

TEST(LifeViewShaders, EachStagePassesTheReferenceCompiler)
{
    if (!QorTest::HaveTool("glslangValidator"))
        GTEST_SKIP() << "glslangValidator is not installed";
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qor-lifeview-shaders-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (const Program& p : kPrograms) {
        const std::pair<const char*, const char*> stages[] = {{"vert", *p.vertex}, {"frag", *p.fragment}};
        for (const auto& [extension, text] : stages) {
            const std::filesystem::path file = folder / (std::string("stage.") + extension);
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
        ASSERT_NO_THROW(shader.Init(*p.prefix, *p.vertex, *p.fragment)) << p.name;
        for (const auto& [name, location] : p.attributes)
            EXPECT_EQ(glGetAttribLocation(shader.Program(), name), location) << p.name << " " << name;
        EXPECT_NE(glGetUniformLocation(shader.Program(), "g_matWVP"), -1) << p.name;
    }
    COpenGLShader design;
    design.Init(g_common, g_vs, g_fs);
    for (const char* name : {"g_matW", "g_texEnable", "g_tcScaleBias", "g_glowParams", "g_posEye", "g_lights[0].dirTo",
                             "g_lights[2].colorSpec", "g_colorAmbient"})
        EXPECT_NE(glGetUniformLocation(design.Program(), name), -1) << name;
    for (int unit = 0; unit < 4; ++unit) {
        const std::string name = "g_sampler" + std::to_string(unit);
        GLint value = -1;
        glGetUniformiv(design.Program(), glGetUniformLocation(design.Program(), name.c_str()), &value);
        EXPECT_EQ(value, unit) << name;
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
