#pragma once
// Draws one stitch at a time as a realistic piece of thread: short sections with a
// height from the thread profile and a little noise, lit per material, in the thread's
// colour at that point of its length; or writes the texture channels of the 3D view.
#include "Fundamentals/CommonTypes.h"
#include "Qh4/Drawing/ColourIterator.h"
#include "Qh4/Drawing/DD3DRenderer.h"
#include "Qh4/Drawing/MaterialPreset.h"
#include "Qh4/Drawing/ThreadCurveModel.h"
#include "Qh4Values/EmbThread.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace QorSoftware::Qh4::Drawing {

enum DD3DRenderMode : int32_t {
    Shaded = 0,
    Albedo = 1,
    NormalMap = 2,
    HeightMap = 3,
    MaterialParams = 4,
    GlowMask = 5,
    GlowColour = 6,
};

struct SpecialDrawData {
    std::array<CEmbThread, 10> threads;
    std::array<CommonTypes::PointI, 10> offsets{};
    double heightParameter = 0;
    int32_t passCount = 0;
    int32_t passIndex = 0;
    bool shufflePasses = false;
    bool felting = false;
};

struct ThreadRenderParams {
    CMaterialPreset m_preset = CMaterialPreset::GetMaterialPreset(MaterialType::Rayon);
    float m_renderSize = 0;
    float m_renderOffset = 0;
    int32_t m_sizeWhole = 0;
    MaterialType m_material = MaterialType::Rayon;
};

// Where one stitch's drawing starts: its ends, the rows its squares can reach (from
// `top`, `height` document units) and the drawer's state before it.
struct StitchStart {
    CommonTypes::PointI from, to;
    float top = 0, height = 0;
    float left = 0, width = 0;
    uint32_t seed = 0;
    uint32_t colourPosition = 0;
    int32_t normalPhase = 0;
    float heightParameter = 0;
    // The thread set before it: the number the sink gave that SetThread call.
    uint32_t thread = 0;
};

// What a drawer of noted stitches takes over from the drawer that noted them.
struct DrawerSettings {
    int32_t renderMode = 0;
    float ambient = 0.5f;
    float levelOfDetailPixels = 0;
    std::array<float, 3> lightVector{};
    // Its renderer spreads every square (a felting needle's pass).
    bool spreads = false;
};

// Takes what a drawing with a sink notes instead of drawing: the threads in turn (of
// every drawer that shares the sink, with that drawer's settings) and every stitch it
// would draw, each then stepped over as if unreached, so the state the next one starts
// from is that of the real drawing.
class IStitchSink {
public:
    virtual ~IStitchSink() = default;
    // The number stitches drawn in this thread are noted with.
    virtual uint32_t Thread(const CEmbThread& thread, const DrawerSettings& settings) = 0;
    virtual void Stitch(const StitchStart& start) = 0;
};

// The normal map's colours of `count` sections from their height steps e and their steps
// bent by the ripple (w, q), for a stitch whose phase tilts the normals by ph: red, green
// and blue 0 ... 255. The vector form gives the same bytes as the plain one.
void NormalMapColours(const float* e, const float* w, const float* q, int32_t count, float ph, int32_t* red,
                      int32_t* green, int32_t* blue);

class CDrawEmbDesign3D {
public:
    struct Rand64 {
        uint32_t m_seed = 0;
        uint32_t operator()()
        {
            m_seed = m_seed * 214013u + 2531011u;
            return (m_seed >> 16) & 63;
        }
        // As `count` draws: the step's multiplier and increment squared per bit.
        void Skip(uint64_t count)
        {
            uint32_t multiplier = 214013u, increment = 2531011u;
            for (; count != 0; count >>= 1) {
                if (count & 1)
                    m_seed = m_seed * multiplier + increment;
                increment = increment * (multiplier + 1u);
                multiplier = multiplier * multiplier;
            }
        }
    };

    // A negative ambient level takes the default 0.5; at most 1.
    explicit CDrawEmbDesign3D(float ambient);
    virtual ~CDrawEmbDesign3D();
    CDrawEmbDesign3D(const CDrawEmbDesign3D&) = delete;
    CDrawEmbDesign3D& operator=(const CDrawEmbDesign3D&) = delete;

    void SetThread(const CEmbThread& thread);
    void DrawStitch3D(const CommonTypes::PointI& from, const CommonTypes::PointI& to,
                      const SpecialDrawData* special = nullptr);
    // A noted stitch drawn from its own state; its thread and settings are the caller's
    // to set.
    void DrawFrom(const StitchStart& start);
    DrawerSettings Settings() const;
    // All but the renderer, which is the caller's.
    void ApplySettings(const DrawerSettings& settings);
    void UpdateThreadUsed(CommonTypes::PointI from, CommonTypes::PointI to);
    int32_t GetNumberOfThreadSections(const CommonTypes::PointI& from, const CommonTypes::PointI& to) const;
    float ThreadRenderSize() const;
    void SetLightVector(float x, float y, float z);

