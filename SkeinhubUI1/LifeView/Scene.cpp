/*
 * Draws an embroidery design on its fabric, with appliqués and beads, and moves it by hand or
 * along a recorded flight. Init registers the addresses of fields in m_design and m_bead as
 * uniform sources; Draw fills those fields and uploads them by group: 0 for each object's
 * placement, 1 for eye and lights, 2 for bead colour. Spin, offset, distance and field-of-view
 * setters only store values, and UpdateModelMatrix must run before they show. ComputeDemoAt does
 * that itself. Beads need CreateBeads, then CreateBeadsFinal, before drawing.
 */
#include "SkeinhubUI1/LifeView/Scene.h"

#include "SkeinhubUI1/LifeView/ImageLoader.h"
#include "SkeinhubUI1/LifeView/LifeViewException.h"
#include "SkeinhubUI1/LifeView/LifeViewShaders.h"

#include "Fundamentals/QorResources/ResourceSearch.h"
#include "Fundamentals/SettingsProvider/Singleton.h"
#include "Fundamentals/TextConversions.h"
#include "Graphics/QorResources/BeadInfo.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <fstream>
#include <random>

namespace QorSoftware {

namespace {

// The flight of the demonstration: spin x, spin y (negated on use), offset x, offset y,
// real-size percentage.
const char* const g_demoData =
    "0.000000 0.000000 0.000000 0.000000 40.000000\r\n"
    "-14.000000 0.000000 0.000000 0.000000 40.000000\r\n"
    "15.500000 -0.000000 0.000000 0.000000 40.000000\r\n"
    "0.500000 12.000000 0.000000 0.000000 40.000000\r\n"
    "-15.000000 -14.500000 0.000000 0.000000 65.000000\r\n"
    "-4.000000 -3.000000 0.016650 0.026650 100.000000\r\n"
    "-10.000000 -13.000000 0.026650 0.029975 100.000000\r\n"
    "8.000000 6.000000 0.103325 -0.070000 100.000000\r\n"
    "16.000000 12.000000 0.090000 -0.109975 100.000000\r\n"
    "32.000000 24.000000 0.130000 0.010000 100.000000\r\n"
    "12.500000 8.500000 -0.023325 0.023325 100.000000\r\n"
    "6.500000 4.500000 -0.043325 0.090000 100.000000\r\n"
    "-5.500000 -5.500000 0.076650 0.123325 100.000000\r\n"
    "1.500000 5.500000 0.076650 0.076650 100.000000\r\n"
    "12.500000 10.500000 0.030000 0.049975 100.000000\r\n"
    "25.500000 18.000000 0.010000 0.016650 100.000000\r\n"
    "15.500000 27.500000 0.010000 -0.143325 100.000000\r\n"
    "-6.500000 26.500000 0.056650 -0.056650 100.000000\r\n"
    "-16.000000 18.500000 0.043325 0.010000 100.000000\r\n"
    "-32.000000 7.500000 -0.013325 0.096650 100.000000\r\n"
    "-21.500000 0.000000 -0.066650 0.143325 100.000000\r\n"
    "-12.500000 -7.500000 -0.036650 0.143325 100.000000\r\n"
    "-8.500000 -12.500000 -0.003325 0.103325 100.000000\r\n"
    "-4.500000 -16.500000 0.010000 -0.023325 100.000000\r\n"
    "10.500000 8.000000 0.016650 -0.190000 100.000000\r\n"
    "6.500000 4.500000 0.030000 -0.036650 65.000000";

// The relief's depth above the design quad and the fabric's level below it.
constexpr float kReliefDepth = 0.006f;
// A fixed seed makes the bead tilts the same in each run, since the standard fixes the output of
// std::mt19937.
constexpr uint32_t kJitterSeed = 201409;
// With the line end and the terminator the read buffer has 201 bytes.
constexpr std::size_t kMaxDemoLine = 199;

// A line of five numbers; a missing or non-finite value leaves the keyframe out, so a
// damaged track cannot throw the camera off (to the origin, as zeros would).
bool ParseKeyframe(const char* line, CScene::Keyframe& k)
{
    k = {};
    // sscanf also accepts words such as "nan" and "inf", hence the finite tests. Text after the
    // fifth number is ignored.
    return std::sscanf(line, "%f %f %f %f %f", &k.spinX, &k.spinY, &k.offsetX, &k.offsetY, &k.realsizePct) == 5 &&
           std::isfinite(k.spinX) && std::isfinite(k.spinY) && std::isfinite(k.offsetX) && std::isfinite(k.offsetY) &&
           std::isfinite(k.realsizePct);
}

// The curve between p1 and p2, with s from 0 to 1: s = 0 gives p1 and s = 1 gives p2, so it passes
// through the keyframes. At s = 0.5 the weights are -0.0625, 0.5625, 0.5625 and -0.0625, so 0,
// -14, 15.5 and 0.5 give 0.8125. The negative weights let the curve overshoot its points.
float CatmullRom(float p0, float p1, float p2, float p3, float s)
{
    const float s2 = s * s, s3 = s2 * s;
    return 0.5f * ((2 * s2 - s3 - s) * p0 + (3 * s3 - 5 * s2 + 2) * p1 + (-3 * s3 + 4 * s2 + s) * p2 + (s3 - s2) * p3);
}

// Fills a vertex of a flat piece facing +z. The fourth vector is -y because the t coordinate grows
// downwards. The order and size of the fields must match the offsets in
// COpenGLGeometry::InitInputLayoutModel.
void SetQuadVertex(CScene::Vertex& v, float x, float y, float u, float t)
{
    v = {{x, y, 0}, {0, 0, 1}, {1, 0, 0}, {0, -1, 0}, {u, t}, {0, 0}};
}

} // namespace

// The owner is used without a null check by Init, UpdateModelMatrix and Draw, so it must be
// non-null and outlive those calls.
CScene::CScene(IOwner* owner) : m_owner(owner) {}

CScene::~CScene() { Done(); }

// Needs a current context and an owner that can already give its sizes. The programs and the quad
// assert that they are empty, so Done must come between two calls.
void CScene::Init()
{
    m_render.Init();
    UpdateLighting(1.0f);

    m_designProgram.Init(g_common, g_vs, g_fs);
    // Only addresses are stored, so the scene must stay at the same place in memory as long as the
    // programs are used.
    m_designProgram.BindUniformSource(0, glm::value_ptr(m_design.matW), COpenGLShader::kMat4, "g_matW");
    m_designProgram.BindUniformSource(0, glm::value_ptr(m_design.matWVP), COpenGLShader::kMat4, "g_matWVP");
    m_designProgram.BindUniformSource(0, glm::value_ptr(m_design.texEnable), COpenGLShader::kVec4, "g_texEnable");
    m_designProgram.BindUniformSource(0, glm::value_ptr(m_design.tcScaleBias), COpenGLShader::kVec4, "g_tcScaleBias");
    m_designProgram.BindUniformSource(0, glm::value_ptr(m_design.glowParams), COpenGLShader::kVec4, "g_glowParams");
    m_designProgram.BindUniformSource(1, glm::value_ptr(m_design.posEye), COpenGLShader::kVec4, "g_posEye");
    for (int i = 0; i < 3; ++i) {
        // The name is needed only during the call, which looks up the location; for i = 2 the
        // first one is "g_lights[2].dirTo".
        const std::string light = "g_lights[" + std::to_string(i) + "].";
        Light& l = m_design.lights[i];
        m_designProgram.BindUniformSource(1, glm::value_ptr(l.dirTo), COpenGLShader::kVec4, (light + "dirTo").c_str());
        m_designProgram.BindUniformSource(1, glm::value_ptr(l.color), COpenGLShader::kVec4, (light + "color").c_str());
        m_designProgram.BindUniformSource(1, glm::value_ptr(l.colorSpec), COpenGLShader::kVec4, (light + "colorSpec").c_str());
        m_designProgram.BindUniformSource(1, glm::value_ptr(l.spec), COpenGLShader::kVec4, (light + "spec").c_str());
    }
    m_designProgram.BindUniformSource(1, glm::value_ptr(m_design.colorAmbient), COpenGLShader::kVec4, "g_colorAmbient");

    m_beadProgram.Init(g_commonBead, g_vsBead, g_fsBead);
    m_shadowProgram.Init(g_commonBeadShadow, g_vsBeadShadow, g_fsBeadShadow);
    // Both programs read the same m_bead fields, but uniforms belong to a program, so each has to
    // be given its own upload after the fields change.
    for (COpenGLShader* program : {&m_beadProgram, &m_shadowProgram}) {
        program->BindUniformSource(0, glm::value_ptr(m_bead.matW), COpenGLShader::kMat4, "g_matW");
        program->BindUniformSource(0, glm::value_ptr(m_bead.matWVP), COpenGLShader::kMat4, "g_matWVP");
        program->BindUniformSource(1, glm::value_ptr(m_design.posEye), COpenGLShader::kVec4, "g_posEye");
        program->BindUniformSource(2, glm::value_ptr(m_bead.matColor), COpenGLShader::kVec4, "g_matColor");
        program->BindUniformSource(2, glm::value_ptr(m_bead.blend), COpenGLShader::kVec4, "g_blend");
    }

    // A quad of side 1 centred on the origin; fabric, embroidery and bead shadows all use it,
    // sized by their world matrices.
    CreateGeometry(1, 1, m_quad);
    UpdateModelMatrix();

    std::mt19937 random(kJitterSeed);
    m_jitter.resize(kJitterEntries);
    // Maps the 32-bit number to radians from about -0.05 to 0.05, or 2.9 degrees either way: 0
    // gives -0.05 and 2^31 gives 0.
    for (float& j : m_jitter)
        j = float(double(random()) * 0x1p-32 * 0.1 - 0.05);
}

// Releases the GL objects, so the context must be current while there are some. Repeating it does
// no harm, as the parts forget their names. Spins, offsets and keyframes are kept.
void CScene::Done()
{
    m_appliques.clear();
    m_beads.clear();
    for (COpenGLTexture& t : m_textures)
        t.Done();
    m_quad.Done();
    m_designProgram.Done();
    m_beadProgram.Done();
    m_shadowProgram.Done();
    m_render.Done();
}

// Sets ambient light and the three lights for brightness k, where 1 is full; a non-finite k counts
// as 1. The values reach the GPU with the next upload of group 1.
void CScene::UpdateLighting(float k)
{
    if (!std::isfinite(k))
        k = 1.0f;
    // The second light dims at half the rate: k = 0.5 gives 0.75, and at k = 0 half of it is left
    // while the others are dark.
    const float b = 0.5f + 0.5f * k;
    // These make the directions unit length: three times 1/3, or two times 1/2, under the root.
    const float r3 = 1.0f / std::sqrt(3.0f), rh = std::sqrt(0.5f);
    m_design.colorAmbient = {0.5f * k, 0.5f * k, 0.5f * k, 0};
    m_design.lights[0] = {{-r3, r3, r3, 0}, {0.75f * k, 0.7f * k, 0.7f * k, 0}, {k, k, k, 1}, {0, 0, 1, 0}};
    m_design.lights[1] = {{rh, rh, 0, 0}, {0.14f * b, 0.17f * b, 0.27f * b, 0}, {0.38f * b, 0.49f * b, 0.75f * b, 0}, {0, 1, 0, 0}};
    m_design.lights[2] = {{0, rh, -rh, 0}, {k, k, k, 1}, {k, k, k, 1}, {1, 0, 0, 0}};
}

// The corners run bottom left, bottom right, top left, top right, so that as a strip both
// triangles are counter-clockwise seen from +z and survive back-face culling. The t coordinate is
// 0 at the top. The geometry passed in must be empty, as its Init asserts.
void CScene::CreateGeometry(float w, float h, COpenGLGeometry& geometry)
{
    Vertex v[4];
    SetQuadVertex(v[0], -w / 2, -h / 2, 0, 1);
    SetQuadVertex(v[1], w / 2, -h / 2, 1, 1);
    SetQuadVertex(v[2], -w / 2, h / 2, 0, 0);
    SetQuadVertex(v[3], w / 2, h / 2, 1, 0);
    geometry.Init();
    geometry.BufferDataVB(v, 4, int32_t(sizeof(Vertex)));
    geometry.InitInputLayoutModel();
}

// Rebuilds the matrices of design, frame and fabric from position, spin and the owner's sizes,
// then the camera. Call it after a change of any of these.
void CScene::UpdateModelMatrix()
{
    const glm::mat4 T = glm::translate(glm::mat4(1), m_modelPosition + glm::vec3(0, 0, kReliefDepth));
    // The rightmost rotation acts first: the design tips about x, then turns about y. The spins
    // are in degrees.
    const glm::mat4 R = glm::rotate(glm::mat4(1), glm::radians(-m_spinX), glm::vec3(0, 1, 0)) *
                        glm::rotate(glm::mat4(1), glm::radians(m_spinY), glm::vec3(1, 0, 0));
    // One unit of the owner's sizes is 1e-4 in the scene. The unit quad is scaled by the longer
    // side, so it stays square: 1000 x 600 gives a side of 0.1.
    const float s1 = std::max(m_owner->QuadWidth(), m_owner->QuadHeight()) * 1e-4f;
    m_designMatrix = T * R * glm::scale(glm::mat4(1), glm::vec3(s1));
    // The fabric is three times as large as the design's longer side: 1000 gives 0.3.
    const float s2 = std::max(m_owner->DesignWidth(), m_owner->DesignHeight()) * 3e-4f;
    // Written as a negation so that NaN returns here too.
    if (!(s2 >= 1e-8f))
        return; // no design: the fabric and the camera stay as they were
    // The shift back is applied before the rotation, so the frame lies behind the design along the
    // tilted surface's own normal, and the spin turns about the design plane rather than the
    // fabric.
    m_frameMatrix = T * R * glm::translate(glm::mat4(1), glm::vec3(0, 0, -kReliefDepth));
    m_fabricMatrix = m_frameMatrix * glm::scale(glm::mat4(1), glm::vec3(s2));
    UpdateCamera();
}

void CScene::UpdateCamera()
{
    // Taking only the 3x3 part drops the translation, so the eye moves parallel to the tilted
    // design. Offsets are fractions of the quad's side: 0.1 on a side of 1000 units moves the eye
    // by 0.01.
    m_eye = glm::mat3(m_designMatrix) * glm::vec3(m_offsetX, m_offsetY, 0);
    // The camera itself never turns and looks along -z; all tilting is in the model matrices.
    m_target = m_eye + glm::vec3(0, 0, -1);
    m_view = glm::lookAt(m_eye, m_target, m_up);
    // Keeps half the height of the near plane at 0.0005 whatever the field of view. At 90 degrees
    // the tangent is 1, so near is 0.0005 and far is 5.
    m_near = 0.0005f / std::tan(m_fieldOfView / 2);
    m_far = m_near * 10000.0f;
    const float aspect = m_render.GetAspectRatio();
    // Before the first resize there is no viewport to fit: the projection waits for it.
    if (aspect > 0 && std::isfinite(aspect))
        m_projection = glm::perspective(m_fieldOfView, aspect, m_near, m_far);
    m_viewProjection = m_projection * m_view;
}

// Spin falls as d grows, while the offsets rise with d. Non-finite steps are dropped because
// std::clamp lets NaN through, and a NaN here would stay in every later sum.
void CScene::AdjustSpinX(float d)
{
    if (std::isfinite(d))
        m_spinX = std::clamp(m_spinX - d, -kMaxSpin, kMaxSpin);
}

void CScene::AdjustSpinY(float d)
{
    if (std::isfinite(d))
        m_spinY = std::clamp(m_spinY - d, -kMaxSpin, kMaxSpin);
}

void CScene::AdjustOffsetX(float d)
{
    if (std::isfinite(d))
        m_offsetX = std::clamp(m_offsetX + d, -kMaxOffset, kMaxOffset);
}

void CScene::AdjustOffsetY(float d)
{
    if (std::isfinite(d))
        m_offsetY = std::clamp(m_offsetY + d, -kMaxOffset, kMaxOffset);
}

// The distance is positive but stored as negative z, in front of a camera that looks along -z. A
// non-finite distance becomes the minimum, whereas SetFieldOfView keeps its old value in that
// case.
void CScene::SetModelDistance(float metres)
{
    m_modelPosition.z = -(std::isfinite(metres) ? std::clamp(metres, kMinDistance, kMaxDistance) : kMinDistance);
}

void CScene::SetFieldOfView(float radians)
{
    m_fieldOfView = std::isfinite(radians) ? std::clamp(radians, kMinFieldOfView, kMaxFieldOfView) : m_fieldOfView;
}

// Adds a piece to those already there; uvOf gives the texture coordinates for each point and must
// hold a function. Positions are x, y pairs in scene units, since Draw places them with the
// unscaled frame matrix. The indices are not checked against the number of points.
void CScene::CreateApplique(const std::vector<float>& positions, const std::vector<uint16_t>& indices,
                            const std::function<std::pair<float, float>(std::pair<float, float>)>& uvOf)
{
    // A last x without its y is dropped: 7 numbers give 3 vertices.
    std::vector<Vertex> vertices(positions.size() / 2);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const float x = positions[2 * i], y = positions[2 * i + 1];
        const auto [u, v] = uvOf({x, y});
        SetQuadVertex(vertices[i], x, y, u, v);
    }
    auto piece = std::make_unique<CApplique>();
    piece->geometry.Init();
    piece->geometry.BufferDataVB(vertices.data(), int32_t(vertices.size()), int32_t(sizeof(Vertex)));
    // Must follow the vertex data, so that Count() is the index count that Draw passes on.
    piece->geometry.BufferDataIB(indices.data(), int32_t(indices.size()));
    piece->geometry.InitInputLayoutModel();
    m_appliques.push_back(std::move(piece));
}

