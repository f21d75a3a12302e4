#include "Qh4/Drawing/DrawEmbDesign3D.h"

#include "Qh4/Drawing/AlternativeColourLookup.h"
#include "Qh4/Drawing/SpecularPower.h"
#include "Fundamentals/Simd.h"
#include "Qh4Values/ColourEffect.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace QorSoftware::Qh4::Drawing {

using CommonTypes::PointI;

namespace {

uint32_t ToDisplay(float linear)
{
    return gamma().toDisplay[int(linear)];
}

float Clamp255(float v)
{
    return std::min(255.0f, std::max(0.0f, v));
}

// The stitch's length: for coordinates below 2^26 the sum of squares is exact, so the
// square root is the correctly rounded length, as hypot's; hypot is several times dearer.
double StitchLength(PointI a, PointI b)
{
    constexpr double kExactBelow = 67108864.0;
    const double dx = std::fabs(double(a.x) - double(b.x)), dy = std::fabs(double(a.y) - double(b.y));
    if (dx < kExactBelow && dy < kExactBelow)
        return std::sqrt(dx * dx + dy * dy);
    return std::hypot(dx, dy);
}

// The stitch cut into n sections; the points are p1 + k (sx, sy), k = 1 .. n.
struct SectionWalk {
    SectionWalk(PointI p1, PointI p2, int32_t n, int32_t curvePoints)
        : sx(n > 0 ? float(p2.x - p1.x) / float(n) : 0.0f), sy(n > 0 ? float(p2.y - p1.y) / float(n) : 0.0f),
          tStep(n > 0 ? (float(curvePoints) - 0.01f) / float(n) : 0.0f), x(float(p1.x)), y(float(p1.y))
    {
    }
    void Step()
    {
        x += sx;
        y += sy;
        t += tStep;
    }
    float sx, sy, tStep;
    float x, y, t = 0;
};

// Saves the colour iterator's position for the length of one drawing mode.
class PositionKeeper {
public:
    explicit PositionKeeper(IDD3DColourIterator& it) : m_it(it), m_position(it.GetPosition()) {}
    ~PositionKeeper() { m_it.SetPosition(m_position); }

private:
    IDD3DColourIterator& m_it;
    uint32_t m_position;
};

} // namespace

CDrawEmbDesign3D::CDrawEmbDesign3D(float ambient) : m_ambient(std::min(ambient < 0 ? 0.5f : ambient, 1.0f)) {}

CDrawEmbDesign3D::~CDrawEmbDesign3D() = default;

void CDrawEmbDesign3D::SetThread(const CEmbThread& thread)
{
    m_wingNeedle = thread.colourEffect && thread.colourEffect->Type() == ColourEffectType::WingNeedle;
    m_thread = thread;
    if (m_sink)
        m_sinkThread = m_sink->Thread(thread, Settings());
    const unsigned weight = thread.threadWeight;
    if (weight <= 25)
        m_params.m_renderSize = 6.0f, m_params.m_renderOffset = 3.0f, m_params.m_sizeWhole = 6;
    else if (weight <= 35)
        m_params.m_renderSize = 5.0f, m_params.m_renderOffset = 2.5f, m_params.m_sizeWhole = 5;
    else if (weight <= 50)
        m_params.m_renderSize = 4.0f, m_params.m_renderOffset = 2.0f, m_params.m_sizeWhole = 4;
    else
        m_params.m_renderSize = 3.0f, m_params.m_renderOffset = 1.5f, m_params.m_sizeWhole = 3;
    m_colourIterator.reset();
    m_colourIterator = MakeColourIteratorFromThread(thread);
    m_params.m_material = FromQh4Material(thread.materialType);
    m_params.m_preset = CMaterialPreset::GetMaterialPreset(m_params.m_material);
    const CMaterialPreset& p = m_params.m_preset;
    // The curve follows from its profile alone: threads of one material share it, and a
    // design of thousands of colours builds it once.
    const bool puffy = m_renderMode == Shaded && thread.colourEffect && thread.colourEffect->Type() == ColourEffectType::PuffyFoam;
    CurveProfile profile{m_renderMode != Shaded ? 0 : puffy ? 1 : 2, {17, 17, 25}, 10.0f, 0};
    if (m_renderMode == Shaded) {
        profile.heights = {p.m_heightNearStart, p.m_heightNearEnd, p.m_heightMiddle};
        profile.scale = m_curveScale;
        profile.puffyHeight = puffy ? static_cast<const CE_PuffyFoam&>(*thread.colourEffect).height : 0;
    }
    if (m_curveProfile && *m_curveProfile == profile)
        return;
    if (profile.kind == 1)
        m_curve.BuildCurvePointsForPuffyFoam(profile.heights[0], profile.heights[1], profile.heights[2], profile.puffyHeight,
                                             profile.scale);
    else
        m_curve.BuildCurvePoints(profile.heights[0], profile.heights[1], profile.heights[2], profile.scale);
    m_curveHeights.clear();
    for (const auto& point : m_curve.m_points)
        m_curveHeights.push_back(float(point.y) / m_curveScale);
    m_curveProfile = profile;
}

