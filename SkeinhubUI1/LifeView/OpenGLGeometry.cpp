/*
 * Builds vertex arrays for drawing. Init makes and binds the array, the BufferData calls fill its
 * buffers, and a layout call describes the vertices and unbinds it. The layout call comes last, as
 * it needs the vertex buffer and its stride; BeginDraw and EndDraw then bracket each draw.
 */
#include "SkeinhubUI1/LifeView/OpenGLGeometry.h"

#include "SkeinhubUI1/LifeView/LifeViewException.h"

#include <epoxy/gl.h>

#include <cassert>
#include <cstddef>

namespace QorSoftware {

void COpenGLGeometry::Init()
{
    assert(m_vao == 0);
    glGenVertexArrays(1, &m_vao);
    RaiseGlExceptionOnError("glGenVertexArray");
    if (m_vao == 0)
        RaiseLifeViewException1("glGenVertexArray - m_vao is nullptr");
    glBindVertexArray(m_vao);
    RaiseGlExceptionOnError("glBindVertexArray");
}

void COpenGLGeometry::BufferDataVB(const void* data, int32_t vertexCount, int32_t stride)
{
    assert(m_vao != 0 && vertexCount >= 0 && stride > 0);
    m_count = vertexCount;
    m_stride = stride;
    glGenBuffers(1, &m_vb);
    glBindBuffer(GL_ARRAY_BUFFER, m_vb);
    // Widening before the multiplication keeps a large mesh from overflowing 32 bits where
    // GLsizeiptr has 64.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexCount) * stride, data, GL_STATIC_DRAW);
}

void COpenGLGeometry::BufferDataIB(const uint16_t* data, int32_t indexCount)
{
    assert(m_vao != 0 && indexCount >= 0);
    // Replaces the vertex count, so for an indexed mesh this call follows BufferDataVB, and
    // Count() then gives the number an indexed draw needs.
    m_count = indexCount;
    glGenBuffers(1, &m_ib);
    // The vertex array itself records this binding, so it must be made while the array bound by
    // Init is still bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ib);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexCount) * 2, data, GL_STATIC_DRAW);
}

void COpenGLGeometry::InitInputLayout(const Attribute* attributes, int count)
{
    assert(m_vao != 0 && m_vb != 0);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vb);
    for (int i = 0; i < count; ++i) {
        const Attribute& a = attributes[i];
        glEnableVertexAttribArray(a.index);
        glVertexAttribPointer(a.index, a.components, GL_FLOAT, GL_FALSE, m_stride,
                              reinterpret_cast<const void*>(static_cast<std::ptrdiff_t>(a.offset)));
    }
    glBindVertexArray(0);
}

void COpenGLGeometry::InitInputLayoutModel()
{
    // The last pair ends at byte 56 + 2 * 4 = 64, the stride of a tightly packed vertex.
    static constexpr Attribute kModel[] = {{9, 2, 56}, {8, 2, 48}, {15, 3, 36}, {14, 3, 24}, {2, 3, 12}, {0, 3, 0}};
    InitInputLayout(kModel, 6);
}

void COpenGLGeometry::InitInputLayoutTest()
{
    static constexpr Attribute kTest[] = {{8, 2, 12}, {0, 3, 0}};
    InitInputLayout(kTest, 2);
}

void COpenGLGeometry::InitInputLayoutBead()
{
    static constexpr Attribute kBead[] = {{2, 3, 12}, {0, 3, 0}};
    InitInputLayout(kBead, 2);
}

void COpenGLGeometry::BeginDraw() const
{
    assert(m_vao != 0);
    glBindVertexArray(m_vao);
}

void COpenGLGeometry::EndDraw() const { glBindVertexArray(0); }

void COpenGLGeometry::Done()
{
    // Zero names are skipped, so a repeated call, or one on an object never initialised, makes no
    // GL call.
    if (m_vb != 0)
        glDeleteBuffers(1, &m_vb);
    if (m_ib != 0)
        glDeleteBuffers(1, &m_ib);
    if (m_vao != 0)
        glDeleteVertexArrays(1, &m_vao);
    m_vb = m_ib = m_vao = 0;
}

} // namespace QorSoftware
