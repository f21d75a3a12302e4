// Bead meshes: files written by python's struct load with the file's box, reversed z and
// winding, refused whole when damaged; the shadow matrix; the GPU buffers on llvmpipe.
#include "SkeinhubUI1/LifeView/BeadModel.h"
#include "SkeinhubUI1/LifeView/LifeViewException.h"
#include "SkeinhubUI1/LifeView/OpenGLRender.h"
#include "SkeinhubUI1/LifeView/tests/LifeViewGLTest.h"

#include "Platform/Foundation/tests/CommandRunner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

using namespace QorSoftware;

namespace {

// Checks how CBeadModel turns a binary bead file into a mesh in metres, what it refuses, and what
// it hands to the GPU. The BeadFiles fixture runs a python script once for the suite, so its tests
// share one folder of fixture files, and some tests add generated meshes to it. Each case follows
// the same path: a file is written, Load reads it, and the vertices, indices, shadow matrix or
// device buffers are compared with numbers worked out by hand. Load has to come before
// CreateDeviceBuffers, which has to come before drawing.
class BeadFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The process id keeps test runs going on at the same time out of each other's folder,
        // which matters because teardown deletes it whole.
        folder = std::filesystem::temp_directory_path() / ("qor-bead-model-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        const auto result = QorTest::RunCommand("python3 '" QOR_TEST_DATA_DIR "/make-bead-fixtures.py' '" + folder.string() + "' 2>&1");
        ASSERT_TRUE(result.ok()) << result.output;
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(folder); }
    void SetUp() override
    {
        if (!QorTest::HaveTool("python3"))
            GTEST_SKIP() << "python3 is not installed";
    }
    static std::string File(const std::string& name) { return (folder / (name + ".bin")).string(); }
    static std::filesystem::path folder;
};
std::filesystem::path BeadFiles::folder;

class BeadModelGL : public QorTest::LifeViewGLTest {};

} // namespace

TEST_F(BeadFiles, AGoodFileLoadsInMetresWithZAndWindingReversed)
{
    CBeadModel model;
    model.Load(File("good").c_str());
    ASSERT_EQ(model.Vertices().size(), 3u);
    const CBeadModel::Vertex& v = model.Vertices()[0];
    // (0, 65535, 0) in the box (-1, 0, -2)..(1, 2, 2): x = -1, y = 2, z = -2 millimetres.
    EXPECT_FLOAT_EQ(v.x, -0.001f);
    EXPECT_FLOAT_EQ(v.y, 0.002f);
    EXPECT_FLOAT_EQ(v.z, 0.002f);
    EXPECT_FLOAT_EQ(v.nx, 0.0f);
    EXPECT_FLOAT_EQ(v.ny, 1.0f);
    // The expected normal (0, 1, 1) is about 1.41 long, so callers cannot count on unit length.
    EXPECT_FLOAT_EQ(v.nz, 1.0f);
    // The second vertex lies at the opposite ends of the box in x and z: x = 1 mm gives 0.001, and
    // z = 2 mm becomes -0.002 through the sign change.
    EXPECT_FLOAT_EQ(model.Vertices()[1].x, 0.001f);
    EXPECT_FLOAT_EQ(model.Vertices()[1].z, -0.002f);
    // Negating z alone mirrors the mesh and would turn its front faces inward; swapping two
    // corners of each triangle turns them back.
    EXPECT_THAT(model.Indices(), testing::ElementsAre(0, 2, 1));
}

