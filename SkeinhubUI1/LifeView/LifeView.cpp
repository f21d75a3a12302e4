/*
 * Turns mouse, wheel, pinch, control and resize input into the spin, pan offset and camera
 * distance of a scene, and feeds that scene its appliqué pieces and beads. Zoom is kept as a
 * distance: m_realsizeZ is the distance at which the design shows at its true size, and the
 * percentage is that value over the current distance. The first OnResize with an area sets the
 * starting pose, and later ones keep the percentage. After changing the pose, the methods here
 * refresh the model matrix, the camera or both. OnDraw also advances the timed dark and solar
 * fades and the demo.
 */
#include "SkeinhubUI1/LifeView/LifeView.h"

#include "Maths/Triangulate.h"
#include "Platform/Foundation/Clock.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware {

namespace {

// Degrees of spin at the edge of the rotation control.
constexpr float kSpinAtLimit = 140;
// A drag of 100 pixels asks for a turn of 50 degrees.
constexpr float kDegreesPerPixel = 0.5f;
// One wheel step multiplies or divides the percentage by this, so a step out and a step in cancel:
// 100 to 99 and back to 100.
constexpr float kWheelStep = 0.99f;
// The design pictures keep this margin in pixels on each side.
constexpr float kPictureMargin = 6;
// The most vertices one piece of geometry can index.
constexpr std::size_t kMaxAppliqueVertices = 65535;

double NowSeconds() { return QorPlatform::Foundation::Clock::Current().Now(); }

float Clamp01(double v) { return float(std::clamp(v, 0.0, 1.0)); }

// Counter-clockwise as seen from the camera, so back-face culling never hides a piece.
void EmitTriangle(const std::vector<float>& xy, uint16_t a, uint16_t b, uint16_t c, std::vector<uint16_t>& out)
{
    const float abx = xy[2 * b] - xy[2 * a], aby = xy[2 * b + 1] - xy[2 * a + 1];
    const float acx = xy[2 * c] - xy[2 * a], acy = xy[2 * c + 1] - xy[2 * a + 1];
    // The cross product is twice the signed area, negative for clockwise corners, and swapping b
    // and c reverses the order. For a (0, 0), b (0, 1), c (1, 0) it is 0 * 0 - 1 * 1 = -1, so a,
    // c, b is stored.
    if (abx * acy - aby * acx < 0)
        out.insert(out.end(), {a, c, b});
    else
        out.insert(out.end(), {a, b, c});
}

bool UsablePixels(const uint8_t* pixels, const COpenGLTexture::CDesc& desc)
{
    // A row may be longer than its pixels but not shorter: 100 pixels of 32 bits need at least 400
    // bytes. The buffer's length is not known here, so the caller must supply all the rows that
    // desc announces.
    return pixels && desc.width > 0 && desc.height > 0 && desc.bytesPerRow >= desc.width * (desc.bitsPerPixel / 8);
}

} // namespace

// Opened for appending, so keyframes already in the file stay. When the file cannot be opened
// m_file is null, and both AddKeyframe and the destructor check for that.
CDemoRec::CDemoRec(const std::string& path) : m_file(std::fopen(path.c_str(), "a")) {}

CDemoRec::~CDemoRec()
{
    if (m_file)
        std::fclose(m_file);
}

void CDemoRec::AddKeyframe(float spinX, float spinY, float offsetX, float offsetY, float realsizePct)
{
    if (!m_file)
        return;
    std::fprintf(m_file, "%f %f %f %f %f\n", double(spinX), double(spinY), double(offsetX), double(offsetY),
                 double(realsizePct));
    // Flushed after each line, so a keyframe is handed to the system at once and does not wait for
    // the destructor.
    std::fflush(m_file);
}

CLifeView::CLifeView() : m_scene(std::make_unique<CScene>(this)) {}

CLifeView::~CLifeView() { Done(); }

void CLifeView::Init() { m_scene->Init(); }

// The destructor calls this too, so the scene's Done runs twice when the owner has already called
// it.
void CLifeView::Done()
{
    if (m_scene)
        m_scene->Done();
}

void CLifeView::SetClearColor(float r, float g, float b, float a) { m_clearColor = {r, g, b, a}; }

