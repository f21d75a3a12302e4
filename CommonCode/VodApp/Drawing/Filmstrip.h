#pragma once
// The object strip's pictures: objects or groups fitted into a small rectangle of the
// current platform context with their outlines, their stitches in a darkened thread
// colour and, for single objects, a green start and a red end dot; and the fixed
// colours of the digitizer's drawing code.
#include "VodApp/CanObj/Bounds.h"

#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/GeometryTypes.h"
#include "Qh4Values/EmbThread.h"

#include <optional>
#include <vector>

namespace QorSoftware::VodApp {

struct VodListObj;

// The float has no effect (the object strip passes 0.25).
void DrawToFilmstrip(const std::vector<const VodListObj*>& entries, QorPlatform::Graphics::RectF rect,
                     std::optional<Qh4::CEmbThread> thread, float unused, bool withEnds);
// Nothing for an entry without object.
void DrawToFilmstrip(const VodListObj& entry, QorPlatform::Graphics::RectF rect,
                     const std::optional<Qh4::CEmbThread>& thread, float unused, bool withEnds);

// Points left free round the picture, and the start and end dots' diameter in points.
inline constexpr float kFilmstripInset = 3;
inline constexpr float kFilmstripDotDiameter = 6;
inline constexpr int kFilmstripDotPasses = 5;

// The design bounds a picture shows and its scale u (points per design unit); empty
// when no entry has points or stitches.
struct FilmstripFit {
    Bounds bounds;
    float u = 0;
    bool empty = true;
};
FilmstripFit FitForFilmstrip(const std::vector<const VodListObj*>& entries, QorPlatform::Graphics::RectF rect,
                             bool withEnds);
// Three points at the scale u, rounded up, in design units.
int32_t FilmstripDotMargin(float u);

// Made once under a lock, alive until the program ends.
class DrawColours {
public:
    static const QorPlatform::Graphics::Color& StartGreen();
    static const QorPlatform::Graphics::Color& StartRed();
    static const QorPlatform::Graphics::Color& LastHandleInCurveFill();
    static const QorPlatform::Graphics::Color& ResizeBlue();
};

} // namespace QorSoftware::VodApp
