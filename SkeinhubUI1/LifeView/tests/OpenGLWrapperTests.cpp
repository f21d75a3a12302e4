// The life view's OpenGL wrappers, each call checked through the GL's own state queries.
#include "SkeinhubUI1/LifeView/LifeViewException.h"
#include "SkeinhubUI1/LifeView/OpenGLGeometry.h"
#include "SkeinhubUI1/LifeView/OpenGLRender.h"
#include "SkeinhubUI1/LifeView/OpenGLShader.h"
#include "SkeinhubUI1/LifeView/OpenGLTexture.h"
#include "SkeinhubUI1/LifeView/tests/LifeViewGLTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

using namespace QorSoftware;

namespace {

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class OpenGLWrapperTest : public QorTest::LifeViewGLTest {};

// The offset starts at -1 because 0 is a real offset, so a query that wrote nothing cannot pass
// for the first attribute.
struct AttributeState {
    GLint enabled = 0, size = 0, stride = 0, type = 0, normalized = 0;
    GLintptr offset = -1;
};

// Reads the vertex array that is bound at the moment, so call it between BeginDraw and EndDraw.
AttributeState QueryAttribute(GLuint index)
{
    AttributeState s;
    glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &s.enabled);
    glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_SIZE, &s.size);
    glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &s.stride);
    glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_TYPE, &s.type);
    glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &s.normalized);
    // With the data in a buffer object, the GL returns the byte offset into that buffer in the
    // form of a pointer.
    void* pointer = nullptr;
    glGetVertexAttribPointerv(index, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
    s.offset = reinterpret_cast<GLintptr>(pointer);
    return s;
}

// For states with a single value. A query such as GL_VIEWPORT writes four integers and would run
// past v.
GLint Integer(GLenum name)
{
    GLint v = 0;
    glGetIntegerv(name, &v);
    return v;
}

// Put in front of both stages, which therefore carry no #version of their own. GLSL allows white
// space before that line, so the leading newline does no harm.
const char* const kPrefix = "\n#version 330 core\n";
// The colour is multiplied by 0.0, so this stage refers to the uniform without moving the vertex.
const char* const kVertex = R"(
layout(location = 0) in vec4 glVertex;
uniform mat4 g_matWVP;
uniform vec4 g_colour;
void main() { gl_Position = g_matWVP * glVertex + g_colour * 0.0; }
)";
// The sampler numbers leave a gap, so that a unit taken from the name differs from one given by
// order. Both samplers feed the result, because the linker may drop a uniform that has no effect.
const char* const kFragment = R"(
uniform vec4 g_colour;
uniform sampler2D g_sampler0;
uniform sampler2D g_sampler3;
out vec4 glFragColor;
void main() { glFragColor = g_colour + texture(g_sampler0, vec2(0.5)) + texture(g_sampler3, vec2(0.5)); }
)";

} // namespace

