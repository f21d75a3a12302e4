#pragma once
// A design's colour blocks shown as upright picture planes in a small 3D scene, back to
// front, so that the order in which the colours are sewn can be inspected: the slicer
// that cuts a design into blocks, the layer pictures drawn in parallel, the scene of
// planes with a camera that turns and dollies and a ray test for the clicked plane, the
// view that draws it and the view controller the digitizer shows as a sheet.
#include "SkeinhubUI1/LifeView/OpenGLGeometry.h"
#include "SkeinhubUI1/LifeView/OpenGLShader.h"
#include "SkeinhubUI1/LifeView/OpenGLTexture.h"

#include "Fundamentals/CommonTypes.h"
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/OpenGL/OpenGLView.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorPlatform::Foundation {
class Timer;
}

namespace QorSoftware::Qh4 {
class IEmbSubDesign;

class IDesignLayerViewSlicer {
public:
    virtual ~IDesignLayerViewSlicer() = default;
    // Back to front.
    virtual std::vector<std::unique_ptr<IEmbSubDesign>> slices() const = 0;
};
} // namespace QorSoftware::Qh4

namespace QorSoftware {

// Each layer picture holds at most this many pixels.
inline constexpr double kDesignLayerPixelBudget = 2'000'000;
// All pictures of a design together hold at most this many: thousands of colour blocks
// share it rather than each taking the whole budget.
inline constexpr double kDesignLayerTotalPixelBudget = 64'000'000;
inline constexpr float kDesignLayerPlaneSide = 10, kDesignLayerSpacing = 5, kDesignLayerDepth = -20;
inline constexpr uint32_t kDesignLayerBackground = 0x05000000;
inline constexpr double kDesignLayerFlashSeconds = 0.5;

struct DesignLayerPicture {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels; // 0xAABBGGRR: RGBA bytes
};

// One pixel per 0.1 mm of the frame, scaled down to the budget (halves away from zero)
// and to the largest side a texture may have.
CommonTypes::SizeI DesignLayerPictureSize(const CommonTypes::RectI& frame, int32_t maxSide = 16384,
                                          double budget = kDesignLayerPixelBudget);
// The slices drawn over their common frame, one task each on the global queue.
std::vector<DesignLayerPicture> MakeDesignLayerPictures(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& slices);
// The pictures as TIFF files "DLV_000.tif", ... in a new folder of the user's alone
// (below $TMPDIR or /tmp), each through a save transaction; the folder, or empty.
std::string WriteDesignLayerPictures(const std::vector<DesignLayerPicture>& pictures);

// The planes, their labels and the camera; GL only in Init, Draw and Done.
class CDesignLayerScene {
public:
    struct Plane {
        float x = 0;
        std::string label; // "Back", "Front" or empty
        COpenGLTexture texture;
        COpenGLTexture labelTexture;
        float emission = 0; // red, 0 to 1
    };
    CDesignLayerScene() = default;
    ~CDesignLayerScene() { Done(); }

    // n planes 5 apart, centred on x = 0, the first at positive x.
    void Layout(std::size_t n);
    std::vector<Plane>& Planes() { return m_planes; }
    const std::vector<Plane>& Planes() const { return m_planes; }
    // The pictures become the planes' textures (context current).
    void Init(const std::vector<DesignLayerPicture>& pictures);
    void Draw(int32_t width, int32_t height);
    void Done();

    // Turns the camera about the stack's centre (degrees) and moves it nearer (negative) or away.
    void Turn(float yawDegrees, float pitchDegrees);
    void Dolly(float distance);
    glm::vec3 Eye() const;
    glm::mat4 ViewProjection(int32_t width, int32_t height) const;
    // The nearest plane under a point of the view (x right, y up, pixels).
    std::optional<std::size_t> HitTest(double x, double y, int32_t width, int32_t height) const;
    // Where a point of the scene shows in the view (x right, y up, pixels).
    glm::vec2 Project(const glm::vec3& p, int32_t width, int32_t height) const;
    glm::mat4 PlaneWorld(const Plane& plane) const;
    // The label above the plane, turned the other way, so that it reads from the front.
    glm::mat4 LabelWorld(const Plane& plane) const;

private:
    std::vector<Plane> m_planes;
    COpenGLShader m_program;
    COpenGLGeometry m_quad;
    glm::mat4 m_wvp{1};
    glm::vec4 m_emission{0};
    float m_yaw = 60, m_pitch = 15, m_distance = 40;
    bool m_ready = false;
};

std::unique_ptr<Qh4::IDesignLayerViewSlicer> MakeColourBlockSlicer(const Qh4::IEmbSubDesign* design);

} // namespace QorSoftware

// Draws the scene; a click flashes the plane it hits red, a drag turns the camera, a
// right drag dollies it.
class DLView : public QorPlatform::AppKit::OpenGLView {
    QOR_OBJECT(DLView, QorPlatform::AppKit::OpenGLView)
public:
    using OpenGLView::OpenGLView;
    ~DLView() override;
    QorSoftware::CDesignLayerScene& Scene() { return m_scene; }
    void SetPictures(std::vector<QorSoftware::DesignLayerPicture> pictures);
    // The plane the last click hit.
    std::optional<std::size_t> LastHit() const { return m_lastHit; }

    void PrepareOpenGL() override;
    void DrawRect(const QorPlatform::Foundation::Rect& dirty) override;
    void MouseDown(const QorPlatform::AppKit::Event& e) override;
    void MouseDragged(const QorPlatform::AppKit::Event& e) override;
    void RightMouseDown(const QorPlatform::AppKit::Event& e) override;
    void RightMouseDragged(const QorPlatform::AppKit::Event& e) override;

private:
    void UpdateFlash();

    QorSoftware::CDesignLayerScene m_scene;
    std::vector<QorSoftware::DesignLayerPicture> m_pictures;
    bool m_loaded = false;
    QorPlatform::Foundation::Point m_ptLastRight;
    std::optional<std::size_t> m_lastHit;
    double m_flashStart = 0;
    std::shared_ptr<QorPlatform::Foundation::Timer> m_flashTimer;
};

class DesignLayerView : public QorPlatform::AppKit::ViewController {
    QOR_OBJECT(DesignLayerView, QorPlatform::AppKit::ViewController)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<DesignLayerView>& c);
    DesignLayerView();
    void setDesignSlicer(std::unique_ptr<QorSoftware::Qh4::IDesignLayerViewSlicer> slicer) { m_designSlicer = std::move(slicer); }
    void ViewDidLoad() override;
    void init3dObjs();
    void close(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    std::shared_ptr<DLView> dlView() const { return m_dlView.lock(); }
    // Where the layer pictures were written.
    const std::string& pictureFolder() const { return m_pictureFolder; }

    static std::unique_ptr<QorSoftware::Qh4::IDesignLayerViewSlicer>
    slicerMakingColourBlocksFromDesign(const QorSoftware::Qh4::IEmbSubDesign* design);

private:
    std::unique_ptr<QorSoftware::Qh4::IDesignLayerViewSlicer> m_designSlicer;
    std::weak_ptr<DLView> m_dlView;
    std::string m_pictureFolder;
};