// Replaces the beads with plain copies of the data. Models and textures are loaded only by
// CreateBeadsFinal, which should run before the next Draw.
void CScene::CreateBeads(const std::vector<Qh4::Decorations>& beads)
{
    m_beads.clear();
    for (const Qh4::Decorations& d : beads) {
        auto bead = std::make_unique<CBead>();
        bead->identifier = d.identifier;
        bead->colour = d.colour;
        bead->size = uint32_t(d.size);
        bead->locations = d.locations;
        m_beads.push_back(std::move(bead));
    }
}

// Loads model, surface picture and colour for each bead, with the GL context current. A bead that
// fails is removed and explained in one returned line, and the rest go on, so an empty result
// means that all were loaded.
std::vector<std::string> CScene::CreateBeadsFinal()
{
    std::wstring root;
    {
        // The block ends the settings lock before the slow file work begins.
        SettingsProvider::Singleton::Lock settings;
        if (SettingsProvider::ISettingsProvider* provider = settings.get())
            if (const wchar_t* folder = provider->GetSystemFilePathW("BeadsSystemRootFolder"))
                root = folder;
    }
    std::vector<std::string> reasons;
    for (auto it = m_beads.begin(); it != m_beads.end();) {
        CBead& bead = **it;
        std::string reason;
        try {
            // Without a root folder there is nothing to search, so each bead is left out as having
            // no description.
            const auto item = root.empty() ? nullptr
                                           : QorResources::FindItemWithUUIDAndType(root, bead.identifier, QorResources::KnownTypes::Bead);
            if (!item)
                throw std::runtime_error("no bead description");
            const auto info = QorResources::ExtractBeadInfo(*item, "en");
            const auto geometry = info->GetPathOfGeomFileForSize(bead.size);
            if (!geometry)
                throw std::runtime_error("no geometry for size " + std::to_string(bead.size));
            bead.model.Load((item->GetFolder() + *geometry).c_str());
            bead.model.CreateDeviceBuffers();

            LoadedImage picture;
            IImageLoader* loader = m_owner->ImageLoader();
            const std::string surface = Utf16ToUtf8(root) + "/" + info->GetSurfaceImage();
            // The buffer must really hold all rows that the texture upload will read. std::max
            // stops a negative size from turning into a huge unsigned one; such a picture gets
            // past this test but is refused by COpenGLTexture::Init.
            if (!loader || !loader->Load(surface, picture) ||
                picture.pixels.size() < std::size_t(std::max(picture.bytesPerRow, 0)) * std::size_t(std::max(picture.height, 0)))
                throw std::runtime_error("no surface picture " + surface);
            // Init asserts that the texture is empty, and a bead may still have one from an
            // earlier call.
            bead.surfaceTexture.Done();
            bead.surfaceTexture.Init({picture.width, picture.height, picture.bitsPerPixel, picture.bytesPerRow}, picture.pixels.data(),
                                     kOpenGLTextureSRGB);
            // Init sets repeat; clamping keeps filtering at the border from mixing in the opposite
            // edge.
            bead.surfaceTexture.SetSamplerState(COpenGLTexture::kClampToEdge);

            // Component 0 is the lowest byte of the colour. The power makes it linear, as the
            // framebuffer encodes on writing: 0x80 becomes about 0.22.
            for (int c = 0; c < 3; ++c)
                bead.linearColour[c] = std::pow(float((bead.colour >> (8 * c)) & 0xFF) / 255.0f, 2.2f);
            bead.blendMultiplyOverlay = info->GetBlendMultiplyOverlay();
            bead.blendSolid = info->GetBlendSolid();
        } catch (const LifeViewException& e) {
            reason = e.Detail();
        } catch (const std::exception& e) {
            reason = e.what();
        }
        if (reason.empty()) {
            ++it;
        } else {
            reasons.push_back("Beads " + bead.identifier + " left out: " + reason);
            // erase gives the next bead, so the iterator is advanced only in the other branch.
            it = m_beads.erase(it);
        }
    }
    return reasons;
}