TEST_F(OpenGLWrapperTest, GeometryUploadsBuffersAndDescribesEachLayout)
{
    // The set-up method is held as a member pointer, so one loop puts all three layouts through
    // the same calls.
    struct Layout {
        const char* name;
        void (COpenGLGeometry::*init)();
        int32_t stride;
        std::vector<std::array<GLint, 3>> attributes; // index, components, offset
    };
    // In each layout the attribute at the highest offset ends exactly at the stride, with floats
    // of 4 bytes: 56 + 2 * 4 = 64, 12 + 2 * 4 = 20 and 12 + 3 * 4 = 24.
    const Layout layouts[] = {
        {"model", &COpenGLGeometry::InitInputLayoutModel, 64,
         {{9, 2, 56}, {8, 2, 48}, {15, 3, 36}, {14, 3, 24}, {2, 3, 12}, {0, 3, 0}}},
        {"test", &COpenGLGeometry::InitInputLayoutTest, 20, {{8, 2, 12}, {0, 3, 0}}},
        {"bead", &COpenGLGeometry::InitInputLayoutBead, 24, {{2, 3, 12}, {0, 3, 0}}},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        const std::vector<uint8_t> vertices(size_t(layout.stride) * 4, 0);
        const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
        COpenGLGeometry geometry;
        EXPECT_EQ(geometry.VertexArray(), 0u);
        // Init leaves the vertex array bound. The index buffer and the attributes are recorded in
        // whichever array is bound, so the uploads and the layout call must follow before it is
        // released.
        geometry.Init();
        ASSERT_NE(geometry.VertexArray(), 0u);
        EXPECT_EQ(Integer(GL_VERTEX_ARRAY_BINDING), GLint(geometry.VertexArray()));
        geometry.BufferDataVB(vertices.data(), 4, layout.stride);
        EXPECT_EQ(geometry.Count(), 4);
        GLint size = 0;
        // This query relies on BufferDataVB leaving its buffer bound.
        glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
        EXPECT_EQ(size, 4 * layout.stride);
        GLint usage = 0;
        glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_USAGE, &usage);
        EXPECT_EQ(usage, GL_STATIC_DRAW);
        geometry.BufferDataIB(indices, 6);
        EXPECT_EQ(geometry.Count(), 6); // the index count replaces the vertex count
        EXPECT_EQ(Integer(GL_ELEMENT_ARRAY_BUFFER_BINDING), GLint(geometry.IndexBuffer()));
        (geometry.*layout.init)();
        // The layout call is the last step of building and releases the vertex array, so that
        // later buffer work cannot change it by accident.
        EXPECT_EQ(Integer(GL_VERTEX_ARRAY_BINDING), 0);

        geometry.BeginDraw();
        EXPECT_EQ(Integer(GL_VERTEX_ARRAY_BINDING), GLint(geometry.VertexArray()));
        // The index buffer binding belongs to the vertex array, so it comes back along with it.
        EXPECT_EQ(Integer(GL_ELEMENT_ARRAY_BUFFER_BINDING), GLint(geometry.IndexBuffer()));
        for (const auto& a : layout.attributes) {
            const AttributeState s = QueryAttribute(GLuint(a[0]));
            EXPECT_EQ(s.enabled, GL_TRUE) << a[0];
            EXPECT_EQ(s.size, a[1]) << a[0];
            EXPECT_EQ(s.offset, a[2]) << a[0];
            EXPECT_EQ(s.stride, layout.stride) << a[0];
            EXPECT_EQ(s.type, GL_FLOAT) << a[0];
            EXPECT_EQ(s.normalized, GL_FALSE) << a[0];
        }
        // None of the layouts uses index 1, so it must still be off.
        EXPECT_EQ(QueryAttribute(1).enabled, GL_FALSE);
        geometry.EndDraw();
        EXPECT_EQ(Integer(GL_VERTEX_ARRAY_BINDING), 0);

        // The names are copied first because Done sets them to 0, and the GL has to be asked about
        // the old ones.
        const GLuint vao = geometry.VertexArray(), vb = geometry.VertexBuffer();
        geometry.Done();
        EXPECT_EQ(geometry.VertexArray(), 0u);
        EXPECT_EQ(geometry.VertexBuffer(), 0u);
        EXPECT_EQ(geometry.IndexBuffer(), 0u);
        EXPECT_FALSE(glIsVertexArray(vao));
        EXPECT_FALSE(glIsBuffer(vb));
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

TEST_F(OpenGLWrapperTest, RenderSetsViewportClearColourAndStates)
{
    MakeFramebuffer(64, 32);
    COpenGLRender render;
    // The ratio is 0 until the first OnResize; 64 by 32 then gives 2.
    EXPECT_EQ(render.GetAspectRatio(), 0.0f);
    render.Init();
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_TRUE(glIsEnabled(GL_FRAMEBUFFER_SRGB));
    render.OnResize(64, 32);
    EXPECT_EQ(render.GetAspectRatio(), 2.0f);

    const float colour[4] = {1, 1, 1, 0.5f};
    render.Clear(colour);
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_FLOAT_EQ(clear[0], 1.0f);
    // The colour is made linear before it is set, alpha included: 0.5 to the power 2.2 is about
    // 0.218. A component of 1 stays 1.
    EXPECT_NEAR(clear[3], 0.218f, 5e-4);
    const std::vector<uint8_t> pixels = ReadPixels();
    ASSERT_EQ(pixels.size(), 64u * 32 * 4);
    EXPECT_EQ(pixels[0], 255);
    // Alpha is not encoded again when written to an sRGB target, so 0.218 * 255 is read back as
    // about 56.
    EXPECT_NEAR(pixels[3], 56, 1);

    struct Blend {
        int state;
        bool on;
        GLint src, dst;
    };
    // The order matters. State 7 has to show the factors state 3 left, and state 0 turns blending
    // off while those factors stay as they were.
    const Blend blends[] = {
        {1, true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
        {2, true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA},
        {3, true, GL_ZERO, GL_SRC_COLOR},
        {7, true, GL_ZERO, GL_SRC_COLOR}, // unknown: unchanged
        {0, false, GL_ZERO, GL_SRC_COLOR},
    };
    for (const Blend& b : blends) {
        render.SetBlendState(b.state);
        EXPECT_EQ(bool(glIsEnabled(GL_BLEND)), b.on) << b.state;
        EXPECT_EQ(Integer(GL_BLEND_SRC_RGB), b.src) << b.state;
        EXPECT_EQ(Integer(GL_BLEND_DST_RGB), b.dst) << b.state;
    }
    render.SetDepthStencilState(1);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    // State 5 comes right after 1, so depth testing is on already and must still be on afterwards.
    render.SetDepthStencilState(5);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    render.SetDepthStencilState(0);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));

    GLuint texture = 0;
    glGenTextures(1, &texture);
    // SetTexture leaves unit 3 active, which is why the binding query below reads that unit.
    render.SetTexture(3, texture);
    EXPECT_EQ(Integer(GL_ACTIVE_TEXTURE), GL_TEXTURE3);
    EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), GLint(texture));
    glDeleteTextures(1, &texture);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(OpenGLWrapperTest, ShaderUploadsBoundValuesByGroupAndBindsSamplers)
{
    COpenGLShader shader;
    shader.Init(kPrefix, kVertex, kFragment);
    ASSERT_NE(shader.Program(), 0u);
    // Init gives the samplers their units but leaves no program in use, so Bind has to come before
    // any drawing or upload.
    EXPECT_EQ(Integer(GL_CURRENT_PROGRAM), 0);
    // Samplers start at unit 0 after linking, so reading 3 from g_sampler3 shows that the unit was
    // really set.
    GLint unit = -1;
    glGetUniformiv(shader.Program(), glGetUniformLocation(shader.Program(), "g_sampler3"), &unit);
    EXPECT_EQ(unit, 3);

    // Column by column, with the translation 1, 2, 3 in the last four numbers. A transposed upload
    // would put them elsewhere and fail the comparison of all sixteen.
    float matrix[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 1, 2, 3, 1};
    float colour[4] = {0.25f, 0.5f, 0.75f, 1};
    float unused[4] = {9, 9, 9, 9};
    // Binding keeps the address and does not copy the numbers, so the arrays must live for as long
    // as the shader uploads from them.
    shader.BindUniformSource(0, matrix, COpenGLShader::kMat4, "g_matWVP");
    shader.BindUniformSource(1, colour, COpenGLShader::kVec4, "g_colour");
    // A name the program does not have is still listed, with location -1, and the GL silently
    // ignores uploads to that location.
    shader.BindUniformSource(1, unused, COpenGLShader::kVec4, "g_notInTheProgram");
    ASSERT_EQ(shader.Uniforms().size(), 3u);
    EXPECT_EQ(shader.Uniforms()[2].location, -1);

    shader.Bind();
    EXPECT_EQ(Integer(GL_CURRENT_PROGRAM), GLint(shader.Program()));
    shader.UpdateBuffer(2); // nothing bound there
    // Uploads go to the program in use, hence the Bind before. Only the colour is in group 1, and
    // the matrix still reads 0, the value uniforms have after linking.
    shader.UpdateBuffer(1);
    float read[16] = {};
    glGetUniformfv(shader.Program(), shader.Uniforms()[1].location, read);
    EXPECT_THAT(std::vector<float>(read, read + 4), testing::ElementsAre(0.25f, 0.5f, 0.75f, 1.0f));
    glGetUniformfv(shader.Program(), shader.Uniforms()[0].location, read);
    EXPECT_EQ(read[0], 0.0f); // group 0 not uploaded yet
    // The memory is read at each upload.
    matrix[0] = 5;
    shader.UpdateBuffer(0);
    glGetUniformfv(shader.Program(), shader.Uniforms()[0].location, read);
    EXPECT_THAT(std::vector<float>(read, read + 16),
                testing::ElementsAre(5, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 1, 2, 3, 1));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    const GLuint program = shader.Program();
    // A program in use is merely marked for deletion and glIsProgram would still report it, so it
    // is released before Done.
    glUseProgram(0);
    shader.Done();
    EXPECT_EQ(shader.Program(), 0u);
    EXPECT_FALSE(glIsProgram(program));
}

