/*
 * Shows a design's layers as a row of upright pictures in 3D that can be turned, approached and
 * clicked. The slicer cuts the design into one piece for each colour, MakeDesignLayerPictures
 * draws the pieces to one common frame, and the controller writes the pictures to a temporary
 * folder and passes them to the view. The view lays out the planes at once but uploads the
 * textures at the next draw, when its OpenGL context is at hand. Slices, pictures and planes share
 * one index, so empty entries are kept rather than removed. A click finds the nearest plane under
 * the pointer and starts a timer that makes it flash red.
 */
#include "SkeinhubUI1/LifeView/DesignLayerView/DesignLayerView.h"

#include "SkeinhubUI1/LifeView/Scene.h"

#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/SaveTransaction.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Qh4/Drawing/DesignBitmap.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "Qh4Values/EmbThread.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

using namespace QorPlatform;
using QorSoftware::CommonTypes::RectI;
using QorSoftware::CommonTypes::SizeI;
namespace Qh4 = QorSoftware::Qh4;

namespace QorSoftware {

namespace {

constexpr float kFieldOfView = 0.785398163f;
constexpr float kMinDistance = 5, kMaxDistance = 500;

// Put in front of both shaders, which is how the fragment shader comes to know g_emission without
// declaring it.
const char* const kLayerPrefix = R"(
#version 330 core
uniform mat4 g_matWVP;
uniform vec4 g_emission;
)";

const char* const kLayerVertex = R"(
layout(location = 0) in vec4 glVertex;
layout(location = 8) in vec2 glMultiTexCoord0;
out vec2 g_tc0;
void main()
{
    gl_Position = g_matWVP * glVertex;
    g_tc0 = glMultiTexCoord0;
}
)";

// Taking the larger alpha makes a flashing plane opaque even where its picture is clear, so the
// whole square lights up and not just the stitches.
const char* const kLayerFragment = R"(
in vec2 g_tc0;
out vec4 glFragColor;
uniform sampler2D g_sampler0;
void main()
{
    vec4 c = texture(g_sampler0, g_tc0);
    // The ambient light is light grey; the emission adds red.
    glFragColor = vec4(c.rgb * 0.8 + g_emission.rgb, max(c.a, g_emission.a));
}
)";

// A design that fixes the frame: a colour change at its top left, a hidden stitch at its
// bottom right, so that every picture has the same extent.
std::shared_ptr<Qh4::IEmbSubDesign> FrameDesign(const RectI& frame)
{
    auto d = std::make_shared<Qh4::CEmbSubDesign>();
    d->AddColourStitch(Qh4::MakeEmbThread(0, 0, 0, 40, Qh4::MaterialType(8), "", "", ""), {frame.left, frame.top});
    d->AddStitch(Qh4::CEmbStitch({frame.right, frame.bottom}, Qh4::EmbStitchType::Stitch, true, false));
    return d;
}

// Cuts a design into its colour blocks. It owns its design, so the slices can be made after the
// caller's design has changed or gone.
class ColourBlockSlicer final : public Qh4::IDesignLayerViewSlicer {
public:
    explicit ColourBlockSlicer(std::unique_ptr<Qh4::IEmbSubDesign> design) : m_design(std::move(design)) {}
    std::vector<std::unique_ptr<Qh4::IEmbSubDesign>> slices() const override
    {
        std::vector<std::unique_ptr<Qh4::IEmbSubDesign>> out;
        if (!m_design)
            return out;
        const std::size_t colours = m_design->GetColourCount();
        out.reserve(colours);
        // Walks the stitches once for every colour and copies the block whose number matches. With
        // two colours, the first pass copies block 0 and stops at the first stitch of block 1; the
        // second passes over block 0 and copies block 1. Stopping early relies on block numbers
        // that do not fall along the design.
        for (std::size_t i = 0; i < colours; ++i) {
            auto slice = std::make_unique<Qh4::CEmbSubDesign>();
            const Qh4::CEmbThread thread = m_design->GetColour(i);
            m_design->VisitStitches([&](const Qh4::CEmbStitch& s, unsigned, unsigned block) {
                // Stitches before the first colour change belong to no block.
                if (block == 0xFFFFFFFFu)
                    return Qh4::IEmbSubDesign::VisitContinuation::Continue;
                if (block > i)
                    return Qh4::IEmbSubDesign::VisitContinuation::Stop;
                if (block == i) {
                    // The colour change is added again together with its thread, so that the slice
                    // carries its own colour and can be drawn alone.
                    if (s.stitchType == Qh4::EmbStitchType::ColourChange)
                        slice->AddColourStitch(thread, s.pt, false, true);
                    else
                        slice->AddStitch(Qh4::CEmbStitch(s));
                }
                return Qh4::IEmbSubDesign::VisitContinuation::Continue;
            });
            out.push_back(std::move(slice));
        }
        return out;
    }

private:
    std::unique_ptr<Qh4::IEmbSubDesign> m_design;
};