// Loads the flight from a file, or the built-in one when no path is given. The old keyframes are
// dropped first, so after a failure there are none and ComputeDemoAt does nothing. The message is
// optional; with a file it ends up empty when there was nothing to report, and without a path it
// is not touched.
bool CScene::LoadDemo(const std::optional<std::string>& path, std::string* message)
{
    m_keyframes.clear();
    m_keyframes.reserve(8);
    Keyframe k;
    if (path) {
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path->c_str(), "r"), &std::fclose);
        if (!in) {
            if (message)
                *message = "The demo recording " + *path + " cannot be opened.";
            return false;
        }
        // Lines are read in pieces of a fixed size, so a file without line ends costs no memory.
        char buffer[kMaxDemoLine + 2];
        std::size_t skipped = 0;
        bool capped = false, inLongLine = false;
        while (std::fgets(buffer, sizeof buffer, in.get())) {
            const std::size_t length = std::strlen(buffer);
            // A piece without a line end belongs to a longer line, whose later pieces are passed
            // over. A line of 450 characters arrives as 200, 200 and 51 bytes with its line end;
            // only the first is parsed, so it gives at most one point or one skipped line.
            const bool ended = length > 0 && buffer[length - 1] == '\n';
            const bool continuation = inLongLine;
            inLongLine = !ended;
            if (continuation)
                continue;
            // Tested before parsing, so a file with exactly the permitted number of points and
            // nothing after them is not reported as cut.
            if (m_keyframes.size() == kMaxDemoKeyframes) {
                capped = true;
                break;
            }
            // A line of nothing but white space is no damage: strspn then covers its full length,
            // and it is not counted.
            if (ParseKeyframe(buffer, k))
                m_keyframes.push_back(k);
            else if (std::strspn(buffer, " \t\r\n") != length)
                ++skipped;
        }
        if (message) {
            message->clear();
            if (skipped)
                *message = std::to_string(skipped) + " damaged lines of the demo recording were skipped.";
            if (capped)
                *message += (message->empty() ? "" : " ") + std::string("The demo recording was cut after ") +
                            std::to_string(kMaxDemoKeyframes) + " points.";
        }
        if (m_keyframes.empty()) {
            if (message)
                *message = "The demo recording " + *path + " holds no points.";
            return false;
        }
        return true;
    }
    const std::string text = g_demoData;
    // The last line has no line end, so end becomes the text's size and start moves one past it,
    // which stops the loop.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (ParseKeyframe(line.c_str(), k))
            m_keyframes.push_back(k);
        start = end + 1;
    }
    return true;
}

