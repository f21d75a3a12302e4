#pragma once
// Rebuilds glyph outlines from a 0/1 pixel map: thin diagonal links are thickened,
// the outside background is told from the holes, each region of ink and each hole is
// traced pixel by pixel and fitted with closed chains of quadratic Beziers. Pixel
// coordinates, y pointing down.
#include "Lettering/GlyphonCreation/TTFProcessing/BaseMathFns.h"
#include "Lettering/GlyphonCreation/TTFProcessing/SkeletonLookupTable.h"

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

namespace BaseMathFns {

class CBitmapFontCharDecomposer {
public:
    enum ProcessType : int { kProcessGlyph = 0, kProcessLoose = 1 };

    // Pixel values of the padded image.
    static constexpr uint8_t kBackground = 0;
    static constexpr uint8_t kInk = 1;
    static constexpr uint8_t kCurrentRegion = 2;
    static constexpr uint8_t kOutside = 7;
    static constexpr uint8_t kBorder = 32;
    static constexpr uint8_t kMeasured = 66;
    static constexpr uint8_t kProcessed = 128;
    static constexpr uint8_t kAwkward = 130;
    // Segments and traced points were once 16-bit: larger images give no outline.
    static constexpr int kMaxImageSide = 32767;
    static constexpr int kReservedPoints = 2000;
    static constexpr int kExtraCurves = 50;

    struct CIndexRange {
        int32_t m_First = 0;
        int32_t m_Last = 0;
    };

    class CQuadBezierCurve {
    public:
        virtual ~CQuadBezierCurve() = default;
        CBaseMathPoint m_Start, m_Control, m_End;
        void Reverse();
        bool IsStraightSection() const;
    };

    class CCubicBezierCurve {
    public:
        virtual ~CCubicBezierCurve() = default;
        CBaseMathPoint m_Start, m_Control1, m_Control2, m_End;
        void Reverse();
        bool IsStraightSection() const;
    };

    // One fitted closed outline, quadratic or cubic storage. Appending past the
    // capacity grows the storage.
    class CBezierArray {
    public:
        CBezierArray(int capacity, bool cubic);
        virtual ~CBezierArray();
        CBezierArray(const CBezierArray&) = delete;
        CBezierArray& operator=(const CBezierArray&) = delete;

        CQuadBezierCurve* m_QuadCurves = nullptr;
        CCubicBezierCurve* m_CubicCurves = nullptr;
        int32_t m_Count = 0;
        int32_t m_Capacity = 0;
        bool m_Clockwise = false;
        bool m_IsInk = false;

        // p0, c, p2; a cubic store takes c as both inner control points.
        void Append(const CBaseMathPoint& p0, const CBaseMathPoint& c, const CBaseMathPoint& p2);
        void ReverseContour();

    private:
        void Grow();
    };

    class CBezierPointHolder {
    public:
        virtual ~CBezierPointHolder() = default;
        std::list<std::unique_ptr<CBezierArray>> m_Arrays;
        void CleanUp() { m_Arrays.clear(); }
        // None past the end.
        CBezierArray* operator[](int n) const;
        int GetCount() const { return static_cast<int>(m_Arrays.size()); }
    };

    double m_MaxDistanceLimit = 1.5;
    double m_RmsDistanceLimit = 0.9;
    int32_t m_MinFitPoints = 10;
    int32_t m_CornerSkip = 8;
    PointI m_TracePrev{};
    PointI m_TracePos{};
    int32_t m_TraceMode = 0;
    int32_t m_TraceTurnBack = 0;
    int32_t m_OutlinePointCount = 0;
    std::vector<PointI> m_OutlinePoints;
    CSkeletonLookupValues m_PreThinLookup{CSkeletonLookupValues::PreThin};
    CBezierPointHolder m_Outlines;
    int32_t m_MinRegionPixels = 10;
    // When set, the fit appends every corner it finds.
    std::vector<PointI>* m_CornerSink = nullptr;
    int32_t m_Width = -1, m_Height = -1;
    int32_t m_PaddedWidth = -1, m_PaddedHeight = -1;
    int32_t m_BackgroundRegionCount = 0;
    std::unique_ptr<uint8_t[]> m_Pixels;
    const PointI* m_FitPoints = nullptr;
    std::vector<PointI> m_RasterPoints;

    explicit CBitmapFontCharDecomposer(ProcessType type = kProcessGlyph);
    virtual ~CBitmapFontCharDecomposer();
    CBitmapFontCharDecomposer(const CBitmapFontCharDecomposer&) = delete;
    CBitmapFontCharDecomposer& operator=(const CBitmapFontCharDecomposer&) = delete;

    void SetCurveFitParameters(ProcessType type);
    // w x h bytes, rows from the top, no padding.
    void Copy(const uint8_t* pixels, uint32_t w, uint32_t h);
    // The padded buffer, unset; the caller fills all of it, border included.
    uint8_t* SetSize(uint32_t w, uint32_t h);
    int ThickenPixelThinLines(uint8_t value);
    void Process();
    void MarkBackground();
    void GetAllOutlines();
    // 4-connected fill of the seed's region; pixels changed.
    int FloodFill(int x, int y, uint8_t value);
    bool MarkAwkwardPixels(uint32_t& x, uint32_t& y);
    void MarkAllPixels(uint8_t from, uint8_t to);
    void OutlineStart();
    void OutlineNext();

    int FitCurveNR(const PointI* points, CIndexRange range, CBezierArray& target);
    double TestError(const CQuadBezierCurve& curve, const CIndexRange& range, double& rms, double& max);
    double TestError(const CCubicBezierCurve& curve, const CIndexRange& range, double& rms, double& max);
    // Both ends included; grows the list when count reaches its size.
    static void GemsLineDDA(int x1, int y1, int x2, int y2, std::vector<PointI>& list, int& count);
    std::vector<double> GetPointGradient(const PointI* points, const CIndexRange& range, int index, int ahead,
                                         int behind) const;
    static bool IsPointSequenceClockwise(const PointI* points, CIndexRange range);
    void OffsetAllBeziers(double dx, double dy);
    void GetBoundsOfContours(CBaseMathPoint& min, CBaseMathPoint& max) const;

    // Interior pixel access, for callers and tests.
    uint8_t PixelAt(int x, int y) const { return m_Pixels[Index(x, y)]; }

private:
    struct Bounds {
        int left, top, right, bottom;
    };

    size_t Index(int x, int y) const { return size_t(y + 1) * size_t(m_PaddedWidth) + size_t(x + 1); }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_Width && y < m_Height; }
    int Fill(int x, int y, uint8_t value, Bounds* box);
    bool PeelAndMeasure(const Bounds& box, uint32_t& x, uint32_t& y);
    void MarkPixels(const Bounds& box, uint8_t from, uint8_t to);
    void TraceOutline(const Bounds& box);
    double MeasureRaster(const CBaseMathPoint* samples, const CIndexRange& range, double& rms, double& max);

    Bounds m_RegionBox{0, 0, -1, -1};
    bool m_HaveRegionBox = false;
};

} // namespace BaseMathFns
