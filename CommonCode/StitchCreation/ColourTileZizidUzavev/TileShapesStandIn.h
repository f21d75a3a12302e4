#pragma once
// The part of the tile shapes and of the photo stitch's design-size rule that the
// colour tiles read: shape type, cell size, pixel rows and grid pitches. Same names
// and members as the full shape classes, which also give outlines, angles and satin
// rungs; this file goes when they are in the module.
#include "Fundamentals/CommonTypes.h"
#include "Graphics/ColourMap32bit.h"

#include <cstdint>
#include <vector>

namespace QorSoftware::StitchCreation {

using CommonTypes::PointI;
using CommonTypes::SizeI;

class CStitchBlock {
public:
    struct Sline {
        int xStart = 0;
        int xEnd = 0; // inclusive
        int y = 0;
        friend bool operator==(const Sline&, const Sline&) = default;
    };
    enum StitchBlockTypes : int32_t { Square = 1, Hexagon = 2, Diamond = 3 };

    virtual ~CStitchBlock() = default;
    CStitchBlock(const CStitchBlock&) = delete;
    CStitchBlock& operator=(const CStitchBlock&) = delete;

    virtual StitchBlockTypes GetStitchBlockType() const = 0;
    virtual SizeI GetCellSize(int tileSize) const = 0;
    // Returns the number of pixels covered.
    virtual int GetShapeScanlines(std::vector<Sline>& lines, SizeI size) const = 0;

    double m_oddRowShift = 0;
    double m_rowPitch = 1;
    double m_columnPitch = 1;
    bool m_diagonal = false;

protected:
    CStitchBlock(double oddRowShift, double rowPitch, double columnPitch)
        : m_oddRowShift(oddRowShift), m_rowPitch(rowPitch), m_columnPitch(columnPitch)
    {
    }
};

class CStitchBlockSquare : public CStitchBlock {
public:
    CStitchBlockSquare() : CStitchBlock(0, 1.0, 1.0) {}
    StitchBlockTypes GetStitchBlockType() const override { return Square; }
    SizeI GetCellSize(int tileSize) const override;
    int GetShapeScanlines(std::vector<Sline>& lines, SizeI size) const override;
};

class CStitchBlockDiamond : public CStitchBlock {
public:
    CStitchBlockDiamond() : CStitchBlock(0.5, 0.5, 1.0) {}
    StitchBlockTypes GetStitchBlockType() const override { return Diamond; }
    SizeI GetCellSize(int tileSize) const override;
    int GetShapeScanlines(std::vector<Sline>& lines, SizeI size) const override;
};

class CStitchBlockHexagon : public CStitchBlock {
public:
    CStitchBlockHexagon() : CStitchBlock(0.75, 0.5, 1.5) {}
    StitchBlockTypes GetStitchBlockType() const override { return Hexagon; }
    SizeI GetCellSize(int tileSize) const override;
    int GetShapeScanlines(std::vector<Sline>& lines, SizeI size) const override;
};

// Design size for a picture: the requested size fitted to the picture's aspect, at
// least 300 units high.
SizeI GetDesignSize(const Graphics::CColourMap32bit* picture, SizeI requested);

} // namespace QorSoftware::StitchCreation