int32_t CDrawEmbDesign3D::GetNumberOfThreadSections(const PointI& from, const PointI& to) const
{
    return ThreadSectionsOfLength(StitchLength(from, to));
}

int32_t CDrawEmbDesign3D::ThreadSectionsOfLength(double length) const
{
    const double step = m_params.m_sizeWhole >= 4 ? 3.0 : double(m_params.m_sizeWhole - 1);
    if (length == 0)
        return 0;
    const double n = std::ceil(length / step);
    return n >= 2147483647.0 ? 2147483647 : int32_t(n);
}

void CDrawEmbDesign3D::UpdateThreadUsed(PointI from, PointI to)
{
    if (m_colourIterator)
        m_colourIterator->Move(3u * uint32_t(GetNumberOfThreadSections(from, to)));
}

float CDrawEmbDesign3D::ThreadRenderSize() const
{
    return m_params.m_renderSize;
}

void CDrawEmbDesign3D::SetLightVector(float x, float y, float z)
{
    m_lightVector = {x, y, z};
}

int32_t CDrawEmbDesign3D::Sections(PointI p1, PointI p2) const
{
    return SectionsOfLength(StitchLength(p1, p2));
}

int32_t CDrawEmbDesign3D::SectionsOfLength(double length) const
{
    const double step = std::min(3.0, double(m_params.m_renderSize) - 1.0);
    const double n = std::ceil(length / step);
    if (!(n >= 1.0))
        return 1;
    return n >= 2147483647.0 ? 2147483647 : int32_t(n);
}

float CDrawEmbDesign3D::CurveHeight(float t) const
{
    if (m_curveHeights.empty())
        return 0.0f;
    const size_t last = m_curveHeights.size() - 1;
    const size_t index = t > 0 ? std::min(size_t(t), last) : 0;
    return m_curveHeights[index];
}

void CDrawEmbDesign3D::DrawHole(float x, float y)
{
    const float o = m_params.m_renderOffset;
    (*m_renderer)(x - o - 0.75f, y - o - 0.75f, m_params.m_renderSize + 1.5f, m_params.m_renderSize + 1.5f, 0, 0, 0);
}

void CDrawEmbDesign3D::DrawStitch3D(const PointI& from, const PointI& to, const SpecialDrawData* special)
{
    if (from == to || !m_colourIterator)
        return;
    PointI p1 = from, p2 = to;
    float heightParameter = 0;
    if (special) {
        const PointI d = special->offsets[size_t(std::clamp(special->passIndex, 0, 9))];
        p1 = {p1.x + d.x, p1.y + d.y};
        p2 = {p2.x + d.x, p2.y + d.y};
        heightParameter = float(special->heightParameter);
    }
    DrawSegment(p1, p2, heightParameter);
}

void CDrawEmbDesign3D::DrawSegment(PointI p1, PointI p2, float heightParameter)
{
    if (m_renderer && m_sink) {
        StitchStart start;
        start.from = p1;
        start.to = p2;
        StitchRows(p1, p2, start.top, start.height);
        StitchColumns(p1, p2, start.left, start.width);
        if (m_renderer->SpreadsSquares()) {
            SpreadRows(start.top, start.height);
            SpreadRows(start.left, start.width);
        }
        start.seed = m_rand.m_seed;
        start.colourPosition = m_colourIterator->GetPosition();
        start.normalPhase = m_normalPhase;
        start.heightParameter = heightParameter;
        start.thread = m_sinkThread;
        m_sink->Stitch(start);
        StepOver(p1, p2);
        return;
    }
    if (m_renderer && m_skipUnreached && StitchUnreached(p1, p2)) {
        StepOver(p1, p2);
        return;
    }
    // A stitch wholly inside the rows written has no section to skip.
    const bool skipping = m_skipUnreached;
    if (m_renderer && m_skipUnreached) {
        float top = 0, height = 0, left = 0, width = 0;
        StitchRows(p1, p2, top, height);
        StitchColumns(p1, p2, left, width);
        m_skipUnreached = !m_renderer->WithinRows(top, height) || !m_renderer->WithinColumns(left, width);
    }
    if (m_renderer) {
        switch (m_renderMode) {
        case Shaded:
            DrawShaded(p1, p2);
            break;
        case Albedo:
            DrawAlbedo(p1, p2, 0);
            break;
        case GlowMask:
            DrawAlbedo(p1, p2, 1);
            break;
        case GlowColour:
            DrawAlbedo(p1, p2, 2);
            break;
        case NormalMap:
            DrawNormalMap(p1, p2, heightParameter);
            break;
        case HeightMap:
            DrawHeightMap(p1, p2, heightParameter);
            break;
        case MaterialParams:
            DrawMaterialParams(p1, p2);
            break;
        default:
            break;
        }
    }
    m_skipUnreached = skipping;
    UpdateThreadUsed(p1, p2);
}

