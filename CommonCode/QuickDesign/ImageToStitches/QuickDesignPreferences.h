#pragma once
// The user-facing settings the assistants turn into a digitizing parameter record:
// trace, border and appliqué settings of the quick create assistant and the
// fabric-based options of the picture-to-design assistant.
#include "QuickDesign/ImageToStitches/ITCParameters.h"
#include "StitchList/ColourData.h"

#include <cstdint>
#include <string>

namespace StitchParameters {

using QorSoftware::CITCParameters;
using QorSoftware::ColourData;

// The default thread record of the trace and border colours.
ColourData DefaultPreferenceThread();

struct Trace {
    enum Type : int32_t { Light = 0, Heavy = 1, ConstantWidthSatin = 2 };

    int32_t type = Light;
    ColourData colour = DefaultPreferenceThread();
    int32_t runLength = 20;
    int32_t satinDensity = 4;
    int32_t satinWidth = 20;
    int32_t satinUnderlay = 1;

    void SetupParameters(CITCParameters& p) const;
    std::string GetDebugString() const;
};

struct SatinBorder {
    int32_t density = 0;
    int32_t width = 0;
    int32_t underlay = 0;

    void SetupParameters(CITCParameters& p) const;
};

struct Applique {
    bool enabled = true;
    CopyableSArea prototype;

    void SetupParameters(CITCParameters& p) const;
    std::string GetDebugString() const;
};

struct Border {
    enum Type : int32_t { Satin = 0, Running = 2, Double = 3, Triple = 4, Motif = 5 };

    Applique applique;
    int32_t type = Satin;
    int32_t satinDensity = 4;
    int32_t satinWidth = 20;
    int32_t satinUnderlay = 1;
    int32_t runningLength = 20;
    int32_t doubleLength = 20;
    int32_t tripleLength = 20;
    ShapeListObjects::MotifParameters::MotifLineParams motif;
    ColourData colour = DefaultPreferenceThread();

    void SetupParameters(CITCParameters& p) const;
    std::string GetDebugString() const;
};

class CQuickDesignPreferences {
public:
    Trace trace;
    Border border;
};

class CFabricStitchOptions {
public:
    static constexpr int32_t kFabricTypes = 6;     // 5 is best appearance
    static constexpr uint32_t kNumBiasValues = 9;

    int32_t fabricType = 0;
    int32_t preferredStitchType = 0;
    bool designUnderlay = false;

    // Out-of-range fabric or stitch types leave the parameters unchanged.
    void SetupParameters(CITCParameters& p) const;
    void SetupSatinFillBiases(CITCParameters& p) const;
    void SetupFabricBasedProperties(CITCParameters& p) const;

    static std::string GetFabricTypeName(int32_t index);
    static void GetBiasValues(const int32_t*& values, uint32_t& count);
    static uint32_t GetNumBiasValues() { return kNumBiasValues; }
    // The widest satin of preferredStitchType; 0 when it is out of range.
    int32_t GetMaxSatinWidth() const;
};

} // namespace StitchParameters
