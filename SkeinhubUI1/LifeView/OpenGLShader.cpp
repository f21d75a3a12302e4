/*
 * Compiles and links a program, then feeds its uniforms from memory that the caller keeps. Init
 * comes first, the two Bind...Source calls register where values live, and per draw Bind puts the
 * program in use before UpdateBuffer uploads a group. A group number selects both the uniforms
 * registered under it and the uniform block of that index. Done returns the object to its empty
 * state, after which Init may run again.
 */
#include "SkeinhubUI1/LifeView/OpenGLShader.h"

#include "SkeinhubUI1/LifeView/LifeViewException.h"

#include <epoxy/gl.h>

#include <cassert>
#include <cstdio>

namespace QorSoftware {

namespace {

// Logs are cut where the driver writes long ones.
constexpr GLsizei kMaxLogLength = 800;

// The GL counts the terminator in the size it is given but not in the length it returns, so at
// most 799 characters come back.
std::string ShaderLog(GLuint shader)
{
    char log[kMaxLogLength + 1] = {};
    GLsizei length = 0;
    glGetShaderInfoLog(shader, kMaxLogLength, &length, log);
    return std::string(log, size_t(length));
}

std::string ProgramLog(GLuint program)
{
    char log[kMaxLogLength + 1] = {};
    GLsizei length = 0;
    glGetProgramInfoLog(program, kMaxLogLength, &length, log);
    return std::string(log, size_t(length));
}

// The prefix is the first source string, so a #version line belongs there. The shader name is
// returned even after a failure, and the caller deletes it; failure is written only when the stage
// does not compile, so one string can serve both stages.
GLuint CompileStage(GLenum kind, const char* prefix, const char* text, std::string& failure)
{
    const GLuint shader = glCreateShader(kind);
    const char* sources[2] = {prefix ? prefix : "", text ? text : ""};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE)
        failure = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " stage does not compile: " + ShaderLog(shader);
    return shader;
}

} // namespace

void COpenGLShader::Init(const char* prefix, const char* vertexText, const char* fragmentText)
{
    assert(m_program == 0);
    const GLuint program = glCreateProgram();
    if (program == 0)
        RaiseGlExceptionOnError("glCreateProgram");
    std::string failure;
    const GLuint vs = CompileStage(GL_VERTEX_SHADER, prefix, vertexText, failure);
    const GLuint fs = CompileStage(GL_FRAGMENT_SHADER, prefix, fragmentText, failure);
    if (failure.empty()) {
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE)
            failure = "program does not link: " + ProgramLog(program);
        // Detaching lets the deletions below free the shaders at once instead of when the program
        // goes.
        glDetachShader(program, vs);
        glDetachShader(program, fs);
    }
    glDeleteShader(vs);
    glDeleteShader(fs);
    // m_program is still 0 here, so a failed Init leaves the object ready for another try.
    if (!failure.empty()) {
        glDeleteProgram(program);
        RaiseLifeViewException1(failure.c_str());
    }
    glValidateProgram(program);
    m_program = program;
    // glUniform1i writes to the program in use, hence the program is bound for the loop and
    // released after it.
    glUseProgram(m_program);
    for (int n = 0; n < 8; ++n) {
        char name[24];
        std::snprintf(name, sizeof name, "g_sampler%d", n);
        const GLint location = glGetUniformLocation(m_program, name);
        // A sampler that the linked program does not use has location -1 and is passed over.
        if (location >= 0)
            glUniform1i(location, n);
    }
    glUseProgram(0);
}

void COpenGLShader::BindUniformSource(int32_t group, const void* data, UniformType type, const char* name)
{
    assert(m_program != 0);
    // The name is resolved once, here. If the program has no such active uniform the location is
    // -1, and the GL silently ignores later uploads to it.
    m_uniforms.push_back({data, group, glGetUniformLocation(m_program, name), type});
}

void COpenGLShader::BindBufferSource(int32_t index, const void* data, int32_t size)
{
    assert(m_program != 0 && index >= 0 && size >= 0);
    // Indices may come in any order: index 2 on an empty list makes three entries, and entries 0
    // and 1 keep buffer 0, which Bind, UpdateBuffer and Done skip.
    if (m_buffers.size() < size_t(index) + 1)
        m_buffers.resize(size_t(index) + 1);
    CConstBuffer& block = m_buffers[size_t(index)];
    block.data = data;
    block.size = size;
    glGenBuffers(1, &block.buffer);
    char name[24];
    std::snprintf(name, sizeof name, "cbuffer%d", index);
    block.blockIndex = GLint(glGetUniformBlockIndex(m_program, name));
    // GL_INVALID_INDEX becomes -1 as a GLint, so a block the program lacks keeps its buffer but
    // gets no binding point.
    if (block.blockIndex != GLint(GL_INVALID_INDEX))
        glUniformBlockBinding(m_program, GLuint(block.blockIndex), GLuint(index));
    glBindBuffer(GL_UNIFORM_BUFFER, block.buffer);
    glBufferData(GL_UNIFORM_BUFFER, size, data, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
}

void COpenGLShader::UpdateBuffer(int32_t group)
{
    if (group >= 0 && size_t(group) < m_buffers.size() && m_buffers[size_t(group)].buffer != 0) {
        const CConstBuffer& block = m_buffers[size_t(group)];
        glBindBuffer(GL_UNIFORM_BUFFER, block.buffer);
        glBufferData(GL_UNIFORM_BUFFER, block.size, block.data, GL_DYNAMIC_DRAW);
        glBindBuffer(GL_UNIFORM_BUFFER, 0);
    }
    for (const CUniform& u : m_uniforms) {
        if (u.group != group)
            continue;
        // The type alone decides how much is read from the pointer: 4 floats for kVec4, 16 for
        // kMat4 and 12 for kMat4x3. Matrices are column by column, as GL_FALSE means no
        // transposing.
        const auto* values = static_cast<const GLfloat*>(u.data);
        switch (u.type) {
        case kVec4:
            glUniform4fv(u.location, 1, values);
            break;
        case kMat4:
            glUniformMatrix4fv(u.location, 1, GL_FALSE, values);
            break;
        case kMat4x3:
            glUniformMatrix4x3fv(u.location, 1, GL_FALSE, values);
            break;
        }
    }
}

void COpenGLShader::Bind()
{
    // Binding points belong to the context, not the program, so another shader may have replaced
    // them since the last Bind.
    for (size_t i = 0; i < m_buffers.size(); ++i)
        if (m_buffers[i].buffer != 0)
            glBindBufferBase(GL_UNIFORM_BUFFER, GLuint(i), m_buffers[i].buffer);
    glUseProgram(m_program);
}

void COpenGLShader::Done()
{
    for (CConstBuffer& block : m_buffers)
        if (block.buffer != 0)
            glDeleteBuffers(1, &block.buffer);
    m_buffers.clear();
    m_uniforms.clear();
    if (m_program != 0)
        glDeleteProgram(m_program);
    m_program = 0;
}

} // namespace QorSoftware
