#pragma once
// The scanned one-colour photo stitch: one line walks a scan curve over a dithered
// map of the picture and swings across the curve to the outermost dark pixels.
#include "Fundamentals/CommonTypes.h"
#include "Graphics/ColourMap32bit.h"
#include "StitchList/SimpleDesign.h"

#include <memory>
#include <vector>

namespace QorSoftware::StitchCreation {

using CommonTypes::PointF;
using CommonTypes::PointI;
using CommonTypes::SizeI;
using Graphics::CColourMap32bit;

class CMonoPictureStitchMaker {
public:
    // A curve over the map, walked by arc length in map pixels.
    class CCurve {
    public:
        // Cosine of the curve's good angle.
        virtual double GetGoodAngle() = 0;
        // 0: a point; 1: the curve has ended; 2 and 3: a point that is always stitched.
        virtual int GetCurvePoint(int t, PointI& point, double& dirX, double& dirY, double& scanFrom,
                                  double& scanTo) = 0;

    protected:
        ~CCurve() = default;
    };

    // Scan lines of up to this many pixels need no allocation during the walk.
    static constexpr int kScanPointsDefault = 200;

    CMonoPictureStitchMaker();
    ~CMonoPictureStitchMaker();
    CMonoPictureStitchMaker(const CMonoPictureStitchMaker&) = delete;
    CMonoPictureStitchMaker& operator=(const CMonoPictureStitchMaker&) = delete;

    // False when no map can be made of the picture.
    bool Process(const CColourMap32bit* picture, CCurve* curve);
    void SetupWorkingSizes(SizeI pictureSize, SizeI designSize);
    bool MakeMap(const CColourMap32bit* picture);
    void EnhanceContrast();
    void DoEnhanceContrast(int pixel, int channel);
    void FSThreshold();
    void DoFSThreshold(int x, int y);
    void LineDitherUsingCurve();
    void DoLineDitherUsingCurve(PointI p, double dirX, double dirY, bool force, double from, double to);
    int ScanForTopBottomPts(PointI p, double dirX, double dirY, PointF& top, PointF& bottom, bool& flagTop,
                            bool& flagBottom, double from, double to);
    int GemsLineDDA(int x0, int y0, int x1, int y1);
    void MarkPixelAsDone(int x, int y);
    void LineTo(PointF point);

    static double GetCosAngle(double x1, double y1, double x2, double y2);
    static void Normalize(double& x, double& y);
    static void GetMidVector(double x1, double y1, double x2, double y2, double& x, double& y);
    PointF GetDitherPoint(PointF from, PointF to, double dirX, double dirY) const;
    PointF GetCorrectedDitherPoint(PointF from, PointF to, double dirX, double dirY) const;

    CCurve* curve = nullptr;
    SizeI fittedSize{0, 0};
    SizeI designSize{0, 0};
    int stitchInterval = 1;
    int contrastStrength = 100;
    int mapWidth = 0;
    int mapHeight = 0;
    double goodAngle = 0;
    bool firstStitch = true;
    double mapPitch = 1;
    double unitsPerPixel = 1;
    IDesign* design = nullptr;
    const ColourData* threadColour = nullptr;
    uint8_t* map = nullptr; // (mapWidth + 1) x (mapHeight + 1) pixels of channels 2, 1, 0
    int mapCapacity = 0;
    std::vector<PointI> scanPoints;

private:
    bool IsBlack(int x, int y) const;
};

// A new design of the scan over the picture, about (0, 0) to the design size, or null.
std::unique_ptr<IDesign> CreateMonoZiziduzavevRest(const CColourMap32bit* picture, int effect, float angle,
                                                   const ColourData* threadColour, int depth, int grammarType,
                                                   int mapPitch, SizeI designSize, bool detail);

} // namespace QorSoftware::StitchCreation