TEST_F(BeadFiles, DamagedFilesAreRefusedNamingTheFileAndTheModelKeepsItsMesh)
{
    struct Case {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", "0 bytes"},
        {"header-only", "14 bytes"},
        {"short", "where its counts"},
        {"odd-length", "where its counts"},
        {"bad-index", "index beyond its 3 vertices"},
        {"huge-triangle-count", "shorter than its 65535 triangles"},
        {"huge-vertex-count", "where its counts"},
        {"no-triangles", "no triangles or no vertices"},
        {"no-vertices", "no triangles or no vertices"},
        {"infinite-box", "not finite"},
        {"nan-box", "not finite"},
        {"zero-normal", "normal of length 0"},
        {"missing", "cannot be opened"},
    };
    // The model holds a good mesh before the first refusal, so a Load that overwrote its members
    // before it had finished checking would show up below.
    CBeadModel model;
    model.Load(File("good").c_str());
    for (const Case& c : cases) {
        try {
            model.Load(File(c.name).c_str());
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const LifeViewException& e) {
            EXPECT_THAT(e.Detail(), testing::HasSubstr(File(c.name))) << c.name;
            EXPECT_THAT(e.Detail(), testing::HasSubstr(c.reason)) << c.name;
            EXPECT_EQ(e.Error().code, -1);
        }
        EXPECT_EQ(model.Vertices().size(), 3u) << c.name;
        EXPECT_THAT(model.Indices(), testing::ElementsAre(0, 2, 1)) << c.name;
    }
    EXPECT_THROW(model.Load(nullptr), LifeViewException);
}

TEST_F(BeadFiles, TheGeneratorsMeshesLoad)
{
    for (const char* shape : {"pearl", "stone", "bugle"}) {
        const std::string out = File(std::string("generated-") + shape);
        const auto result = QorTest::RunCommand("python3 '" QOR_TEST_DATA_DIR "/../../../../tools/make-bead-geometry' --shape " +
                                                std::string(shape) + " --size 30 --out '" + out + "' 2>&1");
        ASSERT_TRUE(result.ok()) << result.output;
        CBeadModel model;
        ASSERT_NO_THROW(model.Load(out.c_str())) << shape;
        EXPECT_GT(model.Indices().size(), 90u) << shape;
        // The starting values lie far outside a bead of a few millimetres, so the first vertex
        // replaces both y limits.
        float minY = 1, maxY = -1, maxX = 0;
        for (const auto& v : model.Vertices()) {
            minY = std::min(minY, v.y);
            maxY = std::max(maxY, v.y);
            maxX = std::max(maxX, v.x);
        }
        // Resting on the fabric, 3 mm across.
        EXPECT_NEAR(minY, 0.0f, 1e-6f) << shape;
        EXPECT_GT(maxY, 0.001f) << shape;
        // Size 30 means 3 mm, so the half width is 0.0015 m. The bugle lies along x and is three
        // times as long, 9 mm, which gives 0.0045 m.
        EXPECT_NEAR(maxX, std::string(shape) == "bugle" ? 0.0045f : 0.0015f, 2e-5f) << shape;
    }
}

TEST_F(BeadFiles, TheGeneratorWritesEveryFileADescriptionNamesAndNoneOutsideItsFolder)
{
    // The keys are sizes in 0.1 mm and the values are file names taken relative to the
    // description's own folder, which is why File("s20") finds the result.
    std::ofstream(folder / "stone.qorres") << R"({"qorres":{"beadType":"stone","availableBeadGeometries":{"20":"s20.bin","45":"s45.bin"}}})";
    const std::string generator = "python3 '" QOR_TEST_DATA_DIR "/../../../../tools/make-bead-geometry' ";
    const auto result = QorTest::RunCommand(generator + "'" + (folder / "stone.qorres").string() + "' 2>&1");
    ASSERT_TRUE(result.ok()) << result.output;
    for (const auto& [name, across] : {std::pair{"s20", 0.002f}, std::pair{"s45", 0.0045f}}) {
        CBeadModel model;
        ASSERT_NO_THROW(model.Load(File(name).c_str())) << name;
        float maxX = 0;
        for (const auto& v : model.Vertices())
            maxX = std::max(maxX, v.x);
        EXPECT_NEAR(maxX, across / 2, 2e-5f) << name;
    }
    std::ofstream(folder / "escape.qorres") << R"({"qorres":{"availableBeadGeometries":{"30":"../escaped.bin"}}})";
    EXPECT_FALSE(QorTest::RunCommand(generator + "'" + (folder / "escape.qorres").string() + "' 2>&1").ok());
    // The exit status alone would not reveal a file written before the refusal, so the parent
    // folder is checked as well.
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "escaped.bin"));
}

