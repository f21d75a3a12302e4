/*
 * Drops control points that lie too close together from a line of points and corner flags.
 * SimplifyCurveOld edits the caller's arrays directly, while SimplifyCurveNew runs the same pass
 * on copies and lets Match compare the two pixel lines before it takes the result over. Points and
 * types stay parallel because Erase removes the same index from both.
 */
#include "CanFileManager/BorderMaker+Simplify.h"

#include "Maths/CurveToPixels.h"
#include "Maths/LinePrimitives.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace QorSoftware::CanFileManager {

using CommonTypes::PointI;

namespace {

constexpr double kToleranceShare = 0.25;
// How far the thinned pixel line may stray from the input's, by pixel index when both
// have the same length and by proportional index otherwise.
constexpr double kSameLengthStray = 3.0;
constexpr double kResampledStray = 5.0;

// A curve over arrays its owner keeps alive, with its pixel line made on demand.
struct QorCurve {
    bool needsPixels = true;
    const PointI* points = nullptr;
    const int32_t* types = nullptr;
    int32_t count = 0;
    const std::vector<PointI>* pixels = nullptr;
    std::shared_ptr<std::vector<PointI>> pixelOwner;

    void ConvertToPixelLineIfNeeded()
    {
        if (!needsPixels)
            return;
        pixelOwner = std::make_shared<std::vector<PointI>>(Maths::QorCurveToPixels(points, types, count, nullptr));
        pixels = pixelOwner.get();
        needsPixels = false;
    }
};

bool Match(QorCurve& input, QorCurve& candidate)
{
    input.ConvertToPixelLineIfNeeded();
    candidate.ConvertToPixelLineIfNeeded();
    if (!input.pixels || !candidate.pixels)
        throw std::runtime_error("Must call CurveForm::ConvertToPixelLineIfNeeded(..) first.");
    const bool inputLonger = input.pixels->size() >= candidate.pixels->size();
    const std::vector<PointI>& L = inputLonger ? *input.pixels : *candidate.pixels;
    const std::vector<PointI>& S = inputLonger ? *candidate.pixels : *input.pixels;
    if (L.size() == S.size()) {
        for (size_t i = 0; i < L.size(); ++i)
            if (Maths::DistanceBetween2Points(L[i], S[i]) > kSameLengthStray)
                return false;
        return true;
    }
    if (S.empty())
        return false;
    // The sizes differ here and S is not empty, so L has at least two pixels and the divisor is 1
    // or more. With 101 and 51 pixels r is 0.5, and pixel 3 is compared with 1.5 rounded to 2.
    const float r = float(S.size() - 1) / float(L.size() - 1);
    for (size_t i = 0; i < L.size(); ++i) {
        const int32_t j = Maths::RoundHalfAwayFromZero(double(float(i) * r));
        const size_t k = std::min(size_t(std::max(j, 0)), S.size() - 1);
        if (Maths::DistanceBetween2Points(L[i], S[k]) > kResampledStray)
            return false;
    }
    return true;
}

void Erase(int32_t& count, std::vector<PointI>& points, std::vector<int32_t>& types, int32_t at)
{
    points.erase(points.begin() + at);
    types.erase(types.begin() + at);
    --count;
}

} // namespace

void SimplifyCurveOld(int32_t& count, std::vector<PointI>& points, std::vector<int32_t>& types,
                      const int32_t& tolerance)
{
    // The arrays may hold more than count entries; never read past either.
    count = std::min<int64_t>(count, int64_t(std::min(points.size(), types.size())));
    if (count < 2)
        return;
    const double limit = double(tolerance) * kToleranceShare;
    // Walking down from the end works because, whichever of the pair goes, the survivor lands at j
    // - 1 and meets its next neighbour in the following step. A tolerance of 40 gives a limit of
    // 10, and points exactly 10 apart count as close.
    for (int32_t j = count - 1; j >= 1; --j) {
        if (Maths::DistanceBetween2Points(points[size_t(j)], points[size_t(j - 1)]) > limit)
            continue;
        // The end point has no successor to measure an angle with, so its predecessor goes; with
        // two points left this removes the first one and leaves a single point.
        if (j == count - 1) {
            Erase(count, points, types, j - 1);
        } else if (j - 1 == 0) {
            Erase(count, points, types, 1);
            break;
        } else {
            const double atJ = Maths::GetInternalAngleAtMidPoint(points[size_t(j + 1)], points[size_t(j)],
                                                                 points[size_t(j - 1)]);
            const double atPrev = Maths::GetInternalAngleAtMidPoint(points[size_t(j)], points[size_t(j - 1)],
                                                                    points[size_t(j - 2)]);
            // The smaller interior angle is the sharper bend: 90 at j - 1 against 150 at j removes
            // j, and so does a tie.
            Erase(count, points, types, atPrev <= atJ ? j : j - 1);
        }
    }
}

void SimplifyCurveNew(int32_t& count, std::vector<PointI>& points, std::vector<int32_t>& types,
                      const int32_t& tolerance)
{
    const int32_t n = std::min<int64_t>(count, int64_t(std::min(points.size(), types.size())));
    if (n < 2)
        return;
    std::vector<PointI> newPoints(points.begin(), points.begin() + n);
    std::vector<int32_t> newTypes(types.begin(), types.begin() + n);
    int32_t m = n;
    SimplifyCurveOld(m, newPoints, newTypes, tolerance);
    // Both curves borrow the arrays, so neither vector may be changed before Match returns.
    QorCurve input{true, points.data(), types.data(), n, nullptr, nullptr};
    QorCurve candidate{true, newPoints.data(), newTypes.data(), m, nullptr, nullptr};
    if (!Match(input, candidate) || m == n)
        return;
    count = m;
    points = std::move(newPoints);
    types = std::move(newTypes);
}

} // namespace QorSoftware::CanFileManager