// The picture and the plane it is shown on have the same proportions, 128 to 48 and 4 to 1.5, so
// the letters are not stretched. Change them together.
constexpr int32_t kLabelWidth = 128, kLabelHeight = 48;
constexpr float kLabelSide = 4, kLabelHigh = 1.5f;

// The label's words in green on a clear picture, RGBA bytes.
std::vector<uint8_t> LabelPixels(const std::string& text)
{
    auto rep = QorPlatform::Graphics::BitmapImageRep::Create(kLabelWidth, kLabelHeight, 8, 4, true, false,
                                                             QorPlatform::Graphics::ColorSpaceName::SRGB, 0, kLabelWidth * 4, 32);
    auto context = rep ? QorPlatform::Graphics::GraphicsContext::WithBitmapImageRep(rep) : nullptr;
    // An empty result is allowed: Init then makes no label texture, and Draw leaves that label
    // out.
    if (!context)
        return {};
    QorPlatform::Graphics::TextRun run;
    run.text = text;
    run.size = 30;
    run.bold = true;
    run.colour = {0.2, 0.6, 0.1, 1};
    context->DrawText({run}, QorPlatform::Graphics::RectF{4, 2, double(kLabelWidth - 8), double(kLabelHeight - 4)});
    context->Flush();
    const uint8_t* data = rep->BitmapData();
    // Copies the pixels out, because the bitmap does not outlive this function.
    return std::vector<uint8_t>(data, data + std::size_t(kLabelWidth) * kLabelHeight * 4);
}

} // namespace

std::unique_ptr<Qh4::IDesignLayerViewSlicer> MakeColourBlockSlicer(const Qh4::IEmbSubDesign* design)
{
    // A null design gives a slicer that returns no slices.
    return std::make_unique<ColourBlockSlicer>(design ? design->Clone() : nullptr);
}

// Keeps the frame's proportions while fitting it first into the pixel budget and then into the
// longest side allowed. An empty or inverted frame gives 0 by 0, which the caller takes as nothing
// to draw.
SizeI DesignLayerPictureSize(const RectI& frame, int32_t maxSide, double budget)
{
    if (frame.right <= frame.left || frame.bottom <= frame.top)
        return {0, 0};
    // Subtracts in 64 bits, since the distance between two 32-bit coordinates may not fit into 32.
    double w = double(int64_t(frame.right) - frame.left), h = double(int64_t(frame.bottom) - frame.top);
    if (w * h > budget) {
        // The root is needed because both sides shrink: 4000 by 1000 with a budget of 1000000
        // gives a factor of 0.5 and a picture of 2000 by 500.
        const double k = std::sqrt(budget / (w * h));
        w = std::round(w * k);
        h = std::round(h * k);
    }
    // A very long frame would still pass the budget with a side no texture takes.
    if (maxSide > 0 && (w > maxSide || h > maxSide)) {
        // 20000 by 40 with a longest side of 10000 becomes 10000 by 20. Rounding down keeps the
        // sides from going over the limit again.
        const double k = double(maxSide) / std::max(w, h);
        w = std::floor(w * k);
        h = std::floor(h * k);
    }
    // A very thin frame may have shrunk to 0 on one side; it still gets one pixel.
    return {int32_t(std::max(w, 1.0)), int32_t(std::max(h, 1.0))};
}