void CDrawEmbDesign3D::DrawFrom(const StitchStart& start)
{
    m_rand.m_seed = start.seed;
    if (m_colourIterator)
        m_colourIterator->SetPosition(start.colourPosition);
    m_normalPhase = start.normalPhase;
    if (start.from == start.to || !m_colourIterator)
        return;
    DrawSegment(start.from, start.to, start.heightParameter);
}

DrawerSettings CDrawEmbDesign3D::Settings() const
{
    return {m_renderMode, m_ambient, m_levelOfDetailPixels, m_lightVector, m_renderer && m_renderer->SpreadsSquares()};
}

void CDrawEmbDesign3D::ApplySettings(const DrawerSettings& settings)
{
    m_renderMode = settings.renderMode;
    m_ambient = settings.ambient;
    m_levelOfDetailPixels = settings.levelOfDetailPixels;
    m_lightVector = settings.lightVector;
}

void CDrawEmbDesign3D::StepOver(PointI p1, PointI p2)
{
    const double length = StitchLength(p1, p2);
    if (m_renderMode == Shaded) {
        int32_t n = 1;
        if (!m_renderer->CalculateNbOfSections(p1, p2, n))
            n = SectionsOfLength(length);
        if (n >= 0)
            m_rand.Skip(uint64_t(n) + 1);
    } else if (m_renderMode == NormalMap) {
        const int64_t phase = int64_t(m_normalPhase) + SectionsOfLength(length);
        m_normalPhase = phase > 1000000 ? 0 : int32_t(phase);
    }
    if (m_colourIterator)
        m_colourIterator->Move(3u * uint32_t(ThreadSectionsOfLength(length)));
}

void CDrawEmbDesign3D::StitchRows(PointI p1, PointI p2, float& top, float& height) const
{
    // Every square of the stitch (and a wing needle's hole) lies within these rows; a
    // unit more each side covers the rounding of the section walk.
    constexpr float kMargin = 1.75f;
    top = float(std::min(p1.y, p2.y)) - m_params.m_renderOffset - kMargin;
    const float bottom = float(std::max(p1.y, p2.y)) - m_params.m_renderOffset + m_params.m_renderSize + kMargin;
    height = bottom - top;
}

void CDrawEmbDesign3D::StitchColumns(PointI p1, PointI p2, float& left, float& width) const
{
    // As StitchRows across.
    constexpr float kMargin = 1.75f;
    left = float(std::min(p1.x, p2.x)) - m_params.m_renderOffset - kMargin;
    const float right = float(std::max(p1.x, p2.x)) - m_params.m_renderOffset + m_params.m_renderSize + kMargin;
    width = right - left;
}

bool CDrawEmbDesign3D::StitchUnreached(PointI p1, PointI p2) const
{
    float top = 0, height = 0, left = 0, width = 0;
    StitchRows(p1, p2, top, height);
    StitchColumns(p1, p2, left, width);
    return !m_renderer->ReachesRows(top, height) || !m_renderer->ReachesColumns(left, width);
}

inline float CDrawEmbDesign3D::SpecularPow(float s, int32_t power) { return SpecularPower(s, power); }

namespace {
int32_t SectionsWithinDetail(const DibPmaRenderer& r, PointI p1, PointI p2, int32_t n);
} // namespace

void CDrawEmbDesign3D::DrawShaded(PointI p1, PointI p2)
{
    int32_t n = 1;
    if (!m_renderer->CalculateNbOfSections(p1, p2, n))
        n = Sections(p1, p2);
    PositionKeeper keep(*m_colourIterator);
    if (n < 0)
        return;
    // The common case (one colour, the bitmap renderer) without a virtual call a section.
    IDD3DColourIterator& colours = *m_colourIterator;
    const bool simple = typeid(colours) == typeid(SimpleColourIterator);
    if (typeid(*m_renderer) == typeid(DibPmaRenderer)) {
        auto& paint = static_cast<DibPmaRenderer&>(*m_renderer);
        // A stitch whose sections are far below a pixel (a damaged file's stitch across
        // kilometres) is drawn with as many sections as its length in pixels allows, the
        // noise stepped on as for all of them: its time goes with the picture's size.
        const int32_t drawn = SectionsWithinDetail(paint, p1, p2, n);
        if (simple)
            DrawShadedSections(p1, p2, drawn, static_cast<SimpleColourIterator&>(colours), paint);
        else
            DrawShadedSections(p1, p2, drawn, colours, paint);
        if (drawn < n)
            m_rand.Skip(uint64_t(n) - uint64_t(drawn));
    } else {
        DrawShadedSections(p1, p2, n, colours, *m_renderer);
    }
}

