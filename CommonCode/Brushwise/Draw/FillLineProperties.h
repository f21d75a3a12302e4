#pragma once
// The fill and line records every path node carries, their blocks inside a path
// chunk, and the extension fill and line objects those blocks may hold.
//
// Block: version (u8), size (u32, counting itself and the body), body. Colours are
// written A, R, G, B; fractions as bytes (x 256 limited to 255, read / 255).
#include "Fundamentals/CommonTypes.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace QorSoftware {
class IArchiverStream;
}

namespace QorSoftware::Brushwise {

// 0xAARRGGBB.
using Color = std::uint32_t;

// An extension fill or line: a kind byte and the bytes after it, kept as read.
class REVodFill {
public:
    virtual ~REVodFill() = default;
    virtual void WriteChunk(IArchiverStream& out) const = 0;
    // Reads up to end (an absolute position); a read result.
    virtual std::uint32_t ReadChunk(IArchiverStream& in, std::uint64_t end) = 0;
    virtual std::uint8_t GetType() const = 0;
    virtual std::unique_ptr<REVodFill> Clone() const = 0;
    virtual bool Equals(const REVodFill& other) const = 0;
    virtual float GetAdditionalFillMargin() const = 0;
};

class REVodLine {
public:
    virtual ~REVodLine() = default;
    virtual void WriteChunk(IArchiverStream& out) const = 0;
    virtual std::uint32_t ReadChunk(IArchiverStream& in, std::uint64_t end) = 0;
    virtual std::uint8_t GetType() const = 0;
    virtual std::unique_ptr<REVodLine> Clone() const = 0;
    virtual bool Equals(const REVodLine& other) const = 0;
    virtual float GetEffectiveLineWidth() const = 0;
};

// The one form both kinds take: what they mean is the paint-and-draw program's.
template <class Base>
class GenericDUve : public Base {
public:
    GenericDUve() = default;
    GenericDUve(std::uint8_t type, std::vector<std::uint8_t> bytes) : m_type(type), m_bytes(std::move(bytes)) {}
    void WriteChunk(IArchiverStream& out) const override;
    std::uint32_t ReadChunk(IArchiverStream& in, std::uint64_t end) override;
    std::uint8_t GetType() const override { return m_type; }
    bool Equals(const Base& other) const override
    {
        const auto* o = dynamic_cast<const GenericDUve*>(&other);
        return o && o->m_type == m_type && o->m_bytes == m_bytes;
    }
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

private:
    std::uint8_t m_type = 0;
    std::vector<std::uint8_t> m_bytes;
};

class GenericDUveFill final : public GenericDUve<REVodFill> {
public:
    using GenericDUve::GenericDUve;
    std::unique_ptr<REVodFill> Clone() const override { return std::make_unique<GenericDUveFill>(GetType(), Bytes()); }
    float GetAdditionalFillMargin() const override { return 0; }
};

class GenericDUveLine final : public GenericDUve<REVodLine> {
public:
    using GenericDUve::GenericDUve;
    std::unique_ptr<REVodLine> Clone() const override { return std::make_unique<GenericDUveLine>(GetType(), Bytes()); }
    float GetEffectiveLineWidth() const override { return 0; }
};

// A new extension object of the kind byte and every byte after it up to end; result 0.
std::uint32_t ReadChunk_DUveFill(IArchiverStream& in, std::uint64_t end, std::shared_ptr<REVodFill>& fill);
std::uint32_t ReadChunk_DUveLine(IArchiverStream& in, std::uint64_t end, std::shared_ptr<REVodLine>& line);
// None: an empty pointer.
std::shared_ptr<REVodLine> MakeDefaultDUveLine();

struct GradientColor {
    Color color = 0xFF000000;
    std::uint8_t level = 255;
    float position = 0;
    float weight = 0.5f;
    friend bool operator==(const GradientColor&, const GradientColor&) = default;
};

// Where a block's reader must stop: its path chunk's end.
inline constexpr std::uint64_t kNoBlockLimit = std::numeric_limits<std::uint64_t>::max();

struct FillProperties {
    enum OutlineMode : int { RemoveAllFills = 0, RemovePlainFills = 1, Simplify = 2, SimplifyExtensionKinds = 3 };

    CommonTypes::PointF gradientStart{0, 0};
    CommonTypes::PointF gradientEnd{100, 200};
    Color color = 0xFF0000FF;
    std::vector<GradientColor> gradientColors;
    std::array<std::uint32_t, 4> extensionParams{};
    std::int32_t kind = 1; // 0 none, 1 solid colour, 2 gradient, 3 extension fill
    std::int32_t fillRule = 0; // 0 even-odd, 1 non-zero winding
    std::int32_t gradientFlag1 = 0;
    std::int32_t gradientFlag2 = 1;
    std::shared_ptr<REVodFill> extension;

    // Appends the three default stops.
    void InitializeDefaultGradientColours();
    // A kind-3 fill without its object is written with an empty one (kind byte 0).
    void WriteChunk(IArchiverStream& out) const;
    // A read result; 3 for an unknown kind, 2 for a block size below 4 or past limit.
    std::uint32_t ReadChunk(IArchiverStream& in, std::uint64_t limit = kNoBlockLimit);
    static void FilterFillForOutlineMode(FillProperties& fill, int mode);
};

struct LineProperties {
    Color color = 0xFF0000FF;
    bool enabled = true;
    float width = 5.0f; // node units
    std::int32_t style = 0; // 0 plain, 1-4 dashes, 5 extension line
    std::int32_t cap = 2;
    std::int32_t join = 2;
    float miterLimit = 10.0f;
    std::shared_ptr<REVodLine> extension;

    // A style-5 line without its object is written with an empty one (kind byte 0).
    void WriteChunk(IArchiverStream& out) const;
    // 0x10000 for an unknown version; 2 for a block size below 4 or past limit.
    std::uint32_t ReadChunk(IArchiverStream& in, std::uint64_t limit = kNoBlockLimit);
    static void FilterLineForOutlineMode(LineProperties& line, int mode);
};

// Records equal member by member, extension objects by their content.
bool SameFill(const FillProperties& a, const FillProperties& b);
bool SameLine(const LineProperties& a, const LineProperties& b);

// A fraction as a block byte: trunc(f x 256) limited to 0..255.
std::uint8_t FractionToByte(float f);
// A width as the packed integer it is stored as: rounded half away from zero, at least 0.
std::uint64_t WidthToPacked(float width);

} // namespace QorSoftware::Brushwise
