#pragma once
// The renderer behind the realistic 3D view: owns the scene and turns what the window
// and its OpenGL view ask for into scene changes: real size from the screen's calibrated
// pixel size, fit, orbit, pan and zoom, the dark and sunlight effects with their timed
// transitions, the demo flight and its recording, appliqué and background pictures,
// beads, and a snapshot of the view state replayed onto another renderer.
// Main thread, with the view's context current where GL is touched.
#include "SkeinhubUI1/LifeView/Decorations.h"
#include "SkeinhubUI1/LifeView/Scene.h"

#include "Fundamentals/CommonTypes.h"

#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorSoftware {

using CommonTypes::PointI;

// Zero: each point's position in metres is its texture coordinate (the picture repeats
// once a metre); non-zero: the picture is stretched over the rectangle of points 0 and 2.
enum ELoadAppliqueRcMode : int { kLoadAppliqueRepeat = 0, kLoadAppliqueStretch = 1 };

// Real-size percentages the zoom stays within.
inline constexpr float kLifeViewMinZoomPct = 25, kLifeViewMaxZoomPct = 400;
// A transition of an effect lasts 1 / this per millisecond: 2 seconds.
inline constexpr double kLifeViewTransitionPerMs = 0.0005;
inline constexpr float kLifeViewDefaultSpinLimit = 100, kLifeViewDefaultOffsetLimit = 200;
inline constexpr int kLifeViewEffectDark = 1, kLifeViewEffectSolar = 2;

// Appends keyframe lines to a demo recording.
class CDemoRec {
public:
    // Null handle when the file cannot be opened for appending.
    explicit CDemoRec(const std::string& path);
    ~CDemoRec();
    CDemoRec(const CDemoRec&) = delete;
    CDemoRec& operator=(const CDemoRec&) = delete;
    bool IsOpen() const { return m_file != nullptr; }
    void AddKeyframe(float spinX, float spinY, float offsetX, float offsetY, float realsizePct);

private:
    std::FILE* m_file = nullptr;
};

class CLifeView final : public CScene::IOwner {
public:
    CLifeView();
    ~CLifeView() override;
    CLifeView(const CLifeView&) = delete;
    CLifeView& operator=(const CLifeView&) = delete;

    void Init();
    void Done();
    void SetClearColor(float r, float g, float b, float a);
    const std::array<float, 4>& ClearColor() const { return m_clearColor; }

    COpenGLTexture* GetTextureAlbedo() { return &m_scene->GetAlbedoTexture(); }
    COpenGLTexture* GetTextureNormal() { return &m_scene->GetNormalTexture(); }
    COpenGLTexture* GetTextureHeight() { return &m_scene->GetHeightTexture(); }
    COpenGLTexture* GetTextureGlowFX() { return &m_scene->GetGlowTexture(); }
    COpenGLTexture* GetTextureFabricAlbedo() { return &m_scene->GetFabricTexture(); }
    COpenGLTexture* GetTextureBeadShadow() { return &m_scene->GetBeadShadowTexture(); }

    void SetSpinLimits(float x, float y);
    void SetOffsetLimits(float x, float y);

    // A textured polygon under the design; false, nothing added, for fewer than three
    // points or a shape that does not triangulate.
    bool LoadApplique(const PointI* points, int count, const uint8_t* pixels, const COpenGLTexture::CDesc& desc,
                      const PointI* origin, ELoadAppliqueRcMode mode);
    // A textured quadrilateral; the corners take (0,0), (1,0), (1,1), (0,1) unless four
    // texture coordinates (u, v pairs) are given.
    bool LoadApplique(const std::array<PointI, 4>& points, const uint8_t* pixels, const COpenGLTexture::CDesc& desc,
                      const PointI* origin, const std::array<float, 8>* texCoords = nullptr);
    // The bead kinds left out, one reason each.
    std::vector<std::string> LoadBeads(const std::vector<Qh4::Decorations>& beads);

    // A view of no width or height is skipped: the last usable size stays.
    void OnResize(int32_t width, int32_t height);
    bool HasUsableViewport() const { return m_viewportWidth > 0 && m_viewportHeight > 0; }
    void ResetDrawRealsize();
    void UpdateQuadSize();
    // Nothing is drawn before the first usable resize.
    void OnDraw(std::optional<double> seconds = std::nullopt);
    bool InTransition() const;