namespace {

// Calls the renderer's own members where its type is known.
void Fill(DibPmaRenderer& r, float x, float y, float width, float height, unsigned red, unsigned green, unsigned blue)
{
    r.FillOpaque(x, y, width, height, red, green, blue);
}
void Fill(IDD3DRenderer& r, float x, float y, float width, float height, unsigned red, unsigned green, unsigned blue)
{
    r(x, y, width, height, red, green, blue);
}
// Squares of one size, opaque words (OpaqueWord), in turn.
void FillSquares(DibPmaRenderer& r, const float* xs, const float* ys, const uint32_t* words, int32_t count,
                 float size)
{
    r.FillOpaqueSquares(xs, ys, words, count, size);
}
void FillSquares(IDD3DRenderer& r, const float* xs, const float* ys, const uint32_t* words, int32_t count, float size)
{
    for (int32_t k = 0; k < count; ++k)
        r(xs[k], ys[k], size, size, words[k] & 0xFF, (words[k] >> 8) & 0xFF, (words[k] >> 16) & 0xFF);
}
bool Reaches(const DibPmaRenderer& r, float y, float height) { return r.Reaches(y, height); }
bool Reaches(const IDD3DRenderer& r, float y, float height) { return r.ReachesRows(y, height); }
// A square: its rows, then its columns.
bool ReachesSquare(const DibPmaRenderer& r, float x, float y, float size)
{
    return r.Reaches(y, size) && r.ReachesColumns(x, size);
}
bool ReachesSquare(const IDD3DRenderer& r, float x, float y, float size)
{
    return r.ReachesRows(y, size) && r.ReachesColumns(x, size);
}

// At most this many sections make one mark.
constexpr int32_t kMaxSectionsPerMark = 8;

// More sections than this to a pixel of a stitch's length are drawn as this many: far
// beyond what a design at any sensible scale asks (a section is at least a unit).
constexpr double kMaxSectionsPerPixel = 1024.0;

int32_t SectionsWithinDetail(const DibPmaRenderer& r, PointI p1, PointI p2, int32_t n)
{
    const double scale = std::max(std::fabs(double(r.ScaleX())), std::fabs(double(r.ScaleY())));
    const double pixels = std::hypot(double(p2.x) - p1.x, double(p2.y) - p1.y) * scale;
    const double limit = std::ceil(pixels * kMaxSectionsPerPixel) + kMaxSectionsPerPixel;
    return std::isfinite(limit) && double(n) > limit ? int32_t(limit) : n;
}

// How many consecutive sections make one mark: those whose centres lie within `pixels`
// of the first. Only the bitmap renderer has a known scale.
int32_t SectionsPerMark(const DibPmaRenderer& r, float pixels, float sx, float sy)
{
    const float step = std::max(std::fabs(sx), std::fabs(sy)) * std::max(std::fabs(r.ScaleX()), std::fabs(r.ScaleY()));
    if (!(pixels > 0) || !(step > 0) || step > pixels)
        return 1;
    return int32_t(std::min(float(kMaxSectionsPerMark), 1.0f + std::floor(pixels / step)));
}
int32_t SectionsPerMark(const IDD3DRenderer&, float, float, float) { return 1; }

// A mark's rows are widened by this many document units, and this share of their
// distance from the origin, before asking whether they are reached: far more than the
// rounding of the section walk over one mark.
constexpr float kMarkMargin = 1.0f;
constexpr float kMarkMarginPerUnit = 1.0e-5f;

// A mark drawn as one rectangle strays across the stitch by at most this many pixels.
constexpr float kMaxMarkSlantPixels = 0.25f;

// Whether the sections of a mark keep to a row or a column closely enough for one
// rectangle over their squares to cover no more than they do but a sliver.
bool MarkStaysStraight(const DibPmaRenderer& r, float sx, float sy, int32_t perMark)
{
    const float across = std::min(std::fabs(sx), std::fabs(sy)) * std::max(std::fabs(r.ScaleX()), std::fabs(r.ScaleY()));
    return across * float(perMark - 1) <= kMaxMarkSlantPixels;
}
bool MarkStaysStraight(const IDD3DRenderer&, float, float, int32_t) { return false; }

} // namespace

