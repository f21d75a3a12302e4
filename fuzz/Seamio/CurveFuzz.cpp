// Curves from fuzzed control points, weights, flags and point counts, Bezier
// and B-spline, edited, queried and with fuzzed rows of windows laid along
// them by every height and width alignment, wrapping or not.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/FuzzBytes.h"
#include "Seamio/Shapes/Curve.h"

namespace {

// About one value in sixteen is a raw bit pattern. The rest are a signed 16-bit number times 1 to
// 8, so they stay within -262144 to 262136 and are finite. For example, kind 18 gives the factor 1
// + 18 % 8 = 3.
float fuzzFloat(QorFuzz::Reader& in)
{
    const std::uint8_t kind = in.byte();
    if (kind % 16 == 0) {
        // any bit pattern: infinities and NaNs included
        const std::uint32_t bits = in.word();
        float f = 0.0f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    return static_cast<float>(static_cast<std::int16_t>(in.word() & 0xFFFF)) * static_cast<float>(1 + kind % 8);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QorFuzz::Reader in{data, size};
    using C = Curve<float>;
    C::ControlPoints cps;
    for (int i = 0, n = in.byte() % 48; i < n; ++i) {
        C::CURVE_CP cp;
        cp.x = fuzzFloat(in);
        cp.y = fuzzFloat(in);
        const std::uint8_t w = in.byte();
        // Seven out of eight weights are 0, 0.25, 0.5, 0.75 or 1. The others can be negative, huge
        // or NaN.
        cp.weight = w % 8 == 0 ? fuzzFloat(in) : static_cast<float>(w % 5) / 4.0f;
        const std::uint8_t f = in.byte();
        cp.sharp = f & 1;
        cp.connected = (f & 2) == 0;
        cp.closed = (f & 4) != 0;
        cps.push_back(cp);
    }
    // a bounded point count: the curve allocates points per piece
    const int points = static_cast<int>(in.byte() % 200) - 2;
    const auto calculation = static_cast<C::CURVE_CALCULATION>(in.byte() % 3);
    C curve;
    curve.SetControlPointVector(cps, calculation);
    // points lies between -2 and 197, so zero and negative counts are tried as well as ordinary
    // ones.
    curve.ComputeCurve(points);
    const std::uint8_t edit = in.byte();
    if (edit & 1) curve.Rotate(static_cast<short>(in.word()), fuzzFloat(in), fuzzFloat(in));
    if (edit & 2) curve.Mirror(edit & 4, edit & 8, fuzzFloat(in), fuzzFloat(in));
    if (edit & 16) curve.Scale(fuzzFloat(in), fuzzFloat(in), fuzzFloat(in), fuzzFloat(in));
    // Computing again with the same count covers control points that the edits above have already
    // moved.
    if (edit & 32) curve.ComputeCurve(points);
    // The centre is asked of a copy, so copying an edited curve is exercised too.
    C copy(curve);
    C::Coordinate centre;
    copy.GetCurveCentre(centre);

    float length = 0.0f;
    C::Coordinate s, e;
    curve.getCurvePointRadius(fuzzFloat(in), fuzzFloat(in), length, s, e);
    // An empty curve has no point to stand on, and the modulo below would divide by zero.
    if (!curve.Coords().empty()) {
        float angle = 0.0f;
        const std::size_t at = in.byte() % curve.Coords().size();
        curve.getCurvePointSharp(curve.Coords().begin() + static_cast<std::ptrdiff_t>(at), s, angle);
        curve.getCurvePoint(curve.Coords().begin() + static_cast<std::ptrdiff_t>(at), fuzzFloat(in), s, angle);
    }

    for (int round = 0, rounds = 1 + in.byte() % 3; round < rounds; ++round) {
        // The row may be empty and holds at most 39 windows.
        std::vector<Window_T<float>> windows(static_cast<std::size_t>(in.byte() % 40));
        const bool same = in.byte() & 1;
        for (Window_T<float>& w : windows) {
            w.Width = same ? 10.0f : fuzzFloat(in);
            w.Height = same ? 5.0f : fuzzFloat(in);
            w.Flags = in.byte();
        }
        // The casts cover -1 to 4 for the height and -1 to 7 for the width.
        const auto height = static_cast<C::CURVE_ALIGNMENT_HEIGHT>(static_cast<int>(in.byte() % 6) - 1);
        const auto width = static_cast<C::CURVE_ALIGNMENT_WIDTH>(static_cast<int>(in.byte() % 9) - 1);
        const float gap = fuzzFloat(in);
        C::CURVE_STATUS status = C::CURVE_STATUS_OK;
        const std::size_t before = windows.size();
        // AlignToCurve works on the vector in place. It may change the windows but must keep their
        // number, whatever status it reports.
        curve.AlignToCurve(height, width, gap, in.byte() & 1, windows, status);
        // every window comes back
        if (windows.size() != before) __builtin_trap();
    }
    return 0;
}
