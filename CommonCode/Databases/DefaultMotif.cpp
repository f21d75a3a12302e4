#include "Databases/DefaultMotif.h"

#include "Fundamentals/Base64.h"

#include <cmath>

namespace QorSoftware::Data {

namespace {
constexpr double kPi = 3.14159265358979323846;
// How far the arch leans back at its sides, so that its run is not a plain bump.
constexpr double kLean = 40.0;

// Half away from zero, as the motif code rounds.
std::int32_t Round(double v) { return v > 0 ? std::int32_t(v + 0.5) : -std::int32_t(0.5 - v); }

void PutInt(std::vector<std::uint8_t>& out, std::int32_t v)
{
    const auto u = std::uint32_t(v);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(std::uint8_t(u >> shift));
}
} // namespace

std::vector<std::uint8_t> MakeDefaultMotifData()
{
    std::vector<std::uint8_t> out;
    PutInt(out, kDefaultMotifPointCount);
    const int last = kDefaultMotifPointCount - 1;
    for (int i = 0; i <= last; ++i) {
        const double t = double(i) / last;
        const double x = kDefaultMotifWidth * t - kLean * std::sin(2 * kPi * t);
        const double y = kDefaultMotifHeight * 0.5 * (1 - std::cos(2 * kPi * t));
        PutInt(out, Round(x));
        PutInt(out, Round(y));
        out.push_back(i == 0 || i == last ? 1 : 0); // corners at the ends, a curve between
    }
    return out;
}

const std::string& DefaultMotifText()
{
    static const std::string text = [] {
        const auto bytes = MakeDefaultMotifData();
        return base64_encode(bytes.data(), std::uint32_t(bytes.size()));
    }();
    return text;
}

} // namespace QorSoftware::Data
