#pragma once
// What the spirograph tests share: a stand-in for the line generators' running
// stitch, the layer record of the model's default settings, and design readers.
#include "StitchCreation/SpiroGraph/RunningStitchFromPixelLine.h"
#include "StitchCreation/SpiroGraph/SpirographDesign.h"

#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace QorSoftware::StitchCreation::Testing {

// A needle point wherever the path along the pixels has reached the stitch length, at
// every sharp turn, and at both ends. Counts its calls.
class CornerKeepingRunningStitch : public IRunningStitchFromPixelLine {
public:
    void RunningStitchFromPixelLine(const CommonTypes::PointI* px, int count, int length,
                                    std::vector<CommonTypes::PointI>& points, bool withFirst) const override
    {
        ++calls;
        if (count < 2)
            return;
        if (withFirst)
            points.push_back(px[0]);
        double run = 0;
        for (int i = 1; i < count; ++i) {
            run += std::hypot(px[i].x - px[i - 1].x, px[i].y - px[i - 1].y);
            bool corner = false;
            if (i >= 3 && i + 3 < count) {
                // Directions over three pixels before and after: a turn of more than 60 degrees.
                const double ax = px[i].x - px[i - 3].x, ay = px[i].y - px[i - 3].y;
                const double bx = px[i + 3].x - px[i].x, by = px[i + 3].y - px[i].y;
                const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
                corner = la > 0 && lb > 0 && (ax * bx + ay * by) / (la * lb) < 0.5;
            }
            if (i == count - 1 || corner || run >= length) {
                points.push_back(px[i]);
                run = 0;
            }
        }
    }

    mutable std::atomic<int> calls{0};
};

// Installs the stand-in for the lifetime of the object.
struct InstalledRunningStitch {
    InstalledRunningStitch() : stitcher(std::make_shared<CornerKeepingRunningStitch>())
    {
        SetRunningStitchFromPixelLine(stitcher);
    }
    ~InstalledRunningStitch() { SetRunningStitchFromPixelLine(nullptr); }
    std::shared_ptr<CornerKeepingRunningStitch> stitcher;
};

// The layer record the model hands to the generator for its default settings.
inline SpriographParam DefaultLayerParam()
{
    SpriographParam p;
    p.ColourIndex = 1;
    p.ColourCount = 1;
    p.DesignDiameter = 100;
    p.PercentOfDiameter = 100;
    p.Curvature = 50;
    p.Rotation = 0;
    p.Diameter = 100;
    p.NumberOfPetals = 12;
    p.PetalType = 1;
    p.CurvatureFactor = 0.5f;
    p.RotationDegrees = 0;
    return p;
}

inline std::vector<std::pair<CommonTypes::PointI, Qh4::EmbStitchType>> Stitches(const Qh4::IEmbSubDesign& d)
{
    std::vector<std::pair<CommonTypes::PointI, Qh4::EmbStitchType>> out;
    for (unsigned i = 0; i < d.GetStitchCount(); ++i) {
        const Qh4::CEmbStitch s = d.GetStitchAt(i);
        out.emplace_back(s.pt, s.stitchType);
    }
    return out;
}

inline std::string SettingsText(const Qh4::IEmbSubDesign& d)
{
    return d.GetDesignText(Qh4::EmbTextType::Settings, std::wstring(L"\n"));
}

} // namespace QorSoftware::StitchCreation::Testing