void CLifeView::SetSpinLimits(float x, float y)
{
    // SetSpinXY divides by these limits, so zero, negative and non-finite values are refused. One
    // bad value leaves both old limits in place.
    if (x > 0 && y > 0 && std::isfinite(x) && std::isfinite(y)) {
        m_spinLimitX = x;
        m_spinLimitY = y;
    }
}

void CLifeView::SetOffsetLimits(float x, float y)
{
    // SetOffsetXY divides by these, hence the same rule as for the spin limits.
    if (x > 0 && y > 0 && std::isfinite(x) && std::isfinite(y)) {
        m_offsetLimitX = x;
        m_offsetLimitY = y;
    }
}

void CLifeView::AddAppliquePiece(const std::vector<float>& positions, const std::vector<uint16_t>& indices,
                                 const std::function<std::pair<float, float>(std::pair<float, float>)>& uvOf,
                                 const uint8_t* pixels, const COpenGLTexture::CDesc& desc)
{
    m_scene->CreateApplique(positions, indices, uvOf);
    // Relies on CreateApplique putting the new piece at the end of the list. The geometry must
    // therefore be created first, and nothing may be added in between.
    COpenGLTexture& texture = m_scene->Appliques().back()->texture;
    texture.Init(desc, pixels, kOpenGLTextureSRGB);
    // Coordinates outside 0 to 1 wrap round, which the repeat mode of LoadApplique needs.
    texture.SetSamplerState(COpenGLTexture::kRepeat);
}

// Cuts the outline into triangles, converts its points to scene units and derives texture
// coordinates from the positions. Each check comes before AddAppliquePiece, so a false result
// leaves the scene as it was.
bool CLifeView::LoadApplique(const PointI* points, int count, const uint8_t* pixels, const COpenGLTexture::CDesc& desc,
                             const PointI* origin, ELoadAppliqueRcMode mode)
{
    if (!points || count < 3 || std::size_t(count) > kMaxAppliqueVertices || !UsablePixels(pixels, desc))
        return false;
    Maths::CTriangulate triangulate;
    const int counts[1] = {count};
    if (!triangulate.InitializePoints(1, counts, points, false) || !triangulate.Triangulate())
        return false;
    triangulate.FilterTriangulation();
    const auto* triangles = triangulate.GetTriangles();
    const int n = triangulate.GetNumberOfTriangles();
    if (!triangles || n <= 0)
        return false;
    const PointI o = origin ? *origin : PointI{0, 0};
    std::vector<float> xy(std::size_t(count) * 2);
    for (int i = 0; i < count; ++i) {
        // Tenths of a millimetre become metres, and y is negated because it grows downwards in the
        // design: a point 250 right of and 100 below the origin becomes (0.025, -0.01).
        // Subtracting as integers first keeps small shapes far from zero precise.
        xy[2 * i] = float(points[i].x - o.x) * 1e-4f;
        xy[2 * i + 1] = float(points[i].y - o.y) * -1e-4f;
    }
    std::vector<uint16_t> indices;
    indices.reserve(std::size_t(n) * 3);
    for (int t = 0; t < n; ++t) {
        const auto& v = triangles[t].v;
        // EmitTriangle reads xy without a range check, so a triangle naming a vertex outside the
        // outline is left out here. If none remains, the load fails below.
        if (v[0] < 0 || v[1] < 0 || v[2] < 0 || v[0] >= count || v[1] >= count || v[2] >= count)
            continue;
        EmitTriangle(xy, uint16_t(v[0]), uint16_t(v[1]), uint16_t(v[2]), indices);
    }
    if (indices.empty())
        return false;
    float sx = 1, sy = 1, bx = 0, by = 0;
    // Outside repeat mode the picture is stretched so that vertex 0 gets (0, 0) and vertex 2 gets
    // (1, 1); those two are taken as opposite corners. With x of 0.01 and 0.05, sx is 25 and bx is
    // -0.25, which maps them to 0 and 1. In repeat mode the position itself is the coordinate.
    if (mode != kLoadAppliqueRepeat) {
        const float w = xy[4] - xy[0], h = xy[5] - xy[1];
        // The two vertices share an x or a y, so the scale would divide by zero.
        if (w == 0 || h == 0)
            return false;
        sx = 1 / w;
        sy = 1 / h;
        bx = -xy[0] * sx;
        by = -xy[1] * sy;
    }
    AddAppliquePiece(xy, indices, [=](std::pair<float, float> p) { return std::pair{p.first * sx + bx, p.second * sy + by}; },
                     pixels, desc);
    return true;
}