template <class Colours, class Paint>
void CDrawEmbDesign3D::DrawShadedSections(PointI p1, PointI p2, int32_t n, Colours& colours, Paint& paint)
{
    const int32_t curvePoints = int32_t(m_curve.m_points.size());
    SectionWalk walk(p1, p2, n, curvePoints);
    const auto& toDisplay = gamma().toDisplay;
    const float u = walk.sx + walk.sy, v = walk.sy - walk.sx, c = walk.sx * walk.sx + walk.sy * walk.sy;
    const CMaterialPreset& preset = m_params.m_preset;
    const float size = m_params.m_renderSize, offset = m_params.m_renderOffset;
    const float L0 = m_lightVector[0], L1 = m_lightVector[1], L2 = m_lightVector[2];
    // Inlined at every use: a call a section would cost the section loop a tenth.
    const auto shade = [&](float dh, unsigned& red, unsigned& green, unsigned& blue) __attribute__((always_inline)) {
        const float A = u * dh, B = v * dh;
        const float k = 1.0f / (std::sqrt(A * A + B * B + c * c) + 1e-10f);
        const float d = (-L0 * A + L1 * B + L2 * c) * k;
        float s = std::max(0.0f, m_ambient + d - d * m_ambient);
        s = s + preset.m_specularStrength * SpecularPow(s, preset.m_specularPower);
        float cr, cg, cb;
        colours.Get(cr, cg, cb);
        red = toDisplay[int(std::min(cr * s, 4095.0f))];
        green = toDisplay[int(std::min(cg * s, 4095.0f))];
        blue = toDisplay[int(std::min(cb * s, 4095.0f))];
    };
    // Level of detail: perMark consecutive sections along a row or a column make one
    // rectangle over their squares, in their mean colour; on a slant a rectangle would
    // cover more than the squares, so they are drawn as they are.
    const int32_t perMark = m_wingNeedle ? 1 : SectionsPerMark(paint, m_levelOfDetailPixels, walk.sx, walk.sy);
    if (perMark > 1 && MarkStaysStraight(paint, walk.sx, walk.sy, perMark)) {
        DrawMarks(walk, n, perMark, colours, paint, shade);
        return;
    }
    // The shading of a run of sections is worked out before its squares are drawn, so
    // the arithmetic of one section overlaps the next; squares keep their order. A hole
    // (a wing needle's) keeps its section's point.
    constexpr int32_t kBatch = 64;
    float xs[kBatch], ys[kBatch];
    uint32_t words[kBatch];
    bool holes[kBatch];
    int32_t queued = 0;
    bool anyHole = false;
    const auto drawQueued = [&] {
        if (!anyHole) {
            FillSquares(paint, xs, ys, words, queued, size);
        } else {
            for (int32_t k = 0; k < queued; ++k) {
                if (holes[k])
                    DrawHole(xs[k], ys[k]);
                else
                    FillSquares(paint, xs + k, ys + k, words + k, 1, size);
            }
        }
        queued = 0;
        anyHole = false;
    };
    WalkSections(walk, n, colours, [&](int32_t i, float dh) __attribute__((always_inline)) {
        if (m_wingNeedle && (i == 1 || i == n)) {
            xs[queued] = walk.x, ys[queued] = walk.y, words[queued] = 0, holes[queued++] = true;
            anyHole = true;
        } else if (!m_skipUnreached || ReachesSquare(paint, walk.x - offset, walk.y - offset, size)) {
            unsigned red, green, blue;
            shade(dh, red, green, blue);
            xs[queued] = walk.x - offset, ys[queued] = walk.y - offset;
            words[queued] = DibPmaRenderer::OpaqueWord(red, green, blue), holes[queued++] = false;
        }
        if (queued == kBatch)
            drawQueued();
    });
    drawQueued();
}

template <class Walk, class Colours, class Section>
void CDrawEmbDesign3D::WalkSections(Walk& walk, int32_t n, Colours& colours, const Section& section)
{
    const CMaterialPreset& preset = m_params.m_preset;
    float hPrev = 0;
    for (int32_t i = 0; i <= n; ++i) {
        const float r = float(m_rand());
        const float h = CurveHeight(walk.t) + r * preset.m_noise * 0.015625f;
        if (i >= 1) {
            section(i, h - hPrev);
            colours.Move(3);
        }
        walk.Step();
        hPrev = h;
    }
}

