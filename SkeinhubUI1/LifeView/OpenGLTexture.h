#pragma once
// 2D textures from 8-bit pixels (RGBA or one channel), always with mipmaps and the
// GL's maximal anisotropic filtering, as the design is seen at grazing angles.
#include <cstdint>

namespace QorSoftware {

enum EOpenGLTextureColorspace { kOpenGLTextureLinear = 0, kOpenGLTextureSRGB = 1 };

class COpenGLTexture {
public:
    enum SamplerState { kRepeat = 0, kClampToEdge = 1, kClampToBorder = 2 };
    struct CDesc {
        int32_t width = 0, height = 0, bitsPerPixel = 0, bytesPerRow = 0;
    };

    COpenGLTexture() = default;
    ~COpenGLTexture() { Done(); }
    COpenGLTexture(const COpenGLTexture&) = delete;
    COpenGLTexture& operator=(const COpenGLTexture&) = delete;

    // 32 bits per pixel: RGBA bytes; 8: one channel. The pixels hold bytesPerRow × height
    // bytes. A descriptor of no size, of rows shorter than the width, of another depth,
    // or larger than the context's maximum side raises LifeViewException, nothing made.
    void Init(const CDesc& desc, const void* pixels, int colourspace);
    void SetSamplerState(int state);
    // The largest side the current context takes.
    static int32_t MaxSide();
    void Bind() const;
    void Done();

    uint32_t Name() const { return m_textureName; }
    uint32_t InternalFormat() const { return m_internalFormat; }
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }

private:
    uint32_t m_target = 0x0DE1; // GL_TEXTURE_2D
    uint32_t m_textureName = 0;
    uint32_t m_internalFormat = 0;
    int32_t m_width = 0, m_height = 0;
};

} // namespace QorSoftware
