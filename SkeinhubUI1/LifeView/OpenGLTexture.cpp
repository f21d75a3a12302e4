/*
 * Turns pixels in memory into a mipmapped 2D texture. Init first checks the descriptor, so that a
 * refusal happens before any GL object exists, then uploads, builds the mipmaps and sets repeat
 * wrapping. SetSamplerState may change the wrapping afterwards. Both leave the texture bound on
 * whichever unit is active.
 */
#include "SkeinhubUI1/LifeView/OpenGLTexture.h"

#include "SkeinhubUI1/LifeView/LifeViewException.h"

#include <epoxy/gl.h>

#include <cassert>
#include <string>

namespace QorSoftware {

namespace {

// Returns the reason for refusal, or an empty string when the texture can be made. The depth is
// tested first because the later tests divide by the bytes per pixel; for 32 bits and width 100,
// rows of 400 or 408 bytes pass, 396 are too short and 402 are not whole pixels.
std::string CheckDesc(const COpenGLTexture::CDesc& d, const void* pixels)
{
    if (d.bitsPerPixel != 32 && d.bitsPerPixel != 8)
        return "a texture of " + std::to_string(d.bitsPerPixel) + " bits per pixel";
    if (d.width <= 0 || d.height <= 0)
        return "a texture of " + std::to_string(d.width) + " x " + std::to_string(d.height) + " pixels";
    // Computed in 64 bits, as a huge width times 4 would overflow 32.
    if (int64_t(d.bytesPerRow) < int64_t(d.width) * (d.bitsPerPixel / 8))
        return "texture rows of " + std::to_string(d.bytesPerRow) + " bytes for " + std::to_string(d.width) + " pixels";
    if (d.bytesPerRow % (d.bitsPerPixel / 8) != 0)
        return "texture rows of " + std::to_string(d.bytesPerRow) + " bytes are not whole pixels";
    if (!pixels)
        return "a texture without pixels";
    const GLint maxSide = COpenGLTexture::MaxSide();
    if (d.width > maxSide || d.height > maxSide)
        return "a texture of " + std::to_string(d.width) + " x " + std::to_string(d.height) +
               " pixels, larger than the largest of " + std::to_string(maxSide);
    return {};
}

} // namespace

void COpenGLTexture::Init(const CDesc& desc, const void* pixels, int colourspace)
{
    assert(m_textureName == 0);
    const std::string refusal = CheckDesc(desc, pixels);
    if (!refusal.empty())
        RaiseLifeViewException1(("COpenGLTexture::Init - " + refusal).c_str());
    const bool rgba = desc.bitsPerPixel == 32;
    m_width = desc.width;
    m_height = desc.height;
    glGenTextures(1, &m_textureName);
    glBindTexture(m_target, m_textureName);
    // The colour space matters only for RGBA; one-channel pixels are stored linearly in the red
    // channel whatever is asked.
    m_internalFormat = rgba ? (colourspace == kOpenGLTextureSRGB ? GL_SRGB8_ALPHA8 : GL_RGBA8) : GL_R8;
    // With the default alignment of 4, a one-channel row of 5 bytes would be read as 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The row length is given in pixels, not bytes: 408 bytes at 32 bits make 102, which skips the
    // padding of a narrower picture.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, desc.bytesPerRow / (desc.bitsPerPixel / 8));
    glTexImage2D(m_target, 0, GLint(m_internalFormat), m_width, m_height, 0, rgba ? GL_RGBA : GL_RED, GL_UNSIGNED_BYTE, pixels);
    // Unpack settings are context-wide, so the defaults are put back for other uploads.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        // Releases the name before raising, so that Init can be called again.
        Done();
        RaiseLifeViewException2(int(error), "glTexImage2D");
    }
    glGenerateMipmap(m_target);
    SetSamplerState(kRepeat);
}

void COpenGLTexture::SetSamplerState(int state)
{
    glBindTexture(m_target, m_textureName);
    glTexParameteri(m_target, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(m_target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Setting the anisotropy is an error without core 4.6 or the extension.
    if (epoxy_gl_version() >= 46 || epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic")) {
        GLfloat maxAnisotropy = 1.0f;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy);
        glTexParameterf(m_target, GL_TEXTURE_MAX_ANISOTROPY_EXT, maxAnisotropy);
    }
    GLint wrap = 0;
    switch (state) {
    case kRepeat:
        wrap = GL_REPEAT;
        break;
    case kClampToEdge:
        wrap = GL_CLAMP_TO_EDGE;
        break;
    case kClampToBorder:
        wrap = GL_CLAMP_TO_BORDER;
        break;
    default:
        // The filters are already set at this point; an unknown state only leaves the wrapping as
        // it was.
        return;
    }
    glTexParameteri(m_target, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(m_target, GL_TEXTURE_WRAP_T, wrap);
}

void COpenGLTexture::Bind() const { glBindTexture(m_target, m_textureName); }

void COpenGLTexture::Done()
{
    if (m_textureName != 0)
        glDeleteTextures(1, &m_textureName);
    m_textureName = 0;
}

int32_t COpenGLTexture::MaxSide()
{
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    return maxSide;
}

} // namespace QorSoftware