// Sets the view for a time in the flight, which repeats for ever: the curve runs from the last
// keyframe back to the first. Nothing changes without keyframes or for a non-finite time.
void CScene::ComputeDemoAt(double seconds)
{
    const std::size_t n = m_keyframes.size();
    if (n == 0 || !std::isfinite(seconds))
        return;
    const double r = kKeyframeRate;
    // fmod keeps the sign, so a negative time is moved up by one period, -1 becoming one second
    // before the end.
    double t = std::fmod(seconds, double(n) / r);
    if (t < 0)
        t += double(n) / r;
    // The cap is for rounding: a tiny negative time plus the period can equal the period, which
    // would give index n.
    const std::size_t i = std::min(std::size_t(t * r), n - 1);
    const float s = float(r * (t - double(i) / r));
    // The indices wrap around. With 26 keyframes and t * r = 25.25, i is 25 and s is 0.25, and the
    // four points are 24, 25, 0 and 1.
    const Keyframe& p0 = m_keyframes[(i + n - 1) % n];
    const Keyframe& p1 = m_keyframes[i];
    const Keyframe& p2 = m_keyframes[(i + 1) % n];
    const Keyframe& p3 = m_keyframes[(i + 2) % n];
    const auto v = [&](float Keyframe::*f) { return CatmullRom(p0.*f, p1.*f, p2.*f, p3.*f, s); };
    // These bypass the limits of the Adjust methods; the next adjustment brings the value back
    // into range.
    m_spinX = v(&Keyframe::spinX);
    m_spinY = -v(&Keyframe::spinY);
    m_offsetX = v(&Keyframe::offsetX);
    m_offsetY = v(&Keyframe::offsetY);
    m_owner->SetRealsizePct(v(&Keyframe::realsizePct));
    UpdateModelMatrix();
}

