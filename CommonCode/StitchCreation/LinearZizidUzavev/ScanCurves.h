#pragma once
// The scan curves walked by the scanned photo stitch: an Archimedean spiral out from
// the centre and the space-filling grammar curves, both over the working map.
#include "StitchCreation/LinearZizidUzavev/LindenmayerCurves.h"
#include "StitchCreation/LinearZizidUzavev/MonoPictureStitchMaker.h"

#include <vector>

namespace QorSoftware::StitchCreation {

class CSpiralScan : public CMonoPictureStitchMaker::CCurve {
public:
    CSpiralScan(const SizeI& size, double spacing);
    ~CSpiralScan() = default;

    double GetGoodAngle() override { return m_goodAngle; }
    int GetCurvePoint(int t, PointI& point, double& dirX, double& dirY, double& scanFrom, double& scanTo) override;

    void GetPoint(double theta, double& x, double& y) const;
    void GetVector(double theta, double& dx, double& dy) const;
    double GetLength(double theta) const;
    double GetLength(double theta1, double theta2) const;
    double GetTValue(int arcLength) const;

private:
    int m_centreX;
    int m_centreY;
    double m_spacing;
    int m_width;
    int m_height;
    double m_b;
    double m_goodAngle = 0.9396926207703196;
    double m_endRadius;
    // Lengths at theta = 0, 5, 10 ...: the coarse search of every arc length reads them
    // instead of measuring the spiral from its centre again.
    mutable std::vector<double> m_coarse;
};

class CFractalScan : public CMonoPictureStitchMaker::CCurve {
public:
    struct WalkState {
        double x = 0;
        double y = 0;
        int angle = 0;
        int length = 0;
        unsigned index = 0;
    };

    CFractalScan(int width, int height, int step, int grammarType);
    ~CFractalScan() = default;

    double GetGoodAngle() override { return m_goodAngle; }
    int GetCurvePoint(int t, PointI& point, double& dirX, double& dirY, double& scanFrom, double& scanTo) override;

    void Setup(const LindenmayerCurves::CFractalCurveGrammar& grammar);
    static void GetAngleComponents(int degrees, double& sine, double& cosine);
    PointI DivideLinePart(int t, double x0, double y0, double x1, double y1, double& dx, double& dy) const;

    const std::vector<char>& CurveString() const { return m_curve; }
    PointI Offset() const { return PointI{m_offsetX, m_offsetY}; }

private:
    WalkState m_current;
    WalkState m_start;
    std::vector<char> m_curve;
    double m_goodAngle = 0.9848077530082507;
    int m_rotateAngle = 90;
    int m_step;
    int m_offsetX = 0;
    int m_offsetY = 0;
    int m_width;
    int m_height;
};

} // namespace QorSoftware::StitchCreation
