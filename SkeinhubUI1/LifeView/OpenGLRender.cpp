/*
 * Sets the context-wide state that draws depend on and issues the draws. Only the viewport is
 * remembered here; blending, depth test and textures last in the context until the next call that
 * changes them. A current context is needed throughout.
 */
#include "SkeinhubUI1/LifeView/OpenGLRender.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstddef>

namespace QorSoftware {

void COpenGLRender::Init()
{
    glEnable(GL_CULL_FACE);
    glEnable(GL_FRAMEBUFFER_SRGB);
}

void COpenGLRender::OnResize(int32_t width, int32_t height)
{
    glViewport(0, 0, width, height);
    GLint vp[4] = {};
    // Read back because the GL clamps the size to its own maximum; the aspect ratio then follows
    // the viewport in use.
    glGetIntegerv(GL_VIEWPORT, vp);
    for (int i = 0; i < 4; ++i)
        m_viewport[i] = float(vp[i]);
}

void COpenGLRender::Clear(const float colour[4])
{
    // An sRGB framebuffer encodes the clear colour again, so it is made linear first: 0.5 becomes
    // about 0.218.
    glClearColor(std::pow(colour[0], 2.2f), std::pow(colour[1], 2.2f), std::pow(colour[2], 2.2f), std::pow(colour[3], 2.2f));
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void COpenGLRender::Draw(uint32_t mode, int32_t count, int32_t first) { glDrawArrays(mode, first, count); }

void COpenGLRender::DrawIndexed(uint32_t mode, int32_t count, int32_t first)
{
    // The GL wants a byte offset and an index has two bytes, so first = 6 starts at byte 12.
    glDrawElements(mode, count, GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(static_cast<std::ptrdiff_t>(first) * 2));
}

void COpenGLRender::SetBlendState(int state)
{
    switch (state) {
    case kBlendOff:
        glDisable(GL_BLEND);
        break;
    case kBlendAlpha:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case kBlendPremultiplied:
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case kBlendMultiply:
        glEnable(GL_BLEND);
        // The result is destination times source: white leaves the picture as it was.
        glBlendFunc(GL_ZERO, GL_SRC_COLOR);
        break;
    default:
        break;
    }
}

void COpenGLRender::SetDepthStencilState(int state)
{
    if (state == kDepthOff)
        glDisable(GL_DEPTH_TEST);
    else if (state == kDepthOn)
        glEnable(GL_DEPTH_TEST);
}

void COpenGLRender::SetTexture(uint32_t unit, uint32_t texture)
{
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture);
}

} // namespace QorSoftware
