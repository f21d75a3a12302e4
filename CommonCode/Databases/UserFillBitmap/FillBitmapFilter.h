#pragma once
// A picture made into a user fill pattern: a two-colour bitmap whose set pixels in a row
// are needle points (the row wraps round), with no stitch shorter than a minimum gap and
// long empty stretches given regular points.
#include "Graphics/BWMap.h"
#include "Graphics/ColourMap32bit.h"

#include <array>
#include <cstdint>
#include <vector>

namespace QorSoftware::Graphics {

// The largest picture side the fill pattern import takes.
inline constexpr int kMaxUserFillPictureSide = 700;

class IMonoBitmap {
public:
    virtual ~IMonoBitmap() = default;
    virtual bool GetPixel(unsigned x, unsigned y) const = 0;
    virtual void SetPixel(unsigned x, unsigned y, bool value) = 0;
    virtual unsigned GetWidth() const = 0;
    virtual unsigned GetHeight() const = 0;
};

// Over a map the caller keeps.
class MonoBitmap : public IMonoBitmap {
public:
    explicit MonoBitmap(BWMap& map) : m_map(map) {}
    bool GetPixel(unsigned x, unsigned y) const override { return m_map.GetPixel(int(x), int(y)); }
    void SetPixel(unsigned x, unsigned y, bool value) override;
    unsigned GetWidth() const override { return unsigned(m_map.GetSize().width); }
    unsigned GetHeight() const override { return unsigned(m_map.GetSize().height); }

private:
    BWMap& m_map;
};

// The satin-style stagger: row offsets, in 120ths of the step, by row modulo 120.
extern const std::array<int, 120> FillPositions;

class CFillBitmapFilter {
public:
    CFillBitmapFilter(IMonoBitmap& bitmap, int rowPeriod, int minimumGap, int step);

    void PrepareRandomRowData();
    bool GetFillPatternPositions(int index);
    void GetSatinFillPositions();
    void GetCheckerPatternPositions(int step, int limit, int multiplier);

    void Process();
    void ProcessRow(int row);
    void PrepareRandomRow(int row);
    bool EnsurePixelsAreaNotAllSameColour(int row);
    void RemoveSolidWhiteness(int row);
    void EnforceMinMaxGap(int row);
    void LongStitchProcessRow(int row, int from, int to);
    int EnforceMaxGap(int from, int to, int row);
    int EnforceMinGap(int low, int high, int row);

    const std::vector<int>& RowOffsets() const { return m_rowOffsets; }
    const std::vector<int>& RegularPositions() const { return m_regular; }

private:
    bool Get(int x, int row) const;
    void Set(int x, int row, bool value);
    bool IsRegular(int x) const;

    int m_step;
    int m_minimumGap;
    int m_rowPeriod;
    bool m_endToggle = false;
    IMonoBitmap& m_bitmap;
    int m_width;
    int m_height;
    std::vector<int> m_regular;
    std::vector<int> m_rowOffsets;
};

namespace FillPatternDB {

// The compressed pattern (CompressRLE) of the picture; empty for a picture narrower
// than 2 pixels or without rows.
std::vector<uint8_t> PrepareImageForUserFillDB(const CColourMap32bit& picture);
std::vector<uint8_t> PrepareImageForUserFillDB(const BWMap& map);
// The border is mostly set: a dark drawing on a light picture.
bool IsBlackOnWhite(const IMonoBitmap& bitmap);
void Invert(IMonoBitmap& bitmap);

} // namespace FillPatternDB

} // namespace QorSoftware::Graphics