    float GetRealsizePct() const;
    // Kept within [25, 400] %; a value that is not a number changes nothing.
    void SetRealsizePct(float percent) override;
    float GetZForRealsize() const;
    float GetZForZoomToFit() const;
    float GetZ() const { return m_scene->ModelDistance(); }
    void SetZ(float z);
    void OnZChanged() { m_scene->UpdateModelMatrix(); }

    std::pair<float, float> GetSpinXY() const;
    void SetSpinXY(float x, float y);
    void OnSpinXYChanged() { m_scene->UpdateModelMatrix(); }
    std::pair<float, float> GetOffsetXY() const;
    void SetOffsetXY(float x, float y);
    void OnOffsetXYChanged() { m_scene->UpdateCamera(); }

    void OnMouseMove(int32_t dx, int32_t dy, bool pan);
    void OnLButtonDown(int32_t, int32_t) {}
    void OnLButtonUp(int32_t, int32_t) {}
    void OnMouseWheel(int16_t delta) { DoZoom(float(delta), true); }
    void DoZoom(float amount, bool wheel);

    // Stops a running demo; otherwise starts the built-in flight (no path) or a
    // recording. A recording that cannot be opened or has no good line starts nothing;
    // the reason is kept in LastDemoMessage.
    void ToggleDemoMode(const std::optional<std::string>& path = std::nullopt);
    bool IsDemoMode() const { return m_demoMode; }
    double GetDemoDuration() const { return m_scene ? m_scene->GetDemoDuration() : 0.0; }
    const std::string& LastDemoMessage() const { return m_demoMessage; }
    // Appends the current camera as one keyframe line; false when the file cannot be opened.
    bool StoreDemoPoint(const std::string& path);
    void ResetMyDemo() {}
    bool IsMyDemoReady() const { return false; }

    void ToggleEffect(int effect);
    bool IsEffect(int effect) const;
    float DarkAmount() const { return m_darkAmount; }
    float SolarAmount() const { return m_solarAmount; }

    // The view state (not the clear colour, the viewport or the textures), to be given
    // to another renderer.
    std::function<void(CLifeView&)> MakeStateRestorer() const;

    CScene& Scene() { return *m_scene; }
    const CScene& Scene() const { return *m_scene; }

    // CScene::IOwner
    float MmPerScreenPixel() const override { return m_mmPerPixel; }
    float QuadWidth() const override { return m_quadWidth; }
    float QuadHeight() const override { return m_quadHeight; }
    float DesignWidth() const override { return m_designWidth; }
    float DesignHeight() const override { return m_designHeight; }
    float DesignCentreX() const override { return m_designCentreX; }
    float DesignCentreY() const override { return m_designCentreY; }
    float DarkEffectAmount() const override { return m_darkAmount; }
    float SolarEffectAmount() const override { return m_solarAmount; }
    IImageLoader* ImageLoader() const override { return m_imageLoader; }

    // Written directly by the window.
    IImageLoader* m_imageLoader = nullptr;
    float m_mmPerPixel = 1;
    float m_designWidth = 0, m_designHeight = 0, m_designCentreX = 0, m_designCentreY = 0;

private:
    void DoPan(int32_t dx, int32_t dy);
    void SetDistanceForPct(float percent);
    void AddAppliquePiece(const std::vector<float>& positions, const std::vector<uint16_t>& indices,
                          const std::function<std::pair<float, float>(std::pair<float, float>)>& uvOf,
                          const uint8_t* pixels, const COpenGLTexture::CDesc& desc);

    std::unique_ptr<CScene> m_scene;
    std::array<float, 4> m_clearColor{0, 0, 0, 0};
    float m_quadWidth = 0, m_quadHeight = 0;
    float m_realsizeZ = 1, m_zoomToFitMargin = 1.1f;
    double m_demoStart = 0;
    int32_t m_viewportWidth = 0, m_viewportHeight = 0;
    bool m_demoMode = false;
    double m_darkStart = 0;
    float m_darkAmount = 0;
    bool m_darkOn = false;
    double m_solarStart = 0;
    float m_solarAmount = 0;
    bool m_solarOn = false;
    float m_spinLimitX = kLifeViewDefaultSpinLimit, m_spinLimitY = kLifeViewDefaultSpinLimit;
    float m_offsetLimitX = kLifeViewDefaultOffsetLimit, m_offsetLimitY = kLifeViewDefaultOffsetLimit;
    std::string m_demoMessage;
};

} // namespace QorSoftware