    int32_t m_renderMode = Shaded;
    // Sections whose square the renderer would not write are stepped over without
    // shading (a band of a picture drawn in parallel); the pixels stay the same.
    bool m_skipUnreached = false;
    // With a sink nothing is drawn: the stitches are noted (the renderer still sizes them).
    IStitchSink* m_sink = nullptr;
    // Level of detail of the shaded picture on the bitmap renderer, for pictures shown
    // reduced by this many pixels a side: consecutive sections of a stitch whose centres
    // lie within it and keep to a row or a column are drawn as one rectangle over their
    // squares, in their mean colour. That happens only below the scale where a section
    // step (3 units at most) is that many pixels. 0 draws every section.
    float m_levelOfDetailPixels = 0;
    float m_ambient = 0.5f;
    IDD3DRenderer* m_renderer = nullptr;
    std::vector<SpecialDrawData> m_specialDrawData;
    Rand64 m_rand;

    const CCurveModel& Curve() const { return m_curve; }
    const ThreadRenderParams& Params() const { return m_params; }
    IDD3DColourIterator* ColourIterator() const { return m_colourIterator.get(); }

private:
    // The stitch's ends after a pass's offset.
    void DrawSegment(CommonTypes::PointI p1, CommonTypes::PointI p2, float heightParameter);
    int32_t Sections(CommonTypes::PointI p1, CommonTypes::PointI p2) const;
    int32_t SectionsOfLength(double length) const;
    int32_t ThreadSectionsOfLength(double length) const;
    float CurveHeight(float t) const;
    void DrawHole(float x, float y);
    void DrawShaded(CommonTypes::PointI p1, CommonTypes::PointI p2);
    // The shading loop for a colour source and a renderer known at compile time.
    template <class Colours, class Paint>
    void DrawShadedSections(CommonTypes::PointI p1, CommonTypes::PointI p2, int32_t n, Colours& colours,
                            Paint& paint);
    // The same at the level of detail: perMark sections a mark along a row or a column.
    template <class Walk, class Colours, class Paint, class Shade>
    void DrawMarks(Walk& walk, int32_t n, int32_t perMark, Colours& colours, Paint& paint, const Shade& shade);
    // Steps along the n sections, drawing each one's noise and moving the colours on;
    // section(k, height step) for k = 1 .. n, the walk at point k.
    template <class Walk, class Colours, class Section>
    void WalkSections(Walk& walk, int32_t n, Colours& colours, const Section& section);
    void DrawAlbedo(CommonTypes::PointI p1, CommonTypes::PointI p2, int kind);
    void DrawNormalMap(CommonTypes::PointI p1, CommonTypes::PointI p2, float heightParameter);
    template <class Paint>
    void DrawNormalMapSections(CommonTypes::PointI p1, CommonTypes::PointI p2, int32_t n, float heightParameter,
                               Paint& paint);
    void DrawHeightMap(CommonTypes::PointI p1, CommonTypes::PointI p2, float heightParameter);
    void DrawMaterialParams(CommonTypes::PointI p1, CommonTypes::PointI p2);
    float SpecularPow(float s, int32_t power);
    bool StitchUnreached(CommonTypes::PointI p1, CommonTypes::PointI p2) const;
    void StitchRows(CommonTypes::PointI p1, CommonTypes::PointI p2, float& top, float& height) const;
    void StitchColumns(CommonTypes::PointI p1, CommonTypes::PointI p2, float& left, float& width) const;
    // Only what later stitches depend on: the noise draws, the normal phase and the
    // place along the thread.
    void StepOver(CommonTypes::PointI p1, CommonTypes::PointI p2);
    bool Unreached(float y) const
    {
        return m_skipUnreached && !m_renderer->ReachesRows(y - m_params.m_renderOffset, m_params.m_renderSize);
    }

    std::unique_ptr<IDD3DColourIterator> m_colourIterator;
    std::array<float, 3> m_lightVector{0.2236068f, 0.2236068f, 0.9486833f};
    float m_curveScale = 10.0f;
    // The curve's heights over the scale, worked out once a thread.
    std::vector<float> m_curveHeights;
    CEmbThread m_thread;
    // The sink's number of the current thread.
    uint32_t m_sinkThread = 0;
    bool m_wingNeedle = false;
    CCurveModel m_curve;
    // What the curve was built from: its kind (flat, puffy foam, shaded), heights, scale
    // and foam height.
    struct CurveProfile {
        int kind;
        std::array<int32_t, 3> heights;
        float scale;
        int32_t puffyHeight;
        friend bool operator==(const CurveProfile&, const CurveProfile&) = default;
    };
    std::optional<CurveProfile> m_curveProfile;
    ThreadRenderParams m_params;
    int32_t m_normalPhase = 0;
};

} // namespace QorSoftware::Qh4::Drawing