std::vector<DesignLayerPicture> MakeDesignLayerPictures(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& slices)
{
    // One entry for each slice from the start. Those not drawn keep their place, so the index
    // still names the layer.
    std::vector<DesignLayerPicture> pictures(slices.size());
    bool any = false;
    RectI frame{};
    // Joins the bounds of the slices that have stitches. Without the flag the zero frame would
    // pull the origin into the picture.
    for (const auto& s : slices) {
        if (!s || s->GetStitchCount() == 0)
            continue;
        const RectI b = Qh4::GetBounds(*s, Qh4::EGetBounds::Stitches);
        frame = any ? RectI{std::min(frame.left, b.left), std::min(frame.top, b.top), std::max(frame.right, b.right),
                            std::max(frame.bottom, b.bottom)}
                    : b;
        any = true;
    }
    // The total budget is divided among the slices, so a design of many colours gets smaller
    // pictures instead of more memory. The lower bound of 1 avoids dividing by zero when there are
    // no slices.
    const double budget = std::min(kDesignLayerPixelBudget, kDesignLayerTotalPixelBudget / double(std::max<std::size_t>(slices.size(), 1)));
    const SizeI size = any ? DesignLayerPictureSize(frame, 16384, budget) : SizeI{0, 0};
    if (size.width <= 0 || size.height <= 0)
        return pictures;
    // Drawn together with every slice, so a small colour block keeps its position and scale and
    // the layers line up when stacked.
    const auto frameDesign = FrameDesign(frame);
    auto params = Qh4::Drawing::EmbStitchDrawingParams::Make3D(Qh4::Drawing::CutOutFill(Qh4::Drawing::CutOutFillOSX{}), -1,
                                                                Qh4::Drawing::NoFlags, nullptr);
    // Each call writes just the entry of its own index and otherwise reads shared data, so no lock
    // is needed. The vector must not be resized while this runs.
    Foundation::DispatchApply(slices.size(), [&](std::size_t i) {
        if (!slices[i])
            return;
        DesignLayerPicture& p = pictures[i];
        const Qh4::COneOrManyDesigns both(Qh4::COneOrManyDesigns::DesignList{frameDesign, slices[i]});
        QorSoftware::Make3dBitmapFromDesigns(both, params, size.width, size.height, p.pixels, kDesignLayerBackground, nullptr);
        // Makes sure there are exactly width times height pixels, filling up with background where
        // the drawing gave fewer. The texture upload and the copy into the TIFF bitmap both count
        // on that number.
        p.pixels.resize(std::size_t(size.width) * std::size_t(size.height), kDesignLayerBackground);
        p.width = size.width;
        p.height = size.height;
    });
    return pictures;
}

// Returns the folder's path, or an empty string if the folder could not be made. A failed write is
// logged and the path is returned all the same.
std::string WriteDesignLayerPictures(const std::vector<DesignLayerPicture>& pictures)
{
    const char* tmp = std::getenv("TMPDIR");
    // TMPDIR counts only if it is an absolute path; otherwise the folder goes below /tmp. The six
    // X are replaced in place by mkdtemp, so the string holds the real name afterwards.
    std::string folder = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/DLV-XXXXXX";
    // A folder of our own (mode 0700), so nobody can put links where the files go.
    if (!::mkdtemp(folder.data())) {
        Foundation::Log("Layer view: no folder for the pictures: %s\n", std::strerror(errno));
        return {};
    }
    // Files are staged in the loop and committed together after it.
    Foundation::SaveTransaction save;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const DesignLayerPicture& p = pictures[i];
        if (p.width <= 0 || p.height <= 0)
            continue;
        auto rep = QorPlatform::Graphics::BitmapImageRep::Create(p.width, p.height, 8, 4, true, false, QorPlatform::Graphics::ColorSpaceName::SRGB, 0,
                                                    p.width * 4, 32);
        if (!rep)
            continue;
        std::memcpy(rep->BitmapData(), p.pixels.data(), p.pixels.size() * 4);
        char name[32];
        // The number is the layer's index, so a layer without a picture leaves a gap: DLV_000.tif
        // may be followed by DLV_002.tif.
        std::snprintf(name, sizeof name, "/DLV_%03zu.tif", i);
        save.Stage(folder + name, rep->RepresentationUsingType(QorPlatform::Graphics::BitmapFileType::Tiff, {}));
    }
    if (!save.Commit() && !pictures.empty())
        Foundation::Log("Layer view: the pictures could not be written to %s\n", folder.c_str());
    return folder;
}