bool CLifeView::LoadApplique(const std::array<PointI, 4>& points, const uint8_t* pixels, const COpenGLTexture::CDesc& desc,
                             const PointI* origin, const std::array<float, 8>* texCoords)
{
    if (!UsablePixels(pixels, desc))
        return false;
    const PointI o = origin ? *origin : PointI{0, 0};
    std::vector<float> xy(8);
    for (int i = 0; i < 4; ++i) {
        xy[2 * i] = float(points[i].x - o.x) * 1e-4f;
        xy[2 * i + 1] = float(points[i].y - o.y) * -1e-4f;
    }
    std::vector<uint16_t> indices;
    // Both triangles share the diagonal from corner 0 to corner 2, so the corners must be given in
    // order round the shape, in either direction.
    EmitTriangle(xy, 0, 1, 2, indices);
    EmitTriangle(xy, 0, 2, 3, indices);
    std::array<float, 8> uv = texCoords ? *texCoords : std::array<float, 8>{0, 0, 1, 0, 1, 1, 0, 1};
    // Each vertex takes the coordinate of its nearest corner, the earlier one on ties.
    AddAppliquePiece(xy, indices,
                     [xy, uv](std::pair<float, float> p) {
                         // The callback gets only a position, not a vertex number, so the corner
                         // is found again by distance. Two corners at the same point therefore
                         // both take the earlier one's coordinate.
                         int best = 0;
                         float bestD = INFINITY;
                         for (int i = 0; i < 4; ++i) {
                             const float d = std::hypot(p.first - xy[2 * i], p.second - xy[2 * i + 1]);
                             if (d < bestD) {
                                 bestD = d;
                                 best = i;
                             }
                         }
                         return std::pair{uv[2 * best], uv[2 * best + 1]};
                     },
                     pixels, desc);
    return true;
}

std::vector<std::string> CLifeView::LoadBeads(const std::vector<Qh4::Decorations>& beads)
{
    m_scene->CreateBeads(beads);
    return m_scene->CreateBeadsFinal();
}

void CLifeView::OnResize(int32_t width, int32_t height)
{
    // A view of no area would give the projection an aspect of 0 or infinity.
    if (width <= 0 || height <= 0)
        return;
    const bool first = m_viewportWidth == 0 && m_viewportHeight == 0;
    // Read before m_realsizeZ changes, since the percentage is computed from it. If the height
    // doubles, m_realsizeZ doubles and SetDistanceForPct doubles the distance, so 50 percent stays
    // 50 percent.
    const float before = first ? 0 : GetRealsizePct();
    m_viewportWidth = width;
    m_viewportHeight = height;
    m_scene->OnResize(width, height);
    // There is no earlier zoom to keep, so the starting pose is worked out instead. It needs the
    // viewport size stored above.
    if (first) {
        ResetDrawRealsize();
        return;
    }
    m_realsizeZ = GetZForRealsize();
    SetDistanceForPct(before);
    m_scene->UpdateModelMatrix();
    m_scene->UpdateCamera();
}

float CLifeView::GetZForRealsize() const
{
    // A height h fills the field of view at the distance h / 2 / tan(angle / 2). At 800 pixels of
    // 0.25 mm, h is 0.2 m, and a 90 degree angle gives 0.1.
    return 0.5f / std::tan(m_scene->FieldOfView() / 2) * float(m_viewportHeight) * m_mmPerPixel * 0.001f;
}

