#pragma once
// The spirograph model behind its assistant: a stack of colour layers, each one curve
// from eight integer settings in its own thread, sewn in list order as one design. It
// keeps each generated layer until one of that layer's settings changes, combines the
// layers, draws random settings and makes the preview picture. User-interface thread.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Graphics/ColourMap32bit.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "StitchCreation/SpiroGraph/SpirographDesign.h"

#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace QorSoftware::StitchCreation {

class ColourParameters {
public:
    // One layer's settings and thread.
    class Parameters {
    public:
        Parameters();

        int GetPercentOfDiameter() const { return m_percentOfDiameter; }
        void SetPercentOfDiameter(int v) { m_percentOfDiameter = v; }
        int GetNumberOfPetals() const { return m_numberOfPetals; }
        void SetNumberOfPetals(int v) { m_numberOfPetals = v; }
        // 1-based index into the variation numbers of the petal count.
        int GetPetalType() const { return m_petalType; }
        void SetPetalType(int v) { m_petalType = v; }
        // Pen distance in percent of the rolling circle's radius.
        int GetCurvature() const { return m_curvature; }
        void SetCurvature(int v) { m_curvature = v; }
        // 64ths of one petal's angle.
        int GetRotation() const { return m_rotation; }
        void SetRotation(int v) { m_rotation = v; }
        int GetNumberOfLines() const { return m_numberOfLines; }
        void SetNumberOfLines(int v) { m_numberOfLines = v; }
        int GetCurvatureSpacing() const { return m_curvatureSpacing; }
        void SetCurvatureSpacing(int v) { m_curvatureSpacing = v; }
        int GetRotationOffset() const { return m_rotationOffset; }
        void SetRotationOffset(int v) { m_rotationOffset = v; }
        const Qh4::CEmbThread& GetThread() const { return m_thread; }
        void SetThread(Qh4::CEmbThread thread) { m_thread = std::move(thread); }

        // The eight settings; threads are compared apart.
        bool SameSettings(const Parameters& other) const;

    private:
        int m_percentOfDiameter = 100;
        int m_numberOfPetals = 12;
        int m_petalType = 2;
        int m_curvature = 50;
        int m_rotation = 0;
        int m_numberOfLines = 1;
        int m_curvatureSpacing = -8;
        int m_rotationOffset = 0;
        Qh4::CEmbThread m_thread;
    };

    // Settings and thread; this layer's generated design stays.
    void Copy(const ColourParameters& other) { parameters = other.parameters; }

    Parameters parameters;
    // Empty until generated, emptied whenever a setting of the layer is set.
    std::shared_ptr<Qh4::IEmbSubDesign> design;
};

class SpirographAllParameters;

// All settings as a plain value: the assistant's memory between openings and the
// model's snapshot of its last random choice.
class CSpirographProperties {
public:
    explicit CSpirographProperties(size_t count = 1);

    // Diameter, stitch options, and per layer the settings and the thread (effects too).
    bool operator==(const SpirographAllParameters& model) const;
    static CSpirographProperties GetCSpirographProperties(const SpirographAllParameters& model);

    int maximumDiameter = 100; // mm
    std::vector<ColourParameters::Parameters> colours;
    SpriographStitchOptions stitchOptions{StitchTypes::Running, 20, 20, 20};
};

struct SpirographUIResult {
    std::unique_ptr<Graphics::CColourMap32bit> bitmap;
    std::unique_ptr<Qh4::IEmbSubDesign> design;
    CommonTypes::RectI bounds{};
};

class SpirographAllParameters {
public:
    static constexpr size_t kPetalCountEntries = 37;

    SpirographAllParameters();
    explicit SpirographAllParameters(const CSpirographProperties& properties);

    // Diameter, options and layers from the record; the combined design and the
    // random snapshot stay.
    void Initialise(const CSpirographProperties& properties);
    void Reset();