// --- Scene --------------------------------------------------------------------------------

void CDesignLayerScene::Layout(std::size_t n)
{
    m_planes = std::vector<Plane>(n);
    // Centres the row on x = 0 with the first layer at the largest x. Three layers stand at one
    // spacing, 0 and minus one spacing, so the last is nearest to the starting eye on the negative
    // side.
    for (std::size_t i = 0; i < n; ++i)
        m_planes[i].x = (float(i) - float(n - 1) / 2) * -kDesignLayerSpacing;
    if (n > 0)
        m_planes.front().label = "Back";
    if (n > 1)
        m_planes.back().label = "Front";
}

void CDesignLayerScene::Init(const std::vector<DesignLayerPicture>& pictures)
{
    // Lets go of what an earlier Init made, so it can be called again after new pictures or a new
    // context.
    Done();
    m_program.Init(kLayerPrefix, kLayerVertex, kLayerFragment);
    // The program is given the addresses of m_wvp and m_emission, not their values. Draw changes
    // these members and then calls UpdateBuffer, so the scene must stay where it is in memory
    // while the program is in use.
    m_program.BindUniformSource(0, glm::value_ptr(m_wvp), COpenGLShader::kMat4, "g_matWVP");
    m_program.BindUniformSource(0, glm::value_ptr(m_emission), COpenGLShader::kVec4, "g_emission");
    CScene::CreateGeometry(1, 1, m_quad);
    // Stops at the shorter of the two lists; a plane whose picture is empty gets no texture.
    for (std::size_t i = 0; i < m_planes.size() && i < pictures.size(); ++i) {
        const auto& p = pictures[i];
        if (p.width > 0 && p.height > 0)
            m_planes[i].texture.Init({p.width, p.height, 32, p.width * 4}, p.pixels.data(), kOpenGLTextureSRGB);
    }
    for (Plane& plane : m_planes)
        if (!plane.label.empty())
            if (const auto pixels = LabelPixels(plane.label); !pixels.empty())
                plane.labelTexture.Init({kLabelWidth, kLabelHeight, 32, kLabelWidth * 4}, pixels.data(), kOpenGLTextureSRGB);
    // Set last, so if a step above throws, Draw still just clears the background.
    m_ready = true;
}

void CDesignLayerScene::Done()
{
    for (auto& p : m_planes) {
        p.texture.Done();
        p.labelTexture.Done();
    }
    m_quad.Done();
    m_program.Done();
    m_ready = false;
}

glm::mat4 CDesignLayerScene::PlaneWorld(const Plane& plane) const
{
    // Read from right to left: the unit square is enlarged, turned a quarter about the y axis so
    // that it faces along x, and moved to its place in the row.
    return glm::translate(glm::mat4(1), glm::vec3(plane.x, 0, kDesignLayerDepth)) *
           glm::rotate(glm::mat4(1), 1.5707963f, glm::vec3(0, 1, 0)) * glm::scale(glm::mat4(1), glm::vec3(kDesignLayerPlaneSide));
}

glm::mat4 CDesignLayerScene::LabelWorld(const Plane& plane) const
{
    // Half the plane's side plus half the label's height puts the label's lower edge on the
    // plane's upper edge. The three-quarter turn makes it face the opposite way to the plane's own
    // quarter turn.
    return glm::translate(glm::mat4(1), glm::vec3(plane.x, kDesignLayerPlaneSide / 2 + kLabelHigh / 2, kDesignLayerDepth)) *
           glm::rotate(glm::mat4(1), 4.71238898f, glm::vec3(0, 1, 0)) * glm::scale(glm::mat4(1), glm::vec3(kLabelSide, kLabelHigh, 1));
}

void CDesignLayerScene::Turn(float yawDegrees, float pitchDegrees)
{
    // A value that is not finite would stay in the angle for good, so it is dropped. The remainder
    // keeps the angle small: 350 plus 20 becomes 10.
    if (std::isfinite(yawDegrees))
        m_yaw = std::fmod(m_yaw + yawDegrees, 360.0f);
    // Stops short of 90 degrees, where the view direction would run along the up vector and lookAt
    // could not tell which way is sideways.
    if (std::isfinite(pitchDegrees))
        m_pitch = std::clamp(m_pitch + pitchDegrees, -85.0f, 85.0f);
}