template <class Walk, class Colours, class Paint, class Shade>
void CDrawEmbDesign3D::DrawMarks(Walk& walk, int32_t n, int32_t perMark, Colours& colours, Paint& paint,
                                 const Shade& shade)
{
    const float size = m_params.m_renderSize, offset = m_params.m_renderOffset;
    struct Mark {
        float x, y, spanX, spanY;
        unsigned r, g, b;
    };
    constexpr int32_t kBatch = 64;
    Mark batch[kBatch];
    int32_t queued = 0;
    const auto drawQueued = [&] {
        for (int32_t k = 0; k < queued; ++k) {
            const Mark& q = batch[k];
            Fill(paint, q.x - offset, q.y - offset, size + q.spanX, size + q.spanY, q.r, q.g, q.b);
        }
        queued = 0;
    };
    int32_t inMark = 0;
    bool markReached = true;
    float markX = 0, markY = 0;
    unsigned sumR = 0, sumG = 0, sumB = 0;
    WalkSections(walk, n, colours, [&](int32_t i, float dh) __attribute__((always_inline)) {
        // A mark is shaded whole or not at all, so bands draw the same marks; one whose
        // rows (widened by a margin over the walk's rounding) are not the renderer's is
        // not shaded.
        if (inMark == 0) {
            markX = walk.x, markY = walk.y, sumR = sumG = sumB = 0;
            const float yEnd = walk.y + float(std::min(perMark, n - i + 1) - 1) * walk.sy;
            const float margin = kMarkMargin + std::fabs(walk.y) * kMarkMarginPerUnit;
            const float top = std::min(walk.y, yEnd) - offset - margin;
            markReached = !m_skipUnreached || Reaches(paint, top, std::fabs(yEnd - walk.y) + size + 2 * margin);
        }
        if (markReached) {
            unsigned red, green, blue;
            shade(dh, red, green, blue);
            sumR += red, sumG += green, sumB += blue;
        }
        if (++inMark == perMark || i == n) {
            const float x0 = std::min(markX, walk.x), y0 = std::min(markY, walk.y);
            const float spanX = std::fabs(walk.x - markX), spanY = std::fabs(walk.y - markY);
            const unsigned count = unsigned(inMark), half = count / 2;
            if (markReached && (!m_skipUnreached || Reaches(paint, y0 - offset, size + spanY)))
                batch[queued++] = {x0, y0, spanX, spanY, (sumR + half) / count, (sumG + half) / count,
                                   (sumB + half) / count};
            inMark = 0;
        }
        if (queued == kBatch)
            drawQueued();
    });
    drawQueued();
}

void CDrawEmbDesign3D::DrawAlbedo(PointI p1, PointI p2, int kind)
{
    const int32_t n = Sections(p1, p2);
    uint32_t colour = m_thread.colours.empty() ? 0u : m_thread.colours[0].rgb;
    bool fixed = false;
    if (kind != 0) {
        bool glows = false;
        const bool found = CAlternativeColourLookup::instance().LookupAlternativeColour(m_thread, colour, glows);
        if (kind == 1) {
            colour = glows ? 0xFFFFFFu : 0u;
            fixed = true;
        } else {
            fixed = found;
        }
    }
    PositionKeeper keep(*m_colourIterator);
    SectionWalk walk(p1, p2, n, int32_t(m_curve.m_points.size()));
    const float size = m_params.m_renderSize, offset = m_params.m_renderOffset;
    for (int32_t k = 1; k <= n; ++k) {
        walk.Step();
        if (m_wingNeedle && (k == 1 || k == n)) {
            DrawHole(walk.x, walk.y);
        } else if (!Unreached(walk.y)) {
            unsigned r, g, b;
            if (fixed) {
                r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
            } else {
                float cr, cg, cb;
                m_colourIterator->Get(cr, cg, cb);
                r = ToDisplay(cr), g = ToDisplay(cg), b = ToDisplay(cb);
            }
            (*m_renderer)(walk.x - offset, walk.y - offset, size, size, r, g, b);
        }
        m_colourIterator->Move(3);
    }
}

void CDrawEmbDesign3D::DrawNormalMap(PointI p1, PointI p2, float heightParameter)
{
    const int32_t n = Sections(p1, p2);
    // The colour's place is kept for the thread's own step after the stitch; the normals
    // do not read it.
    PositionKeeper keep(*m_colourIterator);
    if (typeid(*m_renderer) == typeid(DibPmaRenderer))
        DrawNormalMapSections(p1, p2, n, heightParameter, static_cast<DibPmaRenderer&>(*m_renderer));
    else
        DrawNormalMapSections(p1, p2, n, heightParameter, *m_renderer);
    const int64_t phase = int64_t(m_normalPhase) + n;
    m_normalPhase = phase > 1000000 ? 0 : int32_t(phase);
}

