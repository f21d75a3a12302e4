#pragma once
// The flat stitch rasteriser behind DrawStitches2dDirect: one colour block ("part") drawn
// into a 16-bit indexed bitmap with a palette of its own, so parts run on many threads
// without sharing anything writable, then merged. Only DrawStitches2dDirect.cpp and its
// tests include this.
#include "VodApp/Drawing/DrawStitches2dDirect.h"

#include "Qh4Values/EmbStitch.h"
#include "Qh4Values/EmbThread.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace ShapeListObjects {
class MyObjectWrapper;
}

namespace QorSoftware::VodApp::FlatRaster {

using CommonTypes::PointF;
using CommonTypes::PointI;
using CommonTypes::RectF;

using ABGR = uint32_t; // 0xAABBGGRR

// A stitch type byte only DrawStitches2dDirect puts into records: a simulated trim.
inline constexpr uint8_t kSimulatedTrimType = 0xF1; // -15

// The target rows a part may have drawn on, [lo, hi) in device rows.
struct RowSpan {
    int64_t lo = INT64_MAX, hi = INT64_MIN;
    void Add(int64_t from, int64_t to)
    {
        lo = std::min(lo, from);
        hi = std::max(hi, to);
    }
};

struct Bitmap2 {
    std::vector<uint16_t>& indices;
    std::vector<ABGR>& palette;
    RowSpan* rows = nullptr; // when given, widened by every drawn record
};

struct DeviceTargetState {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int32_t width = 0, height = 0;
    DesignToDevice transform;
    // Rounded half away from zero, clamped to +-kFlatDeviceCoordinateLimit (NaN to the low end).
    PointI toDevice(float x, float y) const;
};
// A mirrored, non-finite or oversized (kMaxFlatTargetPixels) target is empty: width and
// height 0.
DeviceTargetState MakeDeviceTargetState(const DesignToDevice& transform, const RectF& rect);

inline constexpr ABGR kPlaceholderColour = 0xFF040302;
inline constexpr ABGR kTrimMarkerColour = 0xFF20A010;
inline constexpr ABGR kSimulatedTrimMarkerColour = 0xFFBEFF00;
inline constexpr ABGR kStopMarkerColour = 0xFF2020A0;
inline constexpr ABGR kMarkerRingColour = 0xFF808080;
// A palette of this many entries takes no new colour; new ones map to index 1.
inline constexpr size_t kMaxPaletteEntries = 255;

class DrawPartState {
public:
    DrawPartState(Bitmap2 bitmap, const DeviceTargetState& target);
    std::function<uint16_t(ABGR)> MakeColourIx();
    uint16_t trimIx = 0, simulatedTrimIx = 0, stopIx = 0, ringIx = 0;

private:
    Bitmap2 m_bitmap;
};

struct ThreadsAndStitches {
    const Qh4::CEmbThread* thread = nullptr;
    const Qh4::CEmbStitch* startStitch = nullptr;
    const Qh4::CEmbStitch* begin = nullptr;
    const Qh4::CEmbStitch* end = nullptr;
    const ShapeListObjects::MyObjectWrapper* entry = nullptr;
};

using DrawFn = std::function<void(const ThreadsAndStitches&)>;
DrawFn MakeDrawFn(float scale, Bitmap2 bitmap, const DeviceTargetState& target, uint16_t trimIx,
                  uint16_t simulatedTrimIx, uint16_t stopIx, uint16_t ringIx, std::function<uint16_t(ABGR)> colourIx,
                  std::function<bool(const ThreadsAndStitches&)> filter, std::vector<DrawStitches2dFlags> flags);

void CommandDrawer(float x, float y, uint16_t fillIx, uint16_t ringIx, const DeviceTargetState& target,
                   std::vector<uint16_t>& indices);

enum class LinePattern { Solid, Dashed };
// The line from p to n, both device pixels, as the whole walk from end to end sets it
// (the oracle), and walked only across the target (what drawing uses).
void DrawLineFullWalk(PointI p, PointI n, LinePattern pattern, uint16_t ix, const DeviceTargetState& target,
                      std::vector<uint16_t>& indices);
void DrawLine(PointI p, PointI n, LinePattern pattern, uint16_t ix, const DeviceTargetState& target,
              std::vector<uint16_t>& indices);

std::vector<uint32_t> Reduce(int32_t width, int32_t height, const std::vector<std::vector<uint16_t>>& indexBuffers,
                             const std::vector<std::vector<ABGR>>& palettes);
// Merges parts over what out holds (parts in order, later on top).
void ReduceInto(std::vector<uint32_t>& out, const std::vector<std::vector<uint16_t>>& indexBuffers,
                const std::vector<std::vector<ABGR>>& palettes);

// How the parts are run: at most waveSize parts alive at once (0: the global queue's
// width); peakBufferBytes, when given, gets the most part-buffer bytes alive at once.
// plainMerge: fresh buffers for every wave merged whole with ReduceInto (the oracle of
// the row-span merge).
struct PartWaves {
    size_t waveSize = 0;
    size_t* peakBufferBytes = nullptr;
    bool plainMerge = false;
};
bool DrawStitches2dDirectInWaves(const CVodList& list, EdosToDisplay which, float scale,
                                 QorSoftware::optional<ShapeListObjects::MinGapForTieTrims> minGap, const RectF& rect,
                                 const FlatStitchOutput& output, StitchForEacher forEach, DesignToDevice transform,
                                 const std::vector<DrawStitches2dFlags>& flags, PartWaves waves);
bool DrawStitches2dDirectInWaves(const Qh4::IEmbSubDesign& design, float scale, const RectF& rect,
                                 const FlatStitchOutput& output, StitchForEacher forEach, DesignToDevice transform,
                                 const std::vector<DrawStitches2dFlags>& flags, PartWaves waves);

} // namespace QorSoftware::VodApp::FlatRaster
