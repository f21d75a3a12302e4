#pragma once
// Viewport, clearing, draw calls and the few render states of the life view.
#include <cstdint>

namespace QorSoftware {

class COpenGLRender {
public:
    enum BlendState { kBlendOff = 0, kBlendAlpha = 1, kBlendPremultiplied = 2, kBlendMultiply = 3 };
    enum DepthStencilState { kDepthOff = 0, kDepthOn = 1 };

    COpenGLRender() = default;
    ~COpenGLRender() { Done(); }

    // Back-face culling and sRGB framebuffer writes.
    void Init();
    void OnResize(int32_t width, int32_t height);
    // Width over height; 0 before the first resize.
    float GetAspectRatio() const { return m_viewport[3] != 0 ? m_viewport[2] / m_viewport[3] : 0.0f; }
    const float* Viewport() const { return m_viewport; }
    // Each component, alpha too, is raised to 2.2 (the colour is given in sRGB).
    void Clear(const float colour[4]);
    void Draw(uint32_t mode, int32_t count, int32_t first);
    void DrawIndexed(uint32_t mode, int32_t count, int32_t first);
    // Other values change nothing.
    void SetBlendState(int state);
    void SetDepthStencilState(int state);
    void SetTexture(uint32_t unit, uint32_t texture);
    void Done() {}

private:
    float m_viewport[4] = {};
};

} // namespace QorSoftware