TEST(BeadModel, TheShadowIsAtMostThreeTimesLongerOneWayAndCentredOnTheBox)
{
    // A bead 4 wide, 0.5 high and 1 deep, centred at the origin.
    const std::string path = (std::filesystem::temp_directory_path() / ("qor-bead-shadow-" + std::to_string(::getpid()))).string();
    CBeadModel model;
    EXPECT_EQ(model.GetShadowMatrix()[3][3], 1.0f);
    {
        // Written here as the fixture script would: header, counts, one triangle, box, three vertices.
        std::vector<uint8_t> bytes(14 + 6 + 24 + 2 + 36, 0);
        bytes[12] = 1;
        bytes[16] = 1;
        bytes[18] = 2;
        // The box is stored as a minimum and maximum for each axis in turn: x, y, z.
        const float box[6] = {-2, 2, 0, 0.5f, -0.5f, 0.5f};
        std::memcpy(bytes.data() + 20, box, 24);
        bytes[44] = 3;
        // Normals start at byte 64, after the three positions. Setting the high byte of each
        // little-endian x makes it 0x7F00; left at zero, the file would be refused for a normal of
        // length 0.
        for (size_t i = 46 + 18; i < bytes.size(); i += 6)
            bytes[i + 1] = 0x7F; // normals along x
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    model.Load(path.c_str());
    std::filesystem::remove(path);
    const glm::mat4 m = model.GetShadowMatrix();
    // The 4 mm width is scaled by 1.35 to 5.4 mm. The 1 mm depth is first raised to a third of the
    // width, 1.333 mm, and then scaled to 1.8 mm; unraised it would give 1.35 mm.
    EXPECT_FLOAT_EQ(m[0][0], 0.0054f);
    EXPECT_FLOAT_EQ(m[1][1], 0.0018f);
    EXPECT_EQ(m[2][2], 0.0f);
    EXPECT_EQ(m[3][0], 0.0f);
    EXPECT_EQ(m[3][1], 0.0f);
    EXPECT_EQ(m[3][3], 1.0f);
}

TEST_F(BeadModelGL, DeviceBuffersHoldTheMeshAndADrawUsesItsIndices)
{
    if (!QorTest::HaveTool("python3"))
        GTEST_SKIP() << "python3 is not installed";
    const std::string out = (std::filesystem::temp_directory_path() / ("qor-bead-gl-" + std::to_string(::getpid()))).string();
    const auto result = QorTest::RunCommand("python3 '" QOR_TEST_DATA_DIR "/../../../../tools/make-bead-geometry' --shape pearl --out '" + out + "' 2>&1");
    ASSERT_TRUE(result.ok()) << result.output;
    CBeadModel model;
    model.Load(out.c_str());
    std::filesystem::remove(out);

    CBeadModel empty;
    empty.CreateDeviceBuffers(); // nothing loaded: nothing made, drawing does nothing
    EXPECT_EQ(empty.Geometry().VertexArray(), 0u);

    model.CreateDeviceBuffers();
    ASSERT_NE(model.Geometry().VertexArray(), 0u);
    EXPECT_EQ(model.Geometry().Count(), GLint(model.Indices().size()));
    // Six floats per vertex, position then normal.
    EXPECT_EQ(model.Geometry().Stride(), 24);
    // The element buffer binding belongs to the vertex array, so its size can be queried only
    // while that array is bound. The GL_ARRAY_BUFFER binding does not, hence the explicit bind.
    model.BeginDraw();
    GLint size = 0;
    glBindBuffer(GL_ARRAY_BUFFER, model.Geometry().VertexBuffer());
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    EXPECT_EQ(size, GLint(model.Vertices().size() * 24));
    glGetBufferParameteriv(GL_ELEMENT_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    EXPECT_EQ(size, GLint(model.Indices().size() * 2));
    model.EndDraw();

    COpenGLRender render;
    GLuint query = 0;
    glGenQueries(1, &query);
    MakeFramebuffer(8, 8);
    // Both draws fall inside one query, so the count matches the loaded mesh only if the empty
    // model adds nothing.
    glBeginQuery(GL_PRIMITIVES_GENERATED, query);
    model.Draw(render);
    empty.Draw(render);
    glEndQuery(GL_PRIMITIVES_GENERATED);
    GLuint primitives = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &primitives);
    glDeleteQueries(1, &query);
    EXPECT_EQ(primitives, model.Indices().size() / 3);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
