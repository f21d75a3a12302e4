#pragma once
// The realistic view's 3D scene: a fabric plane, appliqué pieces and the embroidery as one
// textured quad lit per pixel, beads as lit models with soft contact shadows, the camera
// (orbit, pan, distance), the light rig and the demo flight. Metres, y up; design units
// are 0.1 mm (× 1e-4 m). Main thread, with the life view's context current.
#include "SkeinhubUI1/LifeView/BeadModel.h"
#include "SkeinhubUI1/LifeView/Decorations.h"
#include "SkeinhubUI1/LifeView/OpenGLGeometry.h"
#include "SkeinhubUI1/LifeView/OpenGLRender.h"
#include "SkeinhubUI1/LifeView/OpenGLShader.h"
#include "SkeinhubUI1/LifeView/OpenGLTexture.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace QorSoftware {

class IImageLoader;

class CScene {
public:
    // What the scene reads of the renderer that owns it.
    class IOwner {
    public:
        virtual ~IOwner() = default;
        virtual float MmPerScreenPixel() const = 0;
        // 0.1 mm.
        virtual float QuadWidth() const = 0;
        virtual float QuadHeight() const = 0;
        virtual float DesignWidth() const = 0;
        virtual float DesignHeight() const = 0;
        virtual float DesignCentreX() const = 0;
        virtual float DesignCentreY() const = 0;
        virtual float DarkEffectAmount() const = 0;
        virtual float SolarEffectAmount() const = 0;
        virtual IImageLoader* ImageLoader() const = 0;
        virtual void SetRealsizePct(float percent) = 0;
    };

    // The 64-byte vertex of the Model layout.
    struct Vertex {
        float position[3], normal[3], tangent[3], binormal[3], texCoord0[2], texCoord1[2];
    };
    static_assert(sizeof(Vertex) == 64);

    struct CApplique {
        COpenGLGeometry geometry;
        COpenGLTexture texture;
    };

    struct CBead {
        std::string identifier;
        uint32_t colour = 0xFFFFFFFF;
        uint32_t size = 100;
        std::vector<Qh4::Decorations::Location> locations;
        COpenGLTexture surfaceTexture;
        CBeadModel model;
        float linearColour[3] = {1, 1, 1};
        float blendMultiplyOverlay = 0, blendSolid = 0;
    };

    struct Keyframe {
        float spinX = 0, spinY = 0, offsetX = 0, offsetY = 0, realsizePct = 0;
    };

    // Limits of the camera.
    static constexpr float kMaxSpin = 70, kMaxOffset = 0.25f;
    static constexpr float kMinDistance = 0.01f, kMaxDistance = 10.0f;
    static constexpr float kMinFieldOfView = 0.0175f, kMaxFieldOfView = 2.0f;
    static constexpr float kKeyframeRate = 0.25f;
    static constexpr std::size_t kMaxDemoKeyframes = 10000;
    static constexpr std::size_t kJitterEntries = 256;

    explicit CScene(IOwner* owner);
    ~CScene();
    CScene(const CScene&) = delete;
    CScene& operator=(const CScene&) = delete;

    void Init();
    void Done();
    void UpdateLighting(float k);
    static void CreateGeometry(float w, float h, COpenGLGeometry& geometry);
    void UpdateModelMatrix();
    void UpdateCamera();
    void Draw();
    void OnResize(int32_t width, int32_t height) { m_render.OnResize(width, height); }

    void ResetSpinXY() { m_spinX = m_spinY = 0; }
    // Unlimited, unlike the adjusters: the pads may turn further than the mouse.
    void SetSpin(float x, float y) { m_spinX = x; m_spinY = y; }
    void AdjustSpinX(float d);
    void AdjustSpinY(float d);
    void AdjustOffsetX(float d);
    void AdjustOffsetY(float d);
    // The distance of the design from the eye, metres, kept inside the limits.
    void SetModelDistance(float metres);
    float ModelDistance() const { return -m_modelPosition.z; }
    void SetFieldOfView(float radians);
    float FieldOfView() const { return m_fieldOfView; }