template <class Paint>
void CDrawEmbDesign3D::DrawNormalMapSections(PointI p1, PointI p2, int32_t n, float heightParameter, Paint& paint)
{
    static const float kRipple[8] = {4, 4, 1, 1, 1, 0.5f, 1, 4};
    const unsigned material = unsigned(m_params.m_material);
    const float f = material < 8 ? kRipple[material] : 2.0f;
    const int32_t c = m_normalPhase;
    const float ph = float(c % 10) * 0.1f - 0.5f;
    const float hs = heightParameter / 6.0f * 9.2f + 0.8f;
    SectionWalk walk(p1, p2, n, int32_t(m_curve.m_points.size()));
    const float size = m_params.m_renderSize, offset = m_params.m_renderOffset;
    // A run of sections is walked first (the sines), then its normals are worked out in a
    // loop of arithmetic alone, so that the square roots and divisions of one section
    // overlap the next; then the squares are drawn in order.
    constexpr int32_t kBatch = 64;
    float xs[kBatch], ys[kBatch], es[kBatch], ws[kBatch], qs[kBatch];
    int32_t red[kBatch], green[kBatch], blue[kBatch];
    int32_t queued = 0;
    const auto drawQueued = [&] {
        NormalMapColours(es, ws, qs, queued, ph, red, green, blue);
        for (int32_t k = 0; k < queued; ++k)
            Fill(paint, xs[k] - offset, ys[k] - offset, size, size, unsigned(red[k]), unsigned(green[k]),
                 unsigned(blue[k]));
        queued = 0;
    };
    // The height at point j of the walk (scaled from the first section on), worked out
    // only for points next to a section drawn: a band skips the sines of the rest.
    const auto heightAt = [&](int32_t j, float t) {
        const float h = CurveHeight(t) + 0.25f * std::sin(float(j + c) * f);
        return j >= 1 ? h * hs : h;
    };
    float hPrev = 0, tPrev = 0;
    int32_t known = -1;
    for (int32_t i = 0; i <= n; ++i) {
        if (i >= 1 && (!m_skipUnreached || Reaches(paint, walk.y - offset, size))) {
            if (known != i - 1)
                hPrev = heightAt(i - 1, tPrev);
            const float h = CurveHeight(walk.t) + 0.25f * std::sin(float(i + c) * f);
            const float a1 = std::sin((walk.x * 0.1f + float(c)) * f);
            const float a2 = std::sin((walk.y * 0.1f + float(c)) * f);
            xs[queued] = walk.x, ys[queued] = walk.y;
            es[queued] = (h * hs - hPrev) * 0.23529412f;
            ws[queued] = walk.sx - 2 * a1, qs[queued] = walk.sy - 2 * a2;
            if (++queued == kBatch)
                drawQueued();
            hPrev = h * hs;
            known = i;
        }
        tPrev = walk.t;
        walk.Step();
    }
    drawQueued();
}

namespace {

void NormalMapColoursPlain(const float* es, const float* ws, const float* qs, int32_t count, float ph, int32_t* red,
                           int32_t* green, int32_t* blue)
{
    for (int32_t k = 0; k < count; ++k) {
        const float e = es[k], w = ws[k], q = qs[k];
        const float N0 = -e * (q + w), N1 = e * (w - q), N2 = q * q + w * w;
        const float k2 = 1.0f / (std::sqrt(N0 * N0 + N1 * N1 + N2 * N2) + 1e-10f);
        const float k1 = 1.0f / std::sqrt(q * q + w * w + 1e-10f);
        const float X = k2 * N0 - ph / 2 * k1 * q;
        const float Y = k2 * N1 + ph / 2 * k1 * w;
        const float Z = k2 * N2;
        const float k3 = 1.0f / (std::sqrt(X * X + Y * Y + Z * Z) + 1e-10f);
        red[k] = int32_t(Clamp255(X * k3 * 127 + 127));
        green[k] = int32_t(Clamp255(Y * k3 * 127 + 127));
        blue[k] = int32_t(Clamp255(Z * k3 * 127 + 127));
    }
}

#if QOR_SSE2
// The plain form four sections at once: the same operations in the same order, each
// rounded as the scalar one (square roots and divisions are exact in both), and the
// clamp's comparisons picking the same side, so the bytes are the same.
void NormalMapColoursSse2(const float* es, const float* ws, const float* qs, int32_t count, float ph, int32_t* red,
                          int32_t* green, int32_t* blue)
{
    const __m128 one = _mm_set1_ps(1.0f), tiny = _mm_set1_ps(1e-10f), halfPh = _mm_set1_ps(ph / 2);
    const __m128 scale = _mm_set1_ps(127.0f), zero = _mm_setzero_ps(), top = _mm_set1_ps(255.0f);
    const __m128 sign = _mm_set1_ps(-0.0f);
    // min(255, max(0, v)) as std::min and std::max pick: max(0, v) is v only when 0 < v.
    const auto channel = [&](__m128 v, __m128 k3) {
        const __m128 c = _mm_add_ps(_mm_mul_ps(_mm_mul_ps(v, k3), scale), scale);
        return _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(c, zero), top));
    };
    int32_t k = 0;
    for (; k + 4 <= count; k += 4) {
        const __m128 e = _mm_loadu_ps(es + k), w = _mm_loadu_ps(ws + k), q = _mm_loadu_ps(qs + k);
        const __m128 N0 = _mm_mul_ps(_mm_xor_ps(e, sign), _mm_add_ps(q, w));
        const __m128 N1 = _mm_mul_ps(e, _mm_sub_ps(w, q));
        const __m128 N2 = _mm_add_ps(_mm_mul_ps(q, q), _mm_mul_ps(w, w));
        const __m128 k2 = _mm_div_ps(
            one, _mm_add_ps(_mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(N0, N0), _mm_mul_ps(N1, N1)),
                                                   _mm_mul_ps(N2, N2))),
                            tiny));
        const __m128 k1 = _mm_div_ps(one, _mm_sqrt_ps(_mm_add_ps(N2, tiny)));
        const __m128 X = _mm_sub_ps(_mm_mul_ps(k2, N0), _mm_mul_ps(_mm_mul_ps(halfPh, k1), q));
        const __m128 Y = _mm_add_ps(_mm_mul_ps(k2, N1), _mm_mul_ps(_mm_mul_ps(halfPh, k1), w));
        const __m128 Z = _mm_mul_ps(k2, N2);
        const __m128 k3 = _mm_div_ps(
            one, _mm_add_ps(_mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(X, X), _mm_mul_ps(Y, Y)), _mm_mul_ps(Z, Z))),
                            tiny));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(red + k), channel(X, k3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(green + k), channel(Y, k3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(blue + k), channel(Z, k3));
    }
    // The last few in a padded group: the lanes do not mix, so the bytes are the plain form's.
    const int32_t rest = count - k;
    if (rest == 0)
        return;
    constexpr int32_t kLanes = 4;
    float e[kLanes], w[kLanes], q[kLanes];
    int32_t r[kLanes], g[kLanes], b[kLanes];
    for (int32_t j = 0; j < kLanes; ++j) {
        const bool used = j < rest;
        e[j] = used ? es[k + j] : 0.0f, w[j] = used ? ws[k + j] : 0.0f, q[j] = used ? qs[k + j] : 0.0f;
    }
    NormalMapColoursSse2(e, w, q, kLanes, ph, r, g, b);
    for (int32_t j = 0; j < rest; ++j) {
        red[k + j] = r[j];
        green[k + j] = g[j];
        blue[k + j] = b[j];
    }
}
#endif

} // namespace