float CLifeView::GetZForZoomToFit() const
{
    if (m_designWidth == 0 || m_designHeight == 0 || !HasUsableViewport())
        return 1.0f;
    const float aspect = float(m_viewportWidth) / float(m_viewportHeight);
    float h = m_designHeight;
    // A design wider in proportion than the view is limited by its width, so the height that such
    // a width implies is used. A 2000 x 500 design in an 800 x 400 view has ratio 4 against 2, so
    // h becomes 2000 / 2 = 1000.
    if (m_designWidth / m_designHeight > aspect)
        h = m_designWidth / aspect;
    return 0.5f / std::tan(m_scene->FieldOfView() / 2) * h * 0.1f * 0.001f;
}

void CLifeView::ResetDrawRealsize()
{
    m_realsizeZ = GetZForRealsize();
    const float fit = GetZForZoomToFit() * m_zoomToFitMargin;
    // The farther distance wins: a design that fits is shown at true size, a larger one is moved
    // back until it fits with its margin. The starting zoom is thus not above 100 percent.
    m_scene->SetModelDistance(std::max(fit, m_realsizeZ));
    m_scene->ResetSpinXY();
    m_scene->AdjustOffsetX(-m_scene->OffsetX());
    m_scene->AdjustOffsetY(-m_scene->OffsetY());
    m_scene->UpdateCamera();
    UpdateQuadSize();
    m_scene->UpdateModelMatrix();
}

void CLifeView::UpdateQuadSize()
{
    const COpenGLTexture& albedo = m_scene->GetAlbedoTexture();
    const float w = float(albedo.Width()), h = float(albedo.Height());
    // Without a picture larger than its margins the quad keeps the design's own size.
    m_quadWidth = w > kPictureMargin ? m_designWidth / (w - kPictureMargin) * w * 2 : m_designWidth * 2;
    m_quadHeight = h > kPictureMargin ? m_designHeight / (h - kPictureMargin) * h * 2 : m_designHeight * 2;
}

float CLifeView::GetRealsizePct() const
{
    const float z = m_scene->ModelDistance();
    // Percentage and distance are inverse: twice the true-size distance gives 50. A distance that
    // is not positive counts as 100 and is not divided by.
    return z > 0 ? m_realsizeZ / z * 100 : 100;
}

// The inverse of GetRealsizePct. It changes the distance only; the callers refresh the model
// matrix themselves.
void CLifeView::SetDistanceForPct(float percent)
{
    // Only the wheel and pinch hold the zoom to their limits: a design that fits only
    // below them keeps its zoom through resizes and the state restorer.
    if (!std::isfinite(percent) || !(percent > 0))
        return;
    m_scene->SetModelDistance(m_realsizeZ / (percent * 0.01f));
}

void CLifeView::SetRealsizePct(float percent)
{
    if (!std::isfinite(percent) || !(percent > 0))
        return;
    SetDistanceForPct(percent);
    m_scene->UpdateModelMatrix();
}

void CLifeView::SetZ(float z)
{
    m_scene->SetModelDistance(z);
    m_scene->UpdateModelMatrix();
}

std::pair<float, float> CLifeView::GetSpinXY() const
{
    // The caller's limit stands for 140 degrees: with a limit of 100, a spin of 70 degrees reads
    // as 50.
    return {m_scene->SpinX() * m_spinLimitX / kSpinAtLimit, m_scene->SpinY() * m_spinLimitY / kSpinAtLimit};
}

void CLifeView::SetSpinXY(float x, float y)
{
    // Not limited to the mouse's ±70°: the pads reach 140° at their edge.
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    const float sx = x * kSpinAtLimit / m_spinLimitX, sy = y * kSpinAtLimit / m_spinLimitY;
    m_scene->ResetSpinXY();
    // The scene's adjusters clamp; an unlimited set goes through the spin directly.
    m_scene->SetSpin(sx, sy);
    m_scene->UpdateModelMatrix();
}

std::pair<float, float> CLifeView::GetOffsetXY() const
{
    return {-m_scene->OffsetX() * m_offsetLimitX, -m_scene->OffsetY() * m_offsetLimitY};
}

void CLifeView::SetOffsetXY(float x, float y)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    // The adjusters take a difference, so the present offset is subtracted from the wanted one.
    // With a limit of 200, x = 50 aims at -0.25, which GetOffsetXY turns back into 50.
    m_scene->AdjustOffsetX(x / -m_offsetLimitX - m_scene->OffsetX());
    m_scene->AdjustOffsetY(y / -m_offsetLimitY - m_scene->OffsetY());
    m_scene->UpdateCamera();
}

