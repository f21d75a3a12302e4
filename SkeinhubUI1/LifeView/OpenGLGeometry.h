#pragma once
// A vertex array with a static vertex buffer, a static 16-bit index buffer and one of the
// life view's fixed input layouts. Objects may exist before a context; Init and every
// later call need the context current.
#include <cstdint>

namespace QorSoftware {

class COpenGLGeometry {
public:
    COpenGLGeometry() = default;
    ~COpenGLGeometry() { Done(); }
    COpenGLGeometry(const COpenGLGeometry&) = delete;
    COpenGLGeometry& operator=(const COpenGLGeometry&) = delete;

    // Makes and binds the vertex array; LifeViewException when the GL refuses.
    void Init();
    void BufferDataVB(const void* data, int32_t vertexCount, int32_t stride);
    void BufferDataIB(const uint16_t* data, int32_t indexCount);
    // The layouts end with the vertex array unbound.
    void InitInputLayoutModel();
    void InitInputLayoutTest();
    void InitInputLayoutBead();
    void BeginDraw() const;
    void EndDraw() const;
    void Done();

    uint32_t VertexArray() const { return m_vao; }
    uint32_t VertexBuffer() const { return m_vb; }
    uint32_t IndexBuffer() const { return m_ib; }
    int32_t Count() const { return m_count; }
    int32_t Stride() const { return m_stride; }

private:
    struct Attribute {
        uint32_t index;
        int32_t components, offset;
    };
    void InitInputLayout(const Attribute* attributes, int count);

    uint32_t m_vao = 0, m_vb = 0, m_ib = 0;
    int32_t m_count = 0, m_stride = 0;
};

} // namespace QorSoftware