void NormalMapColours(const float* es, const float* ws, const float* qs, int32_t count, float ph, int32_t* red,
                      int32_t* green, int32_t* blue)
{
#if QOR_SSE2
    if (Simd::VectorKernels()) {
        NormalMapColoursSse2(es, ws, qs, count, ph, red, green, blue);
        return;
    }
#endif
    NormalMapColoursPlain(es, ws, qs, count, ph, red, green, blue);
}

void CDrawEmbDesign3D::DrawHeightMap(PointI p1, PointI p2, float heightParameter)
{
    const int32_t n = Sections(p1, p2);
    const float hs = heightParameter / 6.0f * 9.2f + 0.8f;
    float ex = float(p2.x - p1.x), ey = float(p2.y - p1.y);
    if (p2.y - p1.y < 0)
        ex = -ex, ey = -ey;
    const float k = 1.0f / (std::sqrt(ex * ex + ey * ey) + 1e-10f);
    float red = Clamp255(ex * k * 127 + 127), green = Clamp255(ey * k * 127 + 127);
    if (k > 10000)
        red = green = 127;
    PositionKeeper keep(*m_colourIterator);
    SectionWalk walk(p1, p2, n, int32_t(m_curve.m_points.size()));
    const float size = m_params.m_renderSize, offset = m_params.m_renderOffset;
    for (int32_t s = 1; s <= n; ++s) {
        walk.Step();
        const float blue = Clamp255(CurveHeight(walk.t) * hs);
        if (!Unreached(walk.y))
            (*m_renderer)(walk.x - offset, walk.y - offset, size, size, unsigned(red), unsigned(green), unsigned(blue));
        m_colourIterator->Move(3);
    }
}

void CDrawEmbDesign3D::DrawMaterialParams(PointI p1, PointI p2)
{
    static const float kParams[11][2] = {{127.5f, 76.5f}, {127.5f, 76.5f}, {102, 102},      {229.5f, 178.5f},
                                         {255, 204},      {229.5f, 229.5f}, {229.5f, 153},  {153, 76.5f},
                                         {153, 102},      {153, 102},       {76.5f, 51}};
    const unsigned material = unsigned(m_params.m_material);
    const float red = material <= 10 ? kParams[material][0] : 0.0f;
    const float green = material <= 10 ? kParams[material][1] : 0.0f;
    const int32_t n = Sections(p1, p2);
    PositionKeeper keep(*m_colourIterator);
    SectionWalk walk(p1, p2, n, int32_t(m_curve.m_points.size()));
    const float size = m_params.m_renderSize, offset = m_params.m_renderOffset;
    for (int32_t s = 1; s <= n; ++s) {
        walk.Step();
        if (!Unreached(walk.y))
            (*m_renderer)(walk.x - offset, walk.y - offset, size, size, unsigned(Clamp255(red)),
                          unsigned(Clamp255(green)), 0);
        m_colourIterator->Move(3);
    }
}

} // namespace QorSoftware::Qh4::Drawing
