/*
 * Gives drawing code a thread's colour at a distance along it. A caller takes an iterator from the
 * factory, advances it with Move, reads linear channels with Get and packs them for display with
 * Convert. The variegated iterator gets both the building and the reading of its bands from one
 * policy class, so the two must agree on which PerColour fields are filled.
 */
#pragma once
// Colour of a thread along its sewn length, in linear light (0 to 4095.9375 per
// channel), and the gamma table between display bytes and linear light.
#include "Qh4Values/EmbThread.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QorSoftware::Qh4 {

struct GammaTable {
    uint16_t toLinear[256];
    uint8_t toDisplay[4096];
};

const GammaTable& gamma();

// A display byte as a linear channel value.
inline float LinearOf(uint32_t byte)
{
    // The mask lets callers pass a whole colour word shifted down to the wanted channel. Dividing
    // by 16 brings 65535 to 4095.9375, which truncates to 4095, the last index of toDisplay.
    return float(gamma().toLinear[byte & 0xFF]) / 16.0f;
}

} // namespace QorSoftware::Qh4

namespace QorSoftware::Qh4::Drawing {

class IDD3DColourIterator {
public:
    virtual ~IDD3DColourIterator() = default;
    virtual void Move(uint32_t distance) = 0;
    virtual void SetPosition(uint32_t position) = 0;
    virtual uint32_t GetPosition() const = 0;
    virtual void Get(float& red, float& green, float& blue) = 0;

    // Linear values 0..4095 to a 0x00BBGGRR word.
    static uint32_t Convert(float red, float green, float blue)
    {
        // Channels are truncated to table indices without a check, so each must be at least 0 and
        // below 4096.
        const auto& t = gamma().toDisplay;
        return uint32_t(t[int(red)]) | uint32_t(t[int(green)]) << 8 | uint32_t(t[int(blue)]) << 16;
    }
};

class SimpleColourIterator final : public IDD3DColourIterator {
public:
    explicit SimpleColourIterator(uint32_t colour)
        : m_red(LinearOf(colour)), m_green(LinearOf(colour >> 8)), m_blue(LinearOf(colour >> 16))
    {
    }
    void Move(uint32_t) override {}
    void SetPosition(uint32_t) override {}
    uint32_t GetPosition() const override { return 0; }
    void Get(float& red, float& green, float& blue) override
    {
        red = m_red;
        green = m_green;
        blue = m_blue;
    }

    float m_red, m_green, m_blue;
};

struct PerColour {
    PerColour(int32_t startPosition, uint32_t colour)
        : red(LinearOf(colour)), green(LinearOf(colour >> 8)), blue(LinearOf(colour >> 16)), start(startPosition)
    {
    }
    float red, green, blue;
    // Filled in by the blending policy alone; the other leaves them 0 and reads the plain
    // channels.
    float slopeRed = 0, slopeGreen = 0, slopeBlue = 0;
    float offsetRed = 0, offsetGreen = 0, offsetBlue = 0;
    int32_t start;

    // The band search compares a bare position with an entry, so no temporary PerColour is needed;
    // entries must be in ascending order of start.
    friend bool operator<(const PerColour& p, float v) { return float(p.start) < v; }
    friend bool operator<(float v, const PerColour& p) { return v < float(p.start); }
};

struct DD3D_WithBlend {
    virtual ~DD3D_WithBlend() = default;
    static void AddPerColour(uint32_t c1, uint32_t c2, int32_t start, int32_t end, std::vector<PerColour>& out);
    static void Colour(const PerColour& p, float position, float& r, float& g, float& b)
    {
        r = p.slopeRed * position + p.offsetRed;
        g = p.slopeGreen * position + p.offsetGreen;
        b = p.slopeBlue * position + p.offsetBlue;
    }
};

// Ignores the next colour and the end: a band holds its colour until the next one starts.
struct DD3D_WithoutBlend {
    virtual ~DD3D_WithoutBlend() = default;
    static void AddPerColour(uint32_t c1, uint32_t, int32_t start, int32_t, std::vector<PerColour>& out)
    {
        out.emplace_back(start, c1);
    }
    static void Colour(const PerColour& p, float, float& r, float& g, float& b)
    {
        r = p.red;
        g = p.green;
        b = p.blue;
    }
};

template <class Policy>
class VariegatedColourIterator final : public IDD3DColourIterator, public Policy {
public:
    explicit VariegatedColourIterator(const CEmbThread& thread);
    void Move(uint32_t distance) override;
    // Stored without wrapping; the next Move brings it back into the cycle.
    void SetPosition(uint32_t position) override { m_position = float(position); }
    uint32_t GetPosition() const override { return uint32_t(m_position); }
    void Get(float& red, float& green, float& blue) override;

    float m_position = 0;
    float m_cycleLength = 0;
    std::vector<PerColour> m_perColours;
};

// The member definitions are in the source file, which instantiates these two; another policy
// needs its own pair of lines.
extern template class VariegatedColourIterator<DD3D_WithBlend>;
extern template class VariegatedColourIterator<DD3D_WithoutBlend>;

// Plain colour for 1 or more than 10 entries; variegated for 2 to 10.
std::unique_ptr<IDD3DColourIterator> MakeColourIteratorFromThread(const CEmbThread& thread);

} // namespace QorSoftware::Qh4::Drawing