void CLifeView::OnMouseMove(int32_t dx, int32_t dy, bool pan)
{
    if (pan)
        return DoPan(dx, dy);
    m_scene->AdjustSpinX(float(dx) * kDegreesPerPixel);
    m_scene->AdjustSpinY(float(dy) * -kDegreesPerPixel);
    m_scene->UpdateModelMatrix();
}

void CLifeView::DoPan(int32_t dx, int32_t dy)
{
    const float z = GetRealsizePct() / 100;
    const float quad = std::max(m_quadWidth, m_quadHeight);
    // Both values are divisors below. Without a design the quad has no size, and there is nothing
    // to pan.
    if (!(z > 0) || !(quad > 0))
        return;
    // Both axes use the longer side, so equal drags give equal offsets. With 0.25 mm pixels and a
    // quad of 2000, k is 0.125, and 10 pixels at 100 percent shift x by -0.0125; at 200 percent
    // the shift is half that.
    const float k = m_mmPerPixel * 1000 / quad;
    m_scene->AdjustOffsetX(float(dx) * (-0.01f / z) * k);
    m_scene->AdjustOffsetY(float(dy) * (0.01f / z) * k);
    m_scene->UpdateCamera();
}

void CLifeView::DoZoom(float amount, bool wheel)
{
    if (!std::isfinite(amount))
        return;
    const float p = GetRealsizePct();
    float next;
    // The wheel uses only the sign of the amount. A pinch adds its amount as percentage points
    // instead, so 0.1 takes 100 to 110.
    if (wheel)
        next = amount < 0 ? std::max(p * kWheelStep, kLifeViewMinZoomPct) : std::min(p / kWheelStep, kLifeViewMaxZoomPct);
    else
        next = std::clamp(p + amount * 100, kLifeViewMinZoomPct, kLifeViewMaxZoomPct);
    SetDistanceForPct(next);
    m_scene->UpdateModelMatrix();
}

void CLifeView::OnDraw(std::optional<double> seconds)
{
    if (!HasUsableViewport())
        return;
    if (InTransition()) {
        const double now = NowSeconds();
        const auto step = [now](double start, bool on) {
            // Whole elapsed milliseconds times the rate, rising when switched on and falling when
            // switched off. The clamp makes the amount land exactly on 0 or 1, which is what ends
            // the transition.
            const double e = std::floor((now - start) * 1000) * kLifeViewTransitionPerMs;
            return on ? Clamp01(e) : Clamp01(1 - e);
        };
        if (m_darkOn ? m_darkAmount < 1 : m_darkAmount > 0)
            m_darkAmount = step(m_darkStart, m_darkOn);
        if (m_solarOn ? m_solarAmount < 1 : m_solarAmount > 0)
            m_solarAmount = step(m_solarStart, m_solarOn);
        // Full dark leaves a tenth of the light. The last step of a fade already sets the final
        // value, so no update is needed afterwards.
        m_scene->UpdateLighting(1 - 0.9f * m_darkAmount);
    }
    const float k = 1 - m_darkAmount;
    const float clear[4] = {m_clearColor[0] * k, m_clearColor[1] * k, m_clearColor[2] * k, m_clearColor[3] * k};
    m_scene->Render().Clear(clear);
    // With a given time the demo pose is computed before drawing, so the frame shows exactly that
    // moment. The fades above still follow the clock.
    if (seconds) {
        if (m_demoMode) {
            m_scene->ComputeDemoAt(*seconds);
            m_scene->UpdateModelMatrix();
            m_scene->UpdateCamera();
        }
        m_scene->Draw();
        return;
    }
    m_scene->Draw();
    // Live drawing sets the pose after the frame, so it appears in the next one.
    if (m_demoMode) {
        m_scene->ComputeDemoAt(NowSeconds() - m_demoStart);
        m_scene->UpdateModelMatrix();
        m_scene->UpdateCamera();
    }
}

bool CLifeView::InTransition() const
{
    return (m_darkOn ? m_darkAmount < 1 : m_darkAmount > 0) || (m_solarOn ? m_solarAmount < 1 : m_solarAmount > 0);
}