// Writes only the fields in memory. The GPU sees them after UpdateBuffer(0) on the program bound
// to these fields.
void CScene::SetWorld(glm::mat4& matW, glm::mat4& matWVP, const glm::mat4& world) const
{
    matW = world;
    matWVP = m_viewProjection * world;
}

void CScene::DrawQuad()
{
    m_quad.BeginDraw();
    m_render.Draw(GL_TRIANGLE_STRIP, 4, 0);
    m_quad.EndDraw();
}

// Draws back to front without a depth test: fabric, appliqués, embroidery, bead shadows; then the
// beads with one. It does not clear, so the caller must clear colour and depth beforehand, and
// UpdateModelMatrix must have run since the last change of view.
void CScene::Draw()
{
    COpenGLTexture& albedo = m_textures[0];
    COpenGLTexture& glow = m_textures[3];
    COpenGLTexture& fabric = m_textures[4];
    COpenGLTexture& shadow = m_textures[5];

    m_designProgram.Bind();
    // The fourth component of posEye carries a factor from the picture's width: 1200 pixels give a
    // texel of 0.001 and a factor of 2,000,000. Without a picture it is 2.
    const float texel = albedo.Width() > 0 ? 1.2f / float(albedo.Width()) : 1.0f;
    m_design.posEye = glm::vec4(m_eye, 2.0f / (texel * texel));
    m_designProgram.UpdateBuffer(1);
    m_render.SetDepthStencilState(COpenGLRender::kDepthOff);

    // Fabric: one texel per screen pixel at real size, anchored to design coordinate 0.
    m_render.SetBlendState(COpenGLRender::kBlendOff);
    m_render.SetTexture(0, fabric.Name());
    SetWorld(m_design.matW, m_design.matWVP, m_fabricMatrix);
    m_design.texEnable = {1, 0, 0, 0};
    m_design.glowParams = glm::vec4(0);
    if (fabric.Width() > 0 && fabric.Height() > 0 && m_owner->MmPerScreenPixel() > 0) {
        // P is screen pixels per design unit, F the fabric's side in design units, A that side in
        // pixels. With 0.25 mm per pixel and a design of 1000, P = 0.4, F = 3000 and A = 1200, so
        // a fabric 256 pixels wide repeats 4.6875 times. With the centre at 0, B = 2.34375 is half
        // of that, which puts texture coordinate 0 on design coordinate 0.
        const float P = 0.1f / m_owner->MmPerScreenPixel();
        const float F = 3.0f * std::max(m_owner->DesignWidth(), m_owner->DesignHeight());
        const float A = P * F;
        const float B = P / float(fabric.Width()) * (F / 2 - m_owner->DesignCentreX());
        const float C = P / float(fabric.Height()) * (F / 2 - m_owner->DesignCentreY());
        m_design.tcScaleBias = {A / float(fabric.Width()), A / float(fabric.Height()), -B, -C};
    } else {
        m_design.tcScaleBias = {1, 1, 0, 0};
    }
    m_designProgram.UpdateBuffer(0);
    DrawQuad();

    // Appliqués.
    SetWorld(m_design.matW, m_design.matWVP, m_frameMatrix);
    m_design.texEnable = {1, 0, 0, 0};
    m_design.tcScaleBias = {1, 1, 0, 0};
    m_design.glowParams = glm::vec4(0);
    // One upload serves all pieces, as they share placement and settings and differ only in
    // texture and geometry.
    m_designProgram.UpdateBuffer(0);
    m_render.SetBlendState(COpenGLRender::kBlendPremultiplied);
    for (const auto& piece : m_appliques) {
        m_render.SetTexture(0, piece->texture.Name());
        piece->geometry.BeginDraw();
        m_render.DrawIndexed(GL_TRIANGLES, piece->geometry.Count(), 0);
        piece->geometry.EndDraw();
    }

    // The embroidery, its pictures on the central half of the quad.
    m_render.SetBlendState(COpenGLRender::kBlendAlpha);
    // Units 0 to 3 are what g_sampler0 to g_sampler3 read. A texture that was not loaded has name
    // 0, which leaves its unit empty.
    for (uint32_t unit = 0; unit < 4; ++unit)
        m_render.SetTexture(unit, m_textures[unit].Name());
    SetWorld(m_design.matW, m_design.matWVP, m_designMatrix);
    const float quadSide = std::max(m_owner->QuadWidth(), m_owner->QuadHeight());
    // The relief's depth in texture coordinates. The pictures cover half the quad, so their side
    // is quadSide * 5e-5 in the scene: for 1000 that is 0.05, and 0.006 / 0.05 = 0.12.
    m_design.texEnable = {1, 1, 1, quadSide > 0 ? kReliefDepth / (quadSide * 5e-5f) : 0.0f};
    // Maps quad coordinates 0.25 to 0.75 onto 0 to 1: 2 * 0.25 - 0.5 = 0.
    m_design.tcScaleBias = {2, 2, -0.5f, -0.5f};
    m_design.glowParams = glow.Name() != 0
                              ? glm::vec4(1, m_owner->DarkEffectAmount(), m_owner->SolarEffectAmount(), 0)
                              : glm::vec4(0);
    m_designProgram.UpdateBuffer(0);
    DrawQuad();
    m_render.SetTexture(0, 0);
    for (uint32_t unit = 1; unit < 4; ++unit)
        m_render.SetTexture(unit, 0);

    if (m_beads.empty())
        return;

    // Bead shadows, multiplied into what lies below.
    const glm::mat4 rx90 = glm::rotate(glm::mat4(1), glm::half_pi<float>(), glm::vec3(1, 0, 0));
    // White in a shadow leaves the ground unchanged, and overlapping shadows darken each other
    // whatever their order.
    m_render.SetBlendState(COpenGLRender::kBlendMultiply);
    m_render.SetTexture(0, shadow.Name());
    m_shadowProgram.Bind();
    for (const auto& bead : m_beads) {
        m_bead.matColor = glm::vec4(bead->linearColour[0], bead->linearColour[1], bead->linearColour[2], 1);
        m_bead.blend = {bead->blendMultiplyOverlay, bead->blendSolid, 0, 0};
        m_shadowProgram.UpdateBuffer(2);
        const glm::mat4 S = bead->model.GetShadowMatrix();
        for (const auto& at : bead->locations) {
            // Read from the right: the model's shadow matrix shapes the quad, the angle in radians
            // turns it, and the location moves it over the fabric, 250 units being 0.025.
            const glm::mat4 world = m_frameMatrix * glm::translate(glm::mat4(1), glm::vec3(float(at.x) * 1e-4f, float(at.y) * 1e-4f, 0)) *
                                    glm::rotate(glm::mat4(1), at.angle, glm::vec3(0, 0, 1)) * S;
            SetWorld(m_bead.matW, m_bead.matWVP, world);
            m_shadowProgram.UpdateBuffer(0);
            DrawQuad();
        }
    }

    // Beads, each with a small stable tilt from the table.
    m_render.SetDepthStencilState(COpenGLRender::kDepthOn);
    // With the depth test off, nothing drawn so far has written depth, so beads are hidden only by
    // other beads and never by the fabric, even where the tilt dips them into it.
    m_render.SetBlendState(COpenGLRender::kBlendAlpha);
    m_beadProgram.Bind();
    // The earlier upload of group 1 went to the design program; this program needs its own copy of
    // the eye position.
    m_beadProgram.UpdateBuffer(1);
    // Runs on across all beads and starts at 0 in each frame, so a bead keeps its tilt from frame
    // to frame as long as the bead lists do not change.
    std::size_t j = 0;
    for (const auto& bead : m_beads) {
        m_bead.matColor = glm::vec4(bead->linearColour[0], bead->linearColour[1], bead->linearColour[2], 1);
        m_bead.blend = {bead->blendMultiplyOverlay, bead->blendSolid, 0, 0};
        m_beadProgram.UpdateBuffer(2);
        m_render.SetTexture(0, bead->surfaceTexture.Name());
        bead->model.BeginDraw();
        for (const auto& at : bead->locations) {
            // Applied after the bead's own turn, so the tilt is about the frame's axes whatever
            // the angle.
            const glm::mat4 J = glm::rotate(glm::mat4(1), m_jitter[j], glm::vec3(1, 0, 0)) *
                                glm::rotate(glm::mat4(1), -m_jitter[j + 1], glm::vec3(0, 1, 0));
            // The quarter turn about x comes first and brings the model's y axis onto the fabric's
            // normal, z; the angle then turns it about that normal.
            const glm::mat4 K = glm::rotate(glm::mat4(1), at.angle, glm::vec3(0, 0, 1)) * rx90;
            const glm::mat4 world =
                m_frameMatrix * glm::translate(glm::mat4(1), glm::vec3(float(at.x) * 1e-4f, float(at.y) * 1e-4f, 0)) * J * K;
            SetWorld(m_bead.matW, m_bead.matWVP, world);
            m_beadProgram.UpdateBuffer(0);
            bead->model.DrawInstance(m_render);
            // Two entries are used per bead, so the table size must be even for j + 1 to stay
            // inside it.
            j = (j + 2) % kJitterEntries;
        }
        bead->model.EndDraw();
    }
    m_render.SetDepthStencilState(COpenGLRender::kDepthOff);
    m_render.SetTexture(0, 0);
}

} // namespace QorSoftware
