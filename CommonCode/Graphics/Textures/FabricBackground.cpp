/*
 * Computes the colour of one fabric pixel from a grey level and a base colour. The base colour is
 * converted to hue, lightness and saturation once and cached in Impl, since a whole tile asks for
 * the same colour. Each call then shifts the lightness by the level, reduces the saturation by the
 * distance moved and converts back to RGB in integer arithmetic.
 */
#include "Graphics/Textures/FabricBackground.h"

#include <algorithm>
#include <cstdlib>

namespace QorSoftware::Graphics {

namespace {
// No colour word equals it (their top byte is 0), so the first call always converts.
constexpr uint32_t kNoColour = 0xBADCF00Du;
} // namespace

class CSystem8Recolour::Impl {
public:
    // Colour to hue, lightness and saturation on the 240 scale; the last two are kept on 0..255.
    void SetColor(uint32_t colour)
    {
        const int R = colour & 0xFF, G = (colour >> 8) & 0xFF, B = (colour >> 16) & 0xFF;
        const int mx = std::max({R, G, B}), mn = std::min({R, G, B});
        const int sum = mx + mn, d = mx - mn;
        const int L = (sum * 240 + 255) / 510;
        int H, S;
        if (d == 0) {
            H = 160;
            S = 0;
        } else {
            // 61709 is 121 * 510 - 1, so this test is the same as L <= 120, the lower half of the
            // lightness scale. Pure red has sum 255 and d 255, giving L 120, S 240 and H 0.
            if (sum * 240 + 255 <= 61709)
                S = (d * 240 + sum / 2) / sum;
            else
                S = (d * 240 + (510 - sum) / 2) / (510 - sum);
            const int Rd = (mx * 40 + d / 2 - R * 40) / d;
            const int Gd = (mx * 40 + d / 2 - G * 40) / d;
            const int Bd = (mx * 40 + d / 2 - B * 40) / d;
            if (R >= G && R >= B)
                H = Bd - Gd;
            else if (G >= B)
                H = 80 + Rd - Bd;
            else
                H = 160 + Gd - Rd;
            if (H < 0)
                H += 240;
            if (H > 240)
                H -= 240;
        }
        hue = static_cast<uint16_t>(H);
        lightness = static_cast<uint16_t>(L * 255 / 240);
        saturation = static_cast<uint16_t>(S * 255 / 240);
        cached = colour;
    }

    uint16_t hue = 0;
    uint16_t lightness = 0;
    uint16_t saturation = 0;
    uint32_t cached = kNoColour;
};

CSystem8Recolour::CSystem8Recolour() : m_impl(std::make_unique<Impl>()) {}
// Defined here because unique_ptr can only destroy Impl where its type is complete.
CSystem8Recolour::~CSystem8Recolour() = default;

namespace {

// One RGB component for hue position h: it climbs from m1 to m2 over 0..40, holds m2 up to 120,
// falls back by 160 and stays at m1 for the rest. Adding 20 before dividing by 40 rounds to
// nearest.
int Channel(int m1, int m2, int h)
{
    if (h <= 40)
        return m1 + ((m2 - m1) * h + 20) / 40;
    if (h <= 120)
        return m2;
    if (h <= 160)
        return m1 + ((m2 - m1) * (160 - h) + 20) / 40;
    return m1;
}

} // namespace

uint32_t CSystem8Recolour::operator()(int level, uint32_t colour)
{
    colour &= 0x00FFFFFFu;
    if (colour != m_impl->cached)
        m_impl->SetColor(colour);
    const int lightness = m_impl->lightness;
    int n = static_cast<int>(level + (lightness * 0.9 - 50.0));
    // Taken before n is clamped, so a level that overshoots the range still costs its full
    // distance in saturation. Pure red (lightness 127, saturation 255) at level 128 gives n = 192
    // and s = 190, and ends as 238, 145, 145.
    int s = m_impl->saturation - std::abs(lightness - n);
    n = std::clamp(n, 0, 255);
    s = std::clamp(s, 0, 255);
    const int L = n * 240 / 255;
    // True for s of 0 or 1, where S would round down to 0 and the result is a plain grey.
    if (s * 240 < 255) {
        const uint32_t g = static_cast<uint32_t>(L * 255 / 240);
        return g | g << 8 | g << 16;
    }
    const int S = s * 240 / 255;
    const int m2 = L <= 120 ? (L * (240 + S) + 120) / 240 : L + S - (L * S + 120) / 240;
    const int m1 = 2 * L - m2;
    const int hue = m_impl->hue;
    int hr = hue + 80;
    if (hr > 240)
        hr -= 240;
    int hg = hue;
    if (hg > 240)
        hg -= 240;
    int hb = hue - 80;
    if (hb < 0)
        hb += 240;
    auto scale = [](int c) { return static_cast<uint32_t>((c * 255 + 120) / 240); };
    return scale(Channel(m1, m2, hr)) | scale(Channel(m1, m2, hg)) << 8 | scale(Channel(m1, m2, hb)) << 16;
}

} // namespace QorSoftware::Graphics