    SpriographStitchOptions GetStitchOptions() const { return m_stitchOptions; }
    void SetStitchOptions(SpriographStitchOptions options);
    int GetMaximumDiameter() const { return m_maximumDiameter; }
    void SetMaximumDiameter(int diameter);
    std::vector<Qh4::CEmbThread> GetColours() const;
    // Threads for the layers both lists have; regenerates the selected layer only.
    void SetColours(const std::vector<Qh4::CEmbThread>& threads);

    // Layer 0 alone with random settings drawn from SpirographRand().
    void Random();
    bool ValuesSameAsLastRandom() const;
    // The generated layers merged in list order.
    void CreateStitches();
    // The combined design's realistic picture, at most about 2048 x 2048 pixels, with a
    // quarter of the rendered alpha. Null without a combined design.
    std::unique_ptr<Graphics::CColourMap32bit> GetBitmap() const;
    // The selected layer's generated design unless whole, else the combined one.
    std::shared_ptr<Qh4::IEmbSubDesign> GetDesign(bool whole) const;

    void SetSelectedColour(unsigned index);
    optional<unsigned> GetSelectedColour() const;
    void ResetToFirstColour();
    void AddColour();
    void RemoveColour();
    void MoveColourUp();
    void MoveColourDown();

    // Settings of the selected layer; empty or nothing without a valid selection.
    // Setting a value always regenerates the layer.
    optional<int> GetPercentOfDiameter() const;
    void SetPercentOfDiameter(int v);
    optional<int> GetNumberOfPetals() const;
    void SetNumberOfPetals(int v);
    optional<int> GetPetalType() const;
    void SetPetalType(int v);
    optional<int> GetCurvature() const;
    void SetCurvature(int v);
    optional<int> GetRotation() const;
    void SetRotation(int v);
    optional<int> GetNumberOfLines() const;
    void SetNumberOfLines(int v);
    optional<int> GetCurvatureSpacing() const;
    void SetCurvatureSpacing(int v);
    optional<int> GetRotationOffset() const;
    void SetRotationOffset(int v);

    const std::vector<ColourParameters>& GetColourParameters() const { return m_colours; }
    // The petal counts the assistant offers, and for each the number of petal types.
    const std::array<int, kPetalCountEntries>& GetPetalCountTable() const { return m_petalCounts; }
    const std::array<int, kPetalCountEntries>& GetPetalTypeCountTable() const { return m_petalTypeCounts; }

private:
    friend SpirographUIResult CreateSpirographUIResult(SpirographAllParameters& model, bool selectedOnly,
                                                       const SpiroTexts& texts);

    ColourParameters* Selected();
    const ColourParameters* Selected() const;
    template <class Getter>
    optional<int> GetSelected(Getter get) const;
    template <class Setter>
    void SetSelected(Setter set, int v);
    void EmptyAllDesigns();

    SpriographStitchOptions m_stitchOptions{StitchTypes::Running, 20, 20, 20};
    int m_maximumDiameter = 100;
    optional<unsigned> m_selectedColour;
    std::vector<ColourParameters> m_colours;
    std::shared_ptr<Qh4::IEmbSubDesign> m_combinedDesign;
    std::array<int, kPetalCountEntries> m_petalCounts{};
    std::unordered_map<int, size_t> m_petalCountIndex;
    std::array<int, kPetalCountEntries> m_petalTypeCounts{};
    std::vector<int> m_smallEvenPetalCounts;
    std::vector<int> m_largeEvenPetalCounts;
    std::vector<int> m_curvatureSpacings;
    std::unique_ptr<CSpirographProperties> m_lastRandom;
    static std::once_flag m_seedInitializer;
};

// Generates the layers that have no design, combines them, and returns a copy of the
// combined design (or of the selected layer's with selectedOnly), its preview picture
// and the combined bounds; all empty when that design is empty.
SpirographUIResult CreateSpirographUIResult(SpirographAllParameters& model, bool selectedOnly,
                                            const SpiroTexts& texts);

} // namespace QorSoftware::StitchCreation