TEST_F(OpenGLWrapperTest, AStageThatDoesNotCompileOrLinkIsReportedWithTheLog)
{
    struct Case {
        const char* name;
        const char* vertex;
        const char* fragment;
        const char* expected;
    };
    // The first two sources break a compile rule each: an undeclared name, and an int assigned to
    // a vec4. The third declares Missing() without a body, which compiles and fails at the link.
    const Case cases[] = {
        {"vertex", "void main() { gl_Position = undeclared; }", kFragment, "vertex stage does not compile"},
        {"fragment", kVertex, "out vec4 glFragColor; void main() { glFragColor = 1; }", "fragment stage does not compile"},
        {"link", kVertex, "uniform vec4 g_colour; out vec4 glFragColor; vec4 Missing(); void main() { glFragColor = Missing(); }",
         "program does not link"},
    };
    for (const Case& c : cases) {
        COpenGLShader shader;
        try {
            shader.Init(kPrefix, c.vertex, c.fragment);
            ADD_FAILURE() << c.name << ": nothing raised";
        } catch (const LifeViewException& e) {
            EXPECT_THAT(e.Detail(), testing::HasSubstr(c.expected)) << c.name;
            // More than two characters must follow the expected phrase, so a bare separator does
            // not count as a log.
            EXPECT_GT(e.Detail().size(), std::string(c.expected).size() + 2) << c.name << ": no log";
        }
        // After a failure the object must not hold on to a half-built program.
        EXPECT_EQ(shader.Program(), 0u) << c.name;
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(OpenGLWrapperTest, TexturesTakeRGBAOrOneChannelWithMipmapsAndSamplerStates)
{
    struct Case {
        int bits, colourspace;
        GLint internalFormat;
    };
    // One-channel data is stored as GL_R8 even when sRGB is asked for; the colour space matters
    // for the 32-bit case.
    const Case cases[] = {{32, kOpenGLTextureSRGB, GL_SRGB8_ALPHA8}, {32, kOpenGLTextureLinear, GL_RGBA8}, {8, kOpenGLTextureSRGB, GL_R8}};
    for (const Case& c : cases) {
        // Rows padded past the width are read at their own length.
        const int width = 6, height = 4, rowBytes = width * c.bits / 8 + 8;
        // Each row has 8 spare bytes: 24 + 8 = 32 for RGBA and 6 + 8 = 14 for one channel. They
        // stay 0, so reading rows at the wrong length shows up in the values.
        std::vector<uint8_t> pixels(size_t(rowBytes) * height, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width * c.bits / 8; ++x)
                pixels[size_t(y * rowBytes + x)] = uint8_t(40 + y);
        COpenGLTexture texture;
        texture.Init({width, height, c.bits, rowBytes}, pixels.data(), c.colourspace);
        ASSERT_NE(texture.Name(), 0u);
        EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), GLint(texture.Name()));
        GLint v = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &v);
        EXPECT_EQ(v, c.internalFormat) << c.bits;
        // Level 2 of a texture 6 wide is 6 / 4 rounded down, so 1. Without mipmaps that level
        // would have no width.
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 2, GL_TEXTURE_WIDTH, &v);
        EXPECT_EQ(v, 1) << "mipmaps made";
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &v);
        EXPECT_EQ(v, GL_LINEAR_MIPMAP_LINEAR);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &v);
        EXPECT_EQ(v, GL_REPEAT);
        std::vector<uint8_t> level0(size_t(width) * height * 4);
        // Rows are to be read back tightly, 6 bytes each. The default alignment of 4 would pad
        // them to 8 and shift the index checked below.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, level0.data());
        // Row y was filled with 40 + y, so row 3 reads 43.
        EXPECT_EQ(level0[size_t(width * 3 + 5)], 43) << "last pixel of the top row";

        // State 9 follows 1 and shows the same wrap mode, and 0 comes last to show that repeating
        // can be brought back.
        const std::pair<int, GLint> states[] = {{1, GL_CLAMP_TO_EDGE}, {9, GL_CLAMP_TO_EDGE}, {2, GL_CLAMP_TO_BORDER}, {0, GL_REPEAT}};
        for (const auto& [state, wrap] : states) {
            texture.SetSamplerState(state);
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &v);
            EXPECT_EQ(v, wrap) << state;
        }
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(OpenGLWrapperTest, TexturesOfNoSizeBadRowsOrBeyondTheMaximumAreRefused)
{
    const GLint maxSide = Integer(GL_MAX_TEXTURE_SIZE);
    // 64 bytes are far fewer than the oversized case describes, so it has to be refused before any
    // pixel is read.
    const std::vector<uint8_t> pixels(64, 0);
    struct Case {
        COpenGLTexture::CDesc desc;
        const char* why;
    };
    // Four pixels of 32 bits need 16 bytes: 15 is one short, while 18 is long enough but ends in
    // half a pixel. The 24-bit case has a fitting row of 12, so the depth alone is wrong.
    const Case cases[] = {
        {{0, 0, 32, 0}, "0 x 0 pixels"},
        {{4, -1, 32, 16}, "4 x -1 pixels"},
        {{4, 2, 24, 12}, "24 bits per pixel"},
        {{4, 2, 32, 15}, "rows of 15 bytes"},
        {{4, 2, 32, 18}, "not whole pixels"},
        {{maxSide + 1, 1, 8, maxSide + 1}, "larger than the largest"},
    };
    for (const Case& c : cases) {
        COpenGLTexture texture;
        try {
            texture.Init(c.desc, pixels.data(), kOpenGLTextureLinear);
            ADD_FAILURE() << c.why << ": accepted";
        } catch (const LifeViewException& e) {
            EXPECT_THAT(e.Detail(), testing::HasSubstr(c.why));
        }
        EXPECT_EQ(texture.Name(), 0u) << c.why;
    }
    COpenGLTexture texture;
    // The description is valid here, two pixels of 4 bytes to a row, so the null pointer is the
    // one thing to refuse.
    EXPECT_THROW(texture.Init({2, 2, 32, 8}, nullptr, kOpenGLTextureLinear), LifeViewException);
    // No GL error may be left either, so the sizes are refused before they are handed to the GL.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
