#include "CanFileManager/BorderMakerImpl.h"

#include "Maths/CurveModel.h"
#include "Maths/CurveToPixels.h"
#include "Maths/PixelLineFeatures.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware {

using namespace BorderGeometry;

namespace {

// A turn counts as a corner when the interior angle is below this.
constexpr double kCornerInteriorAngle = 160.0;
// A closed pixel line needs this many pixels for its seam to be a joint, and the seam's
// turn is measured this far to each side.
constexpr size_t kSeamMinPixels = 11;
constexpr size_t kSeamReach = 5;

bool IsCorner(double turn) { return 180.0 - std::fabs(turn) < kCornerInteriorAngle; }

struct Joint {
    double angle = 0.0;
    double tangent = 0.0;
    bool known = false;
};

} // namespace

void CBorderMaker::Maker::GetSplitSections()
{
    m_sections.clear();
    auto owner = std::make_shared<Section::Impl>();
    std::vector<PointI>& pixels = owner->pixels;
    std::vector<int32_t> indices;
    const int32_t count = m_count;
    switch (m_handling) {
    case MotifRun::EQorCurveHandling::CornerFlagCurve: {
        indices.assign(2 * size_t(count) + 2, 0);
        const int n = Maths::QorCurveToPixels2(pixels, m_points.data(), m_types.data(), count, indices.data());
        indices.resize(size_t(std::max(n, 0)));
        break;
    }
    case MotifRun::EQorCurveHandling::OpenSections:
    case MotifRun::EQorCurveHandling::ClosedSections: {
        Maths::CQorCurve2 curve;
        curve.integerPoints = m_points.data();
        curve.pointTypes = m_types.data();
        curve.pointCount = uint32_t(count);
        curve.closing = isClosedCurveLine() ? Maths::Closed : Maths::Open;
        auto [line, corners] = Maths::ToPixellineAndCornerIndices(curve.ToCurveSections());
        pixels = std::move(line);
        indices = std::move(corners);
        if (pixels.empty())
            return;
        const int32_t lastPixel = int32_t(pixels.size()) - 1;
        if (indices.empty() || indices.back() != lastPixel)
            indices.push_back(lastPixel);
        if (indices.front() != 0)
            indices.insert(indices.begin(), 0);
        break;
    }
    default: return;
    }
    const int32_t n = int32_t(pixels.size());
    if (n == 0 || indices.empty())
        return;

    // Straight runs: one or two segments between corners draw straight lines.
    std::vector<bool> straight(indices.size(), false);
    auto cornerOrLast = [&](int32_t k) { return k == count - 1 || m_types[size_t(k)] == 1; };
    auto cornerOrFirst = [&](int32_t k) { return k == 0 || m_types[size_t(k)] == 1; };
    size_t c = 0;
    for (int32_t i = 0; i + 1 < count && c < straight.size(); ++i) {
        if (cornerOrLast(i + 1)) {
            straight[c++] = cornerOrFirst(i);
        } else if (cornerOrFirst(i) && i + 2 < count && cornerOrLast(i + 2)) {
            straight[c++] = true;
        }
    }

    owner->angles.SetSize(n);
    double* angles = owner->angles.GetData();
    Maths::PixelLineFeatures::GetCurveTangentAngles(pixels.data(), n, owner->angles);
    Maths::PixelLineFeatures::MakeAngleContinuous(angles, n);
    Maths::PixelLineFeatures::ApplyFilter(angles, n, kDirectionFilterPasses);

    Joint seam;
    if (size_t(n) >= kSeamMinPixels && pixels.back() == pixels.front()) {
        const PointI a = pixels[size_t(n) - 1 - kSeamReach], p0 = pixels[0], b = pixels[kSeamReach];
        seam = {TurningAngle(a, p0, b), GetTangentDirection(a, p0, b), true};
    }

    const int32_t W = CornerLength();
    std::shared_ptr<const Section::Impl> shared = owner;
    auto make = [&](int32_t first, int32_t pixelCount, int32_t type, const Joint& from, const Joint& to) {
        Section s;
        s.pixels = pixels.data() + first;
        s.angles = angles + first;
        s.pixelCount = pixelCount;
        s.startAngle = from.angle;
        s.startJoint = from.known;
        s.startTangent = from.tangent;
        s.endAngle = to.angle;
        s.endJoint = to.known;
        s.endTangent = to.tangent;
        s.type = type;
        s.owner = shared;
        m_sections.push_back(std::move(s));
    };

    Joint previousEnd;
    for (size_t k = 0; k < indices.size(); ++k) {
        const int32_t p = std::clamp(indices[k], 0, n - 1);
        int32_t first = k == 0 ? 0 : std::clamp(indices[k - 1], 0, n - 1);
        // An index before its predecessor (coinciding control points) has no pixels of its own.
        int32_t pixelCount = p - first + 1;
        Joint from = k == 0 ? seam : previousEnd;
        Joint to;
        if (k + 1 < indices.size()) {
            const PointI A = pixels[size_t(std::max(p - W, 0))], P = pixels[size_t(p)],
                         B = pixels[size_t(std::min(int64_t(p) + W, int64_t(n) - 1))];
            // At the line's first pixel there is no chord behind (nor at the last one
            // ahead): no turn, rather than the full reversal the angle would read.
            if (!(A == P) && !(B == P))
                to = {TurningAngle(A, P, B), GetTangentDirection(A, P, B), true};
        } else {
            to = seam;
        }
        previousEnd = to;
        // A section of one pixel (the leading index of the sectioned forms) adds nothing
        // the next section does not start with; the joint at its pixel passes on.
        if (pixelCount < 1 || (pixelCount == 1 && n > 1)) {
            if (!to.known)
                previousEnd = from;
            continue;
        }

        if (IsCorner(from.angle) && int64_t(pixelCount) >= 2 * int64_t(W)) {
            make(first, W + 1, 3, from, Joint{});
            first += W;
            pixelCount -= W;
            from = Joint{};
        }
        int32_t type = straight[k] ? 1 : 2;
        if (pixelCount <= W)
            type = 4;
        if (IsCorner(to.angle)) {
            if (int64_t(pixelCount) < 2 * int64_t(W)) {
                type = 4;
            } else {
                make(first, pixelCount - W, type, from, Joint{});
                make(first + pixelCount - W - 1, W + 1, 3, Joint{}, to);
                continue;
            }
        }
        make(first, pixelCount, type, from, to);
    }
}

} // namespace QorSoftware
