#pragma once
// Where the outline-to-satin code reads its outlines: an outer outline and its holes,
// sampled at a step. CImageDataSource takes them from a picture or a border trace and
// prepares them for triangulation; when an outline touches itself every coordinate is
// multiplied by 5 so that it can be pushed a fifth of a pixel apart.
#include "Fundamentals/CommonTypes.h"
#include "Maths/BorderTracer.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace QorSoftware::Graphics {
class CColourMap32bit;
}

namespace QorSoftware {

using CommonTypes::PointI;

class IOutlineDataSource {
public:
    // Outlines minus one (0 the outer outline); all bits set without any outline.
    virtual size_t GetNumberOfInnerOutlines() const = 0;
    // Appends every step-th point of the outline, its first and last always, without
    // points repeated within the call.
    virtual void GetOutlinePixels(size_t outline, size_t step, std::vector<PointI>& out) const = 0;
    virtual ~IOutlineDataSource() = default;
};

// The sampling every source shares: (n + step - 1) / step points, one more when
// step > 1, spread evenly from the first to the last; repeats dropped; step 0 reads as 1.
void SampleOutlinePoints(const PointI* points, size_t count, size_t step, std::vector<PointI>& out);

class CImageDataSource {
public:
    // The coordinate multiplier applied when an outline touches itself.
    static constexpr int kRepairMultiplier = 5;
    // Holes of a traced picture shorter than this are dropped.
    static constexpr int kMinimumHoleLength = 20;

    class CImageIDS : public IOutlineDataSource {
    public:
        void AddParentOutline(const PointI* points, size_t count);
        void AddChildOutline(const PointI* points, size_t count);
        void OffsetCoordinates(const PointI& offset);
        size_t GetNumberOfInnerOutlines() const override;
        void GetOutlinePixels(size_t outline, size_t step, std::vector<PointI>& out) const override;

        std::vector<std::vector<PointI>> m_outlines;
    };

    CImageDataSource() = default;
    virtual ~CImageDataSource() = default;
    CImageDataSource(const CImageDataSource&) = delete;
    CImageDataSource& operator=(const CImageDataSource&) = delete;

    // Traces the pixels of the seed's colour (0xFFFFFFFF without a seed inside the
    // picture); thickenHoleBorders first widens the borders of the holes by 3 pixels.
    bool CreateFromImage(Graphics::CColourMap32bit* image, const CommonTypes::SizeI& offset, bool thickenHoleBorders,
                         const PointI* seed);
    // False when the tracer has no outer border; a null tracer does nothing.
    bool CreateFromOutlines(Maths::CBorderTracer* tracer, const CommonTypes::SizeI& offset);
    bool CreateFromOutlines(Maths::CBorderTracer::BorderInfo** borders, int count, const CommonTypes::SizeI& offset);
    void GetOutlines(std::vector<const IOutlineDataSource*>& out) const;
    void CleanUpIDS();
    void PrepareBorders(std::vector<std::vector<PointI>>& out, Maths::CBorderTracer::BorderInfo** borders, int count);

    static PointI ScalePoint(PointI point, int factor);
    static void FastExpandPolygon(std::vector<PointI>& polygon, bool inwards);
    static void RemovePixelsInBlindAlley(std::vector<PointI>& outline);
    static bool TestForDuplicatePoints(const std::vector<PointI>& outline);
    bool IsBadPixelArrangement(const PointI& a, const PointI& b, const PointI& c) const;

    std::vector<std::unique_ptr<CImageIDS>> m_outlineSets;
    int m_coordMultiplier = 1;
};

} // namespace QorSoftware