    // Positions: x, y pairs in metres (an odd last value is ignored). The caller then
    // initialises the new piece's texture (the last one).
    void CreateApplique(const std::vector<float>& positions, const std::vector<uint16_t>& indices,
                        const std::function<std::pair<float, float>(std::pair<float, float>)>& uvOf);
    const std::vector<std::unique_ptr<CApplique>>& Appliques() const { return m_appliques; }
    void CreateBeads(const std::vector<Qh4::Decorations>& beads);
    // Loads every kind's mesh and surface picture. A kind whose description, mesh or
    // picture cannot be had is left out; the reasons are returned, one per kind.
    std::vector<std::string> CreateBeadsFinal();
    const std::vector<std::unique_ptr<CBead>>& Beads() const { return m_beads; }

    // Without a path the built-in flight. A recording keeps its first kMaxDemoKeyframes
    // good lines (five numbers); other lines are skipped and counted in the message.
    // False, with the reason, when the file cannot be opened or has no good line.
    bool LoadDemo(const std::optional<std::string>& path = std::nullopt, std::string* message = nullptr);
    double GetDemoDuration() const { return double(m_keyframes.size()) / kKeyframeRate; }
    void ComputeDemoAt(double seconds);
    const std::vector<Keyframe>& Keyframes() const { return m_keyframes; }

    COpenGLTexture& GetAlbedoTexture() { return m_textures[0]; }
    COpenGLTexture& GetNormalTexture() { return m_textures[1]; }
    COpenGLTexture& GetHeightTexture() { return m_textures[2]; }
    COpenGLTexture& GetGlowTexture() { return m_textures[3]; }
    COpenGLTexture& GetFabricTexture() { return m_textures[4]; }
    COpenGLTexture& GetBeadShadowTexture() { return m_textures[5]; }

    float SpinX() const { return m_spinX; }
    float SpinY() const { return m_spinY; }
    float OffsetX() const { return m_offsetX; }
    float OffsetY() const { return m_offsetY; }
    const glm::mat4& DesignMatrix() const { return m_designMatrix; }
    const glm::mat4& FabricMatrix() const { return m_fabricMatrix; }
    const glm::mat4& FrameMatrix() const { return m_frameMatrix; }
    const glm::mat4& View() const { return m_view; }
    const glm::mat4& Projection() const { return m_projection; }
    const glm::mat4& ViewProjection() const { return m_viewProjection; }
    const glm::vec3& Eye() const { return m_eye; }
    float Near() const { return m_near; }
    float Far() const { return m_far; }
    const std::vector<float>& JitterTable() const { return m_jitter; }
    COpenGLRender& Render() { return m_render; }

private:
    struct Light {
        glm::vec4 dirTo{0, 0, 1, 0}, color{1}, colorSpec{1}, spec{1};
    };
    struct DesignUniforms {
        glm::mat4 matW{1}, matWVP{1};
        glm::vec4 texEnable{0}, tcScaleBias{0}, glowParams{0}, posEye{0};
        Light lights[3];
        glm::vec4 colorAmbient{0};
    };
    struct BeadUniforms {
        glm::mat4 matW{1}, matWVP{1};
        glm::vec4 matColor{0}, blend{0};
    };
    void DrawQuad();
    void SetWorld(glm::mat4& matW, glm::mat4& matWVP, const glm::mat4& world) const;

    IOwner* m_owner;
    COpenGLRender m_render;
    COpenGLShader m_designProgram, m_beadProgram, m_shadowProgram;
    COpenGLGeometry m_quad;
    COpenGLTexture m_textures[6];
    DesignUniforms m_design;
    BeadUniforms m_bead;
    std::vector<std::unique_ptr<CBead>> m_beads;
    std::vector<std::unique_ptr<CApplique>> m_appliques;
    std::vector<Keyframe> m_keyframes;
    std::vector<float> m_jitter;
    glm::vec3 m_modelPosition{0};
    glm::mat4 m_designMatrix{1}, m_fabricMatrix{1}, m_frameMatrix{1};
    glm::mat4 m_view{1}, m_projection{1}, m_viewProjection{1};
    glm::vec3 m_eye{0}, m_target{0}, m_up{0, 1, 0};
    float m_spinX = 0, m_spinY = 0, m_offsetX = 0, m_offsetY = 0;
    float m_fieldOfView = 0.785398163f;
    float m_near = 0.1f, m_far = 10.0f;
};

} // namespace QorSoftware
