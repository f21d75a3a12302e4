#pragma once
// One stitch of a sub-design, with the data a stitch may own (a stop's text, an
// appliqué's outlines and fabric).
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace QorSoftware::Maths {
struct AffineTransform;
}

namespace QorSoftware::Qh4 {

enum class EmbStitchType : uint8_t {
    Stitch = 0,
    ColourChange = 1,
    Stop = 2,
    Trim = 3,
    Applique = 4,
};

class IEmbStitchSupplementary {
public:
    virtual ~IEmbStitchSupplementary() = default;
    virtual std::unique_ptr<IEmbStitchSupplementary> Clone() const = 0;
    // Applies a transform to the data's own geometry.
    virtual void Transform(const Maths::AffineTransform& t) = 0;
    // Widens the rectangle by the data's own geometry.
    virtual void UpdateBounds(CommonTypes::RectI& bounds) const = 0;
};

class StopData : public IEmbStitchSupplementary {
public:
    StopData() = default;
    explicit StopData(std::string stopText) : text(std::move(stopText)) {}
    std::unique_ptr<IEmbStitchSupplementary> Clone() const override { return std::make_unique<StopData>(*this); }
    void Transform(const Maths::AffineTransform&) override {}
    void UpdateBounds(CommonTypes::RectI&) const override {}
    std::string text; // UTF-8
};

class CEmbStitch {
public:
    CEmbStitch() = default;
    CEmbStitch(const CommonTypes::PointI& point, EmbStitchType type, bool isSelected, bool isVisible)
        : pt(point), stitchType(type), selected(isSelected), visible(isVisible)
    {
    }
    // Copies own a clone of the data.
    CEmbStitch(const CEmbStitch& other);
    CEmbStitch& operator=(const CEmbStitch& other);
    CEmbStitch(CEmbStitch&&) noexcept = default;
    CEmbStitch& operator=(CEmbStitch&&) noexcept = default;

    IEmbStitchSupplementary* GetEmbStitchData() { return stitchData.get(); }
    const IEmbStitchSupplementary* GetEmbStitchData() const { return stitchData.get(); }

    CommonTypes::PointI pt;
    EmbStitchType stitchType = EmbStitchType::Stitch;
    bool selected = true;
    bool visible = true;
    std::unique_ptr<IEmbStitchSupplementary> stitchData;
};

} // namespace QorSoftware::Qh4
