#pragma once
// A program built from a shared prefix and two stages. Uniform values are bound by
// pointer to the caller's memory and uploaded in numbered groups, so per-frame,
// per-material and per-draw values go separately.
#include <cstdint>
#include <string>
#include <vector>

namespace QorSoftware {

class COpenGLShader {
public:
    enum UniformType { kVec4 = 0, kMat4 = 1, kMat4x3 = 2 };

    struct CConstBuffer {
        const void* data = nullptr;
        uint32_t buffer = 0;
        int32_t blockIndex = -1;
        int32_t size = 0;
    };
    struct CUniform {
        const void* data = nullptr;
        int32_t group = 0;
        int32_t location = -1;
        UniformType type = kVec4;
    };

    COpenGLShader() = default;
    ~COpenGLShader() { Done(); }
    COpenGLShader(const COpenGLShader&) = delete;
    COpenGLShader& operator=(const COpenGLShader&) = delete;

    // Compiles both stages (prefix, then the stage's text) and links; the samplers
    // "g_sampler0".."g_sampler7" read texture units 0..7. A stage that does not compile or
    // a program that does not link raises LifeViewException with the GL's log, and
    // nothing is kept.
    void Init(const char* prefix, const char* vertexText, const char* fragmentText);
    // The memory must stay valid; it is read at every upload of the group.
    void BindUniformSource(int32_t group, const void* data, UniformType type, const char* name);
    void BindBufferSource(int32_t index, const void* data, int32_t size);
    // Uploads the group's block and uniforms; the program must be in use.
    void UpdateBuffer(int32_t group);
    void Bind();
    void Done();

    uint32_t Program() const { return m_program; }
    const std::vector<CUniform>& Uniforms() const { return m_uniforms; }
    const std::vector<CConstBuffer>& Buffers() const { return m_buffers; }

private:
    uint32_t m_program = 0;
    std::vector<CConstBuffer> m_buffers;
    std::vector<CUniform> m_uniforms;
};

} // namespace QorSoftware