void CDesignLayerScene::Dolly(float distance)
{
    if (std::isfinite(distance))
        m_distance = std::clamp(m_distance + distance, kMinDistance, kMaxDistance);
}

glm::vec3 CDesignLayerScene::Eye() const
{
    // From the front (negative x) side, turned towards the viewer's z.
    const float yaw = glm::radians(m_yaw), pitch = glm::radians(m_pitch);
    // With both angles at 0 the eye lies straight out along negative x at the full distance, in
    // front of the last layer.
    return glm::vec3(0, 0, kDesignLayerDepth) +
           m_distance * glm::vec3(-std::cos(yaw) * std::cos(pitch), std::sin(pitch), std::sin(yaw) * std::cos(pitch));
}

glm::mat4 CDesignLayerScene::ViewProjection(int32_t width, int32_t height) const
{
    // A view without area gets the aspect 1, to avoid dividing by zero.
    const float aspect = width > 0 && height > 0 ? float(width) / float(height) : 1.0f;
    return glm::perspective(kFieldOfView, aspect, 0.5f, 1000.0f) *
           glm::lookAt(Eye(), glm::vec3(0, 0, kDesignLayerDepth), glm::vec3(0, 1, 0));
}

glm::vec2 CDesignLayerScene::Project(const glm::vec3& p, int32_t width, int32_t height) const
{
    const glm::vec4 c = ViewProjection(width, height) * glm::vec4(p, 1);
    // Turns clip coordinates into a position with the origin at the lower left and y upwards, the
    // same convention HitTest expects.
    return {(c.x / c.w * 0.5f + 0.5f) * float(width), (c.y / c.w * 0.5f + 0.5f) * float(height)};
}

std::optional<std::size_t> CDesignLayerScene::HitTest(double x, double y, int32_t width, int32_t height) const
{
    if (width <= 0 || height <= 0 || !std::isfinite(x) || !std::isfinite(y))
        return std::nullopt;
    // Takes the pointer's position back into the scene at the near and at the far clipping plane;
    // the line between these two points is the ray under the pointer.
    const glm::mat4 inverse = glm::inverse(ViewProjection(width, height));
    const float nx = float(x / width * 2 - 1), ny = float(y / height * 2 - 1);
    glm::vec4 a = inverse * glm::vec4(nx, ny, -1, 1), b = inverse * glm::vec4(nx, ny, 1, 1);
    const glm::vec3 from = glm::vec3(a) / a.w, to = glm::vec3(b) / b.w, dir = to - from;
    std::optional<std::size_t> hit;
    float nearest = INFINITY;
    const float half = kDesignLayerPlaneSide / 2;
    for (std::size_t i = 0; i < m_planes.size(); ++i) {
        // Each plane stands at its x, facing along x.
        if (std::abs(dir.x) < 1e-9f)
            continue;
        // The fraction of the ray at which it reaches the plane: from x = -10 towards 10, a plane
        // at 5 is met at 15 / 20 = 0.75. Values at or below 0 lie before the near plane, and those
        // not below the nearest hit so far are covered by it.
        const float t = (m_planes[i].x - from.x) / dir.x;
        if (t <= 0 || t >= nearest)
            continue;
        const glm::vec3 p = from + t * dir;
        if (std::abs(p.y) <= half && std::abs(p.z - kDesignLayerDepth) <= half) {
            nearest = t;
            hit = i;
        }
    }
    return hit;
}

