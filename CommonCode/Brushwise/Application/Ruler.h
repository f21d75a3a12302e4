#pragma once
// What the canvas rulers show: the ticks of each step and its subdivisions, and the
// labels in millimetres or inches. Pure layout over the caller's text measure and
// document-to-view mapping; document units are tenths of a millimetre.
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace QorSoftware::Brushwise {

// An exact fraction, so quarter inches (63.5 units) add up exactly.
struct RationalMaths {
    std::int64_t numerator = 0;
    std::int64_t denominator = 1;
};

struct RulerMarker {
    enum Kind : std::int32_t { Label = 0, WholeStep = 1, HalfStep = 2, Subdivision = 3 };
    std::int32_t kind = Label;
    float position = 0; // from the ruler's zero, in document units
    std::string text;   // labels only
    friend bool operator==(const RulerMarker&, const RulerMarker&) = default;
};

// 0 puts the zero at the document centre; any other value at the top-left corner.
enum class RulerOrigin : std::int32_t { Centre = 0, TopLeft = 1 };

// Rulers longer than the largest canvas (or negative) get no marks: their length comes
// from files, and the marks grow with it.
inline constexpr std::int64_t kRulerLargestExtent = 1000000;

class Ruler {
public:
    using TextWidthFn = std::function<float(const std::string&)>;
    using DocumentToViewFn = std::function<CommonTypes::PointF(CommonTypes::PointF)>;

    Ruler(TextWidthFn textWidth, DocumentToViewFn documentToView, bool metric, CommonTypes::SizeI documentSize,
          RulerOrigin origin);
    // Along the document width and height, in ascending position, each label just before
    // the tick at its place.
    std::vector<RulerMarker> CalculateHorizontal() const;
    std::vector<RulerMarker> CalculateVertical() const;

private:
    std::vector<RulerMarker> Calculate(bool horizontal, std::int64_t extent) const;

    TextWidthFn m_textWidth;
    DocumentToViewFn m_documentToView;
    bool m_metric;
    CommonTypes::SizeI m_documentSize;
    RulerOrigin m_origin;
};

// The label of a position n/d: whole millimetres, or inches with quarters.
std::string RulerLabelText(RationalMaths position, bool metric);

} // namespace QorSoftware::Brushwise
