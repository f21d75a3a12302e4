#pragma once
// Density and colour gradients of a pattern fill as per-row distributions: one entry
// per scan row of the rotated fill, 0 for no line, else 1 (density gradient) or the
// 1-based number of the thread that sews the row (colour gradient); and the gradient
// preview of the fill's property view.
#include "CanFileManager/FillPatternCatalogue.h"

#include <vector>

namespace QorSoftware::CanFileManager::Private {

using ShapeListObjects::Properties::FillDensityData2;

class CGradientDistribution : public ShapeListObjects::CGradientDistribution {
public:
    // Preview lines of a density gradient without markers.
    static constexpr uint32_t kDefaultPreviewColour = 0xAF644B;

    void SetDensityData(const ShapeListObjects::Properties::FillDensityData2Ex& data) override;
    void SetDensityData(const FillDensityData2& data) { m_data = data; }
    // Only for a density gradient; dist becomes rows entries.
    void GetMonoGradientLineDistributions(int rows, std::vector<int>& dist) const;
    // Only for a colour gradient. Equal threads share one number unless every marker is kept.
    void GetColourGradientLineDistributions(int rows, std::vector<Qh4::CEmbThread>& threads, std::vector<int>& dist,
                                            bool keepEveryMarker) const;
    void MonoGradientGenerate(std::vector<int>& dist) const;
    void ColourGradientGenerate(std::vector<int>& dist) const;
    static double FillLines(std::vector<int>& dist, double accumulator, double curve, int start, int end,
                            double startRate, double endRate, int density, int value, int freeValue);
    static double GetThreadLevel(unsigned long thread, const std::vector<double>& levels);
    static double CurvePostion(double t, double curve) { return (2 * t - 1) * curve + 1; }
    // One vertical line per column with a line, over a white background.
    void GeneratePreview(ShapeListObjects::IFillStitchDraw& drawer, float x, float y, float width,
                         float height) override;

private:
    // The row of marker k in a distribution of rows entries, inside 0 ... rows.
    int MarkerRow(size_t k, int rows) const;
    FillDensityData2 m_data;
};

void GetMonoGradientLineDistributions(const FillDensityData2& data, int rows, std::vector<int>& dist);
void GetColourGradientLineDistributions(const FillDensityData2& data, int rows, std::vector<int>& dist,
                                        std::vector<Qh4::CEmbThread>& threads);

} // namespace QorSoftware::CanFileManager::Private