void CDesignLayerScene::Draw(int32_t width, int32_t height)
{
    glClearColor(0.83f, 0.83f, 0.83f, 1);
    // Clears before the check, so a view with nothing loaded shows the plain background instead of
    // old contents.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!m_ready || width <= 0 || height <= 0)
        return;
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE); // double-sided
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const glm::mat4 vp = ViewProjection(width, height);
    m_program.Bind();
    // Back to front as seen from the front side, so that the blended edges show.
    for (const Plane& plane : m_planes) {
        // The matrix and the emission must be set before UpdateBuffer, which passes their current
        // values to the shader.
        m_wvp = vp * PlaneWorld(plane);
        m_emission = {plane.emission, 0, 0, plane.emission > 0 ? 1.0f : 0.0f};
        m_program.UpdateBuffer(0);
        glActiveTexture(GL_TEXTURE0);
        plane.texture.Bind();
        m_quad.BeginDraw();
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        m_quad.EndDraw();
    }
    // Labels come after all the planes, so their clear parts blend with what is already drawn.
    for (const Plane& plane : m_planes) {
        if (plane.labelTexture.Name() == 0)
            continue;
        m_wvp = vp * LabelWorld(plane);
        m_emission = {0, 0, 0, 0};
        m_program.UpdateBuffer(0);
        glActiveTexture(GL_TEXTURE0);
        plane.labelTexture.Bind();
        m_quad.BeginDraw();
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        m_quad.EndDraw();
    }
    // Switched off again so that later drawing in this context does not inherit blending or the
    // depth test.
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
}

} // namespace QorSoftware

// --- View ---------------------------------------------------------------------------------

DLView::~DLView()
{
    // The timer repeats, so it must be stopped here or it would go on firing after the view has
    // gone.
    if (m_flashTimer)
        m_flashTimer->Invalidate();
}

// Makes no upload, since the context need not be current here. Laying out the planes at once lets
// clicks find them before the next draw.
void DLView::SetPictures(std::vector<QorSoftware::DesignLayerPicture> pictures)
{
    m_scene.Layout(pictures.size());
    m_pictures = std::move(pictures);
    m_loaded = false;
    SetNeedsDisplay(true);
}

// A new context knows nothing of earlier textures, so the next draw uploads the kept pictures
// again.
void DLView::PrepareOpenGL() { m_loaded = false; }

void DLView::DrawRect(const Foundation::Rect&)
{
    int32_t w = 0, h = 0;
    SurfacePixelSize(w, h);
    if (!m_loaded) {
        try {
            m_scene.Init(m_pictures);
        } catch (const std::exception& e) {
            Foundation::Log("Layer view: %s\n", e.what());
        }
        // Set after a failure too, so a failing Init is logged once and not repeated at each
        // redraw.
        m_loaded = true;
    }
    m_scene.Draw(w, h);
}

void DLView::UpdateFlash()
{
    // Up to red over half a second, then back to black.
    const double t = Foundation::Clock::Current().Now() - m_flashStart;
    // Rises from 0 to 1 over the first half second and falls back over the second: 0.25 s and 0.75
    // s both give 0.5, and from 1 s on it is 0.
    const float e = t < QorSoftware::kDesignLayerFlashSeconds ? float(t / QorSoftware::kDesignLayerFlashSeconds)
                  : t < 2 * QorSoftware::kDesignLayerFlashSeconds ? float(2 - t / QorSoftware::kDesignLayerFlashSeconds)
                                                                  : 0.0f;
    // Sets the other planes to 0 as well, so a click on a second plane ends the flash of the first
    // at once.
    for (std::size_t i = 0; i < m_scene.Planes().size(); ++i)
        m_scene.Planes()[i].emission = m_lastHit && *m_lastHit == i ? std::clamp(e, 0.0f, 1.0f) : 0.0f;
    if (e <= 0 && m_flashTimer) {
        m_flashTimer->Invalidate();
        // Resetting the pointer lets the next click see that no timer runs and start a new one.
        m_flashTimer.reset();
    }
    SetNeedsDisplay(true);
}

void DLView::MouseDown(const AppKit::Event& e)
{
    const Foundation::Point local = ConvertPointFromView(e.locationInWindow, nullptr);
    const Foundation::Rect b = Bounds();
    // HitTest counts y upwards from the bottom, so a flipped view has its y turned round. Sizes in
    // view units will do here, because only the position relative to the size matters.
    const double y = IsFlipped() ? b.size.height - local.y : local.y;
    if (auto hit = m_scene.HitTest(local.x - b.origin.x, y - b.origin.y, int32_t(b.size.width), int32_t(b.size.height))) {
        m_lastHit = hit;
        m_flashStart = Foundation::Clock::Current().Now();
        // A click during a flash restarts the time but keeps the running timer, so there are not
        // two of them.
        if (!m_flashTimer) {
            // The timer holds the view weakly; a strong reference would keep the view alive, and
            // with it the timer it owns.
            std::weak_ptr<DLView> weak = std::static_pointer_cast<DLView>(shared_from_this());
            m_flashTimer = Foundation::Timer::Scheduled(1.0 / 30, true, [weak](Foundation::Timer&) {
                if (auto v = weak.lock())
                    v->UpdateFlash();
            });
        }
    }
    OpenGLView::MouseDown(e);
}