void CLifeView::ToggleEffect(int effect)
{
    if (effect == kLifeViewEffectDark) {
        m_darkOn = !m_darkOn;
        // The amount jumps to the end opposite the new state, which makes InTransition true at
        // once. Switching off a fade that has reached 0.4 therefore starts again from 1, not from
        // 0.4.
        m_darkAmount = m_darkOn ? 0.0f : 1.0f;
        m_darkStart = NowSeconds();
    } else if (effect == kLifeViewEffectSolar) {
        m_solarOn = !m_solarOn;
        m_solarAmount = m_solarOn ? 0.0f : 1.0f;
        m_solarStart = NowSeconds();
    }
}

bool CLifeView::IsEffect(int effect) const
{
    return effect == kLifeViewEffectDark ? m_darkOn : effect == kLifeViewEffectSolar ? m_solarOn : false;
}

void CLifeView::ToggleDemoMode(const std::optional<std::string>& path)
{
    if (m_demoMode) {
        m_demoMode = false;
        return;
    }
    // A demo that fails to load leaves the mode off. The start is taken after loading, so the
    // loading time does not count as demo time.
    m_demoMode = m_scene->LoadDemo(path, &m_demoMessage);
    m_demoStart = NowSeconds();
}

bool CLifeView::StoreDemoPoint(const std::string& path)
{
    CDemoRec rec(path);
    if (!rec.IsOpen())
        return false;
    const auto [sx, sy] = GetSpinXY();
    const auto [ox, oy] = GetOffsetXY();
    // The vertical spin is stored with its sign reversed, so whatever reads these lines back has
    // to allow for that.
    rec.AddKeyframe(sx, -sy, ox, oy, GetRealsizePct());
    return true;
}

std::function<void(CLifeView&)> CLifeView::MakeStateRestorer() const
{
    const auto spin = GetSpinXY();
    const auto offset = GetOffsetXY();
    const float pct = GetRealsizePct();
    // Captured by value, so the function can outlive this view. Viewport size, clear colour and
    // scene contents are not carried over. Run it after the target's first OnResize, which would
    // otherwise reset zoom, spin and offset.
    return [demo = m_demoMode, mm = m_mmPerPixel, qw = m_quadWidth, qh = m_quadHeight, dw = m_designWidth,
            dh = m_designHeight, cx = m_designCentreX, cy = m_designCentreY, rz = m_realsizeZ, margin = m_zoomToFitMargin,
            sl = std::pair{m_spinLimitX, m_spinLimitY}, ol = std::pair{m_offsetLimitX, m_offsetLimitY},
            dark = std::tuple{m_darkStart, m_darkAmount, m_darkOn}, solar = std::tuple{m_solarStart, m_solarAmount, m_solarOn},
            pct, spin, offset](CLifeView& to) {
        to.m_demoMode = demo;
        to.m_mmPerPixel = mm;
        to.m_quadWidth = qw;
        to.m_quadHeight = qh;
        to.m_designWidth = dw;
        to.m_designHeight = dh;
        to.m_designCentreX = cx;
        to.m_designCentreY = cy;
        to.m_realsizeZ = rz;
        to.m_zoomToFitMargin = margin;
        std::tie(to.m_spinLimitX, to.m_spinLimitY) = sl;
        std::tie(to.m_offsetLimitX, to.m_offsetLimitY) = ol;
        std::tie(to.m_darkStart, to.m_darkAmount, to.m_darkOn) = dark;
        std::tie(to.m_solarStart, to.m_solarAmount, to.m_solarOn) = solar;
        // OnDraw updates the light only during a fade, so a finished dark state has to be applied
        // here.
        to.m_scene->UpdateLighting(1 - 0.9f * to.m_darkAmount);
        // These calls come last because they divide by or multiply with the limits and m_realsizeZ
        // copied above; run earlier, they would use the target's old values.
        to.SetDistanceForPct(pct);
        to.m_scene->UpdateModelMatrix();
        to.SetSpinXY(spin.first, spin.second);
        to.SetOffsetXY(offset.first, offset.second);
    };
}

} // namespace QorSoftware
