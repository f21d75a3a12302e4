#pragma once
// The density setting of fill and satin objects: one base density and markers along
// a gradient, each with a density relative to the base and, in the colour mode, a
// thread; with its object-file and embroidery-design binary forms.
#include "Fundamentals/Optional.h"
#include "Qh4Values/EmbThread.h"
#include "Qh4/IO/BaseArchiver.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace ShapeListObjects::Properties {

struct FillDensityMarker {
    float position = 0; // 0 at the gradient's start, 1 at its end
    float halfway = 0;
    float density = 1; // relative to the base density
    QorSoftware::Qh4::CEmbThread thread;
};

struct CompareByPosition {
    bool operator()(const FillDensityMarker& a, const FillDensityMarker& b) const { return a.position < b.position; }
};

class FillDensityData2 {
public:
    enum Mode : int32_t { SingleDensity = 0, MultiDensity = 1, MultiColour = 2 };
    static constexpr float kMinDensity = 2;
    static constexpr float kMaxDensity = 40;

    std::vector<FillDensityMarker> markers;
    int32_t mode = SingleDensity;
    int32_t baseDensity = 2;

    // Base 2, mode 0, markers at 0 and 1 with absolute densities 2 and 8.
    FillDensityData2();

    static FillDensityData2 FromSingleDensity(int32_t density);
    static void Initialize(FillDensityMarker& marker, float position, float density, float halfway,
                           const QorSoftware::Qh4::CEmbThread& thread);
    void SetSingleDensity(int32_t density);
    void SetSingleDensity(std::pair<int32_t, int32_t> densities);
    // The density the markers are relative to; what one-density users (satin columns) sew at.
    int32_t GetOverallDensity() const { return baseDensity; }
    // Base = the smallest value, markers evenly spaced from 0 to 1. No values leave
    // everything as it was; a smallest value of 0 gives relative densities of 1.
    void SetMultiDensity(const int32_t* densities, int32_t count);
    // Absolute densities into 2 to 40; a base density of 0 leaves the markers alone.
    void FixDensityOutOfRange();
    void SortByPosition();

    // The marker threads an owner exposes as its own: only in the colour mode.
    uint32_t InternalThreadCount() const;
    QorSoftware::optional<QorSoftware::Qh4::CEmbThread> InternalThreadAt(uint32_t index) const;
    bool SetInternalThreadAt(uint32_t index, const QorSoftware::Qh4::CEmbThread& thread);

    // Threads as colour records.
    void SerializeCD(QorSoftware::CBaseArchiver& ar);
    // Threads as thread chunks.
    void SerializeEmb(QorSoftware::CBaseArchiver& ar);

private:
    enum class ThreadForm { ColourData, Chunk };
    void Serialize(QorSoftware::CBaseArchiver& ar, ThreadForm form);
};

// Fixed point with 14 fraction bits kept to 16 bits, as positions are stored.
int16_t ToFixed14(float v);
float FromFixed14(int16_t v);

} // namespace ShapeListObjects::Properties