void DLView::MouseDragged(const AppKit::Event& e)
{
    // Half a degree for each unit dragged, so 100 units turn the row by 50 degrees.
    m_scene.Turn(float(e.deltaX) * 0.5f, float(e.deltaY) * 0.5f);
    SetNeedsDisplay(true);
}

// Remembers where the drag begins, as the first step in RightMouseDragged is measured from here.
void DLView::RightMouseDown(const AppKit::Event& e) { m_ptLastRight = e.locationInWindow; }

void DLView::RightMouseDragged(const AppKit::Event& e)
{
    const Foundation::Point p = e.locationInWindow;
    // Moves by the change since the last event, one scene unit for each unit of y; a growing y
    // takes the eye further away.
    m_scene.Dolly(float(p.y - m_ptLastRight.y));
    m_ptLastRight = p;
    SetNeedsDisplay(true);
}

// --- View controller ----------------------------------------------------------------------

namespace {

void BuildDesignLayerView(AppKit::LayoutContext& ctx)
{
    auto view = ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, 640, 480));
    // Leaves a strip 48 high at the bottom for the Close button; the 3D view takes up the change
    // when the window is resized.
    auto dl = ctx.Make<DLView>(Foundation::MakeRect(0, 48, 640, 432));
    dl->SetAutoresizingMask(AppKit::kViewWidthSizable | AppKit::kViewHeightSizable);
    auto close = ctx.Make<AppKit::Button>(Foundation::MakeRect(530, 10, 90, 28));
    close->SetTitle("Close");
    ctx.SetAction(close, "close:", ctx.Owner());
    view->AddSubview(dl);
    view->AddSubview(close);
    ctx.Connect("view", view);
    ctx.Connect("dlView", dl);
}

} // namespace

void DesignLayerView::Describe(Foundation::ClassBuilder<DesignLayerView>& c)
{
    // The names must match those used in BuildDesignLayerView, which connects "dlView" and sends
    // "close:" to the owner.
    c.Outlet("dlView", &DesignLayerView::m_dlView).Action("close:", &DesignLayerView::close);
}

DesignLayerView::DesignLayerView() : ViewController("DesignLayerView")
{
    static std::once_flag once;
    // Registers the layout with the first controller made, and once per process even if several
    // threads make one.
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{"DesignLayerView", BuildDesignLayerView}}); });
}

void DesignLayerView::ViewDidLoad()
{
    ViewController::ViewDidLoad();
    init3dObjs();
}

void DesignLayerView::init3dObjs()
{
    std::vector<QorSoftware::DesignLayerPicture> pictures;
    // The slicer has to be set before the view loads, since this runs from ViewDidLoad. Without
    // one the view receives an empty list and shows just the background.
    if (m_designSlicer) {
        std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> slices;
        for (auto& s : m_designSlicer->slices())
            slices.push_back(std::move(s));
        pictures = QorSoftware::MakeDesignLayerPictures(slices);
        m_pictureFolder = QorSoftware::WriteDesignLayerPictures(pictures);
        // A design without stitches has no pictures: only the light is shown.
        if (!pictures.empty() && pictures.front().width == 0)
            pictures.clear();
    }
    if (auto v = dlView())
        v->SetPictures(std::move(pictures));
}

void DesignLayerView::close(const std::shared_ptr<Foundation::Object>&)
{
    auto view = GetView();
    // Ends the sheet with code 1; the window is passed as null if there is no view.
    AppKit::EndSheetOf(view ? view->GetWindow() : nullptr, 1);
}

std::unique_ptr<Qh4::IDesignLayerViewSlicer> DesignLayerView::slicerMakingColourBlocksFromDesign(const Qh4::IEmbSubDesign* design)
{
    return QorSoftware::MakeColourBlockSlicer(design);
}
