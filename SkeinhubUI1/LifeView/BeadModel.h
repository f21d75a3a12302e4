#pragma once
// The 3D shape of one bead kind: an indexed triangle mesh read from the bead's geometry
// file, kept in GPU buffers and drawn once per bead of a run, with the matrix of the soft
// shadow under each bead.
#include "SkeinhubUI1/LifeView/OpenGLGeometry.h"

#include <glm/mat4x4.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace QorSoftware {

class COpenGLRender;

class CBeadModel {
public:
    // Scene units (metres); z reversed against the file.
    struct Vertex {
        float x, y, z;
        float nx, ny, nz;
    };
    static_assert(sizeof(Vertex) == 24);

    // Header, unused value, triangle count; bounding box and vertex count after the indices.
    static constexpr std::size_t kHeaderBytes = 14, kBoxAndCountBytes = 26;

    CBeadModel() = default;
    ~CBeadModel() { Done(); }
    CBeadModel(const CBeadModel&) = delete;
    CBeadModel& operator=(const CBeadModel&) = delete;

    // Reads the little-endian geometry file. A file that cannot be opened, whose length
    // disagrees with its counts, that has no triangles or vertices, an index not below
    // the vertex count, a bounding box that is not finite or a normal of length 0 raises
    // LifeViewException naming the file; the model then keeps what it had.
    void Load(const char* path);
    // Needs the context current; nothing is uploaded without a loaded mesh.
    void CreateDeviceBuffers();
    void Draw(COpenGLRender& render);
    void BeginDraw();
    void DrawInstance(COpenGLRender& render);
    void EndDraw();
    void Done() { m_geometry.Done(); }
    glm::mat4 GetShadowMatrix() const;

    const std::vector<uint16_t>& Indices() const { return m_indices; }
    const std::vector<Vertex>& Vertices() const { return m_vertices; }
    const COpenGLGeometry& Geometry() const { return m_geometry; }

private:
    COpenGLGeometry m_geometry;
    std::vector<uint16_t> m_indices;
    std::vector<Vertex> m_vertices;
    float m_minX = 0, m_maxX = 0, m_minY = 0, m_maxY = 0, m_minZ = 0, m_maxZ = 0;
};

} // namespace QorSoftware
