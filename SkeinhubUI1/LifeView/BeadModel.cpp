/*
 * Reads a bead's mesh from a small binary file, checks it thoroughly, and hands it to the GPU.
 * Load fills only the CPU copies and the bounding box; CreateDeviceBuffers then uploads them, and
 * until it has done so the draw calls issue nothing. Load builds everything in local variables and
 * swaps it in at the end, so a refused file leaves the former mesh intact. A run of beads is drawn
 * with one BeginDraw, a DrawInstance for each bead, and one EndDraw.
 */
#include "SkeinhubUI1/LifeView/BeadModel.h"

#include "SkeinhubUI1/LifeView/LifeViewException.h"
#include "SkeinhubUI1/LifeView/OpenGLRender.h"

#include "Fundamentals/ArchiverStream.h"
#include "Fundamentals/ByteReader.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <memory>

namespace QorSoftware {

namespace {

// The largest file the counts can describe: 65535 triangles and 65535 vertices.
constexpr std::uint64_t kMaxFileBytes = CBeadModel::kHeaderBytes + 6 * 65535ull + CBeadModel::kBoxAndCountBytes + 12 * 65535ull;

// Does not return: it raises the exception. That is why the checks in Load simply go on afterwards
// without an else.
[[noreturn]] void Refuse(const std::string& path, const std::string& reason)
{
    RaiseLifeViewException1(("The bead geometry file \"" + path + "\" " + reason + ".").c_str());
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

void CBeadModel::Load(const char* path)
{
    // A null path becomes an empty name and is refused like a file that cannot be opened.
    const std::string name = path ? path : "";
    std::unique_ptr<std::FILE, FileCloser> file(name.empty() ? nullptr : std::fopen(name.c_str(), "rb"));
    if (!file)
        Refuse(name, "cannot be opened");
    Archivers::FileStreamRW stream(file.get(), false);
    const std::uint64_t size = stream.GetSize();
    // The limits are 40 bytes, for a file with neither triangles nor vertices, and 1179670 bytes,
    // for 65535 of both. Checking the size first keeps a huge file from being read into memory.
    if (size < kHeaderBytes + kBoxAndCountBytes || size > kMaxFileBytes)
        Refuse(name, "has " + std::to_string(size) + " bytes, no bead mesh");
    ByteReader reader = ByteReader::WholeStream(stream);
    if (reader.Size() != size)
        Refuse(name, "cannot be read");

    std::uint16_t triangles = 0;
    reader.SetPos(12);
    reader.Get16(triangles);
    std::uint16_t vertexCount = 0;
    // The vertex count lies behind the indices and the six floats of the box: with 2 triangles at
    // 14 + 12 + 24 = 50. It is peeked so that the reader stays at the first index.
    const std::size_t countAt = kHeaderBytes + 6 * std::size_t(triangles) + 24;
    if (!reader.PeekLE(countAt, vertexCount))
        Refuse(name, "is shorter than its " + std::to_string(triangles) + " triangles");
    // A vertex takes 12 bytes, three 16-bit coordinates and three 16-bit normal parts. With 2
    // triangles and 4 vertices the file must have 14 + 12 + 26 + 48 = 100 bytes. This match is
    // what allows the reads below to go unchecked.
    const std::uint64_t expected = kHeaderBytes + 6ull * triangles + kBoxAndCountBytes + 12ull * vertexCount;
    if (expected != size)
        Refuse(name, "has " + std::to_string(size) + " bytes where its counts (" + std::to_string(triangles) + " triangles, " +
                         std::to_string(vertexCount) + " vertices) need " + std::to_string(expected));
    if (triangles == 0 || vertexCount == 0)
        Refuse(name, "has no triangles or no vertices");

    std::vector<std::uint16_t> indices(3 * std::size_t(triangles));
    for (std::size_t t = 0; t < triangles; ++t) {
        std::uint16_t i0 = 0, i1 = 0, i2 = 0;
        reader.Get16(i0);
        reader.Get16(i1);
        reader.Get16(i2);
        if (std::max({i0, i1, i2}) >= vertexCount)
            Refuse(name, "has a triangle with an index beyond its " + std::to_string(vertexCount) + " vertices");
        // The winding turns with the reversed z axis.
        indices[3 * t] = i0;
        indices[3 * t + 1] = i2;
        indices[3 * t + 2] = i1;
    }

    float box[6] = {};
    for (float& v : box) {
        std::uint32_t bits = 0;
        reader.Get32(bits);
        v = std::bit_cast<float>(bits);
        if (!std::isfinite(v))
            Refuse(name, "has a bounding box that is not finite");
    }
    // Steps over the vertex count, which was already peeked.
    reader.Skip(2);
    const float dx = box[1] - box[0], dy = box[3] - box[2], dz = box[5] - box[4];

    std::vector<Vertex> vertices(vertexCount);
    for (Vertex& v : vertices) {
        std::uint16_t q[3] = {};
        for (std::uint16_t& c : q)
            reader.Get16(c);
        // Coordinates are stored as fractions of the box: 0 is its lower side and 65535 its upper
        // side. In a box from 2 to 10, 65535 gives 10, which becomes 0.01 in scene units.
        const float x = (float(q[0]) / 65535.0f) * dx + box[0];
        const float y = (float(q[1]) / 65535.0f) * dy + box[2];
        const float z = (float(q[2]) / 65535.0f) * dz + box[4];
        v.x = x * 0.001f;
        v.y = y * 0.001f;
        v.z = z * -0.001f;
    }
    for (Vertex& v : vertices) {
        std::uint16_t n[3] = {};
        for (std::uint16_t& c : n)
            reader.Get16(c);
        if (n[0] == 0 && n[1] == 0 && n[2] == 0)
            Refuse(name, "has a normal of length 0");
        // The 16 bits are a signed number here: 0x8001 is -32767 and gives -1.
        v.nx = float(std::int16_t(n[0])) / 32767.0f;
        v.ny = float(std::int16_t(n[1])) / 32767.0f;
        v.nz = float(std::int16_t(n[2])) / -32767.0f;
    }

    m_indices.swap(indices);
    m_vertices.swap(vertices);
    // The box stays in the file's units with z not reversed, unlike the vertices; GetShadowMatrix
    // does the scaling.
    m_minX = box[0];
    m_maxX = box[1];
    m_minY = box[2];
    m_maxY = box[3];
    m_minZ = box[4];
    m_maxZ = box[5];
}

void CBeadModel::CreateDeviceBuffers()
{
    // Releases the former buffers first, so a repeated call replaces them.
    m_geometry.Done();
    if (m_indices.empty() || m_vertices.empty())
        return;
    m_geometry.Init();
    m_geometry.BufferDataVB(m_vertices.data(), int32_t(m_vertices.size()), int32_t(sizeof(Vertex)));
    m_geometry.BufferDataIB(m_indices.data(), int32_t(m_indices.size()));
    m_geometry.InitInputLayoutBead();
}

void CBeadModel::Draw(COpenGLRender& render)
{
    BeginDraw();
    DrawInstance(render);
    EndDraw();
}

void CBeadModel::BeginDraw()
{
    if (m_geometry.VertexArray() != 0)
        m_geometry.BeginDraw();
}

void CBeadModel::DrawInstance(COpenGLRender& render)
{
    if (m_geometry.VertexArray() != 0)
        render.DrawIndexed(GL_TRIANGLES, m_geometry.Count(), 0);
}

void CBeadModel::EndDraw() { m_geometry.EndDraw(); }

glm::mat4 CBeadModel::GetShadowMatrix() const
{
    // A taller bead casts a larger shadow, never more than three times longer one way.
    const float k = std::min(0.4f * (m_maxY - m_minY) + 0.4f, 1.0f) * 3.0f * 0.001f;
    // The factor grows with the bead's height up to a height of 1.5. A bead 1 high has 0.8 * 3 *
    // 0.001 = 0.0024, so a width of 10 gives 0.024.
    const float sx = (m_maxX - m_minX) * k, sz = (m_maxZ - m_minZ) * k;
    // Limits the longer side to three times the shorter: 0.09 by 0.01 becomes 0.03 by 0.01.
    const float a = std::min(3.0f * sz, sx);
    const float b = std::min(3.0f * a, sz);
    const float cx = (m_minX + m_maxX) * 0.0005f, cz = (m_minZ + m_maxZ) * 0.0005f;
    glm::mat4 m(0.0f);
    m[0] = glm::vec4(a, 0, 0, 0);
    m[1] = glm::vec4(0, b, 0, 0);
    m[2] = glm::vec4(0, 0, 0, 0);
    m[3] = glm::vec4(a * cx, b * cz, 0, 1);
    return m;
}

} // namespace QorSoftware
