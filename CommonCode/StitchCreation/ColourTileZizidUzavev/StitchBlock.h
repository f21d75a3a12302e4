/*
 * Lets the tile stitching work with squares, diamonds and hexagons through one interface. A caller
 * gets the cell size first, lays out the grid from it with the pitches and the shift, and then
 * asks for rows, outline, angle or rungs of a single tile. The base class scales the stored
 * outline for all shapes; the rest is left to the derived classes.
 */
#pragma once
// Tile shapes of the colour-tile photo stitch: outline, grid pitches, cell size, the
// pixel rows a tile covers, the stitching angle by grid position and satin rungs.
#include "Fundamentals/CommonTypes.h"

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
    // These values differ from TPSParam::TileType, where Diamond is 0, so one must be mapped to
    // the other and not cast.
    enum StitchBlockTypes : int32_t { Square = 1, Hexagon = 2, Diamond = 3 };

    virtual ~CStitchBlock();
    // The object owns raw arrays that its destructor deletes; a member-wise copy would delete them
    // twice.
    CStitchBlock(const CStitchBlock&) = delete;
    CStitchBlock& operator=(const CStitchBlock&) = delete;

    virtual StitchBlockTypes GetStitchBlockType() const = 0;
    virtual SizeI GetCellSize(int tileSize) const = 0;
    virtual int GetStitchingAngle(int row, int column) const = 0;
    // Scales the template outline to size; the outline is not closed, so the first point is not
    // repeated at the end.
    virtual void GetShapeInfo(std::vector<PointI>& points, std::vector<int>& types, int& count, SizeI size) const;
    // Returns the number of pixels covered.
    virtual int GetShapeScanlines(std::vector<Sline>& lines, SizeI size) const = 0;
    // Every two points form a rung in the shape's base direction; GetSatinObjectInfo turns them to
    // the tile's angle.
    virtual void GetSatinShapeInfo(std::vector<PointI>& points, std::vector<int>& types, int& count, SizeI size,
                                   int unused, bool diagonal) const = 0;

    // The extent of the outline's own coordinates; both sides must be nonzero because GetShapeInfo
    // divides by them.
    SizeI m_templateSize{0, 0};
    PointI* m_outline = nullptr;
    int* m_pointTypes = nullptr;
    int m_pointCount = 0;
    // The shift and the column pitch are fractions of the cell width, the row pitch of the cell
    // height. A hexagon cell of 12 by 10 has rows 5 apart, tiles 18 apart within a row, and odd
    // rows shifted by 9.
    double m_oddRowShift = 0;
    double m_rowPitch = 1;
    double m_columnPitch = 1;
    // Selects the angle set only; the rungs follow the diagonal argument, so both must agree.
    bool m_diagonal = false;

protected:
    CStitchBlock(SizeI templateSize, const PointI* outline, int count, double oddRowShift, double rowPitch,
                 double columnPitch);
    // Rows whose inset from each side is g(i) = round(width x inset(i / n)).
    template <class Inset>
    static int InsetScanlines(std::vector<Sline>& lines, SizeI size, Inset inset);
    // Gives every point type 1 and sets count to the length of the list.
    static void SetSatinPoints(std::vector<PointI>& points, std::vector<int>& types, int& count,
                               std::initializer_list<PointI> list);
};

class CStitchBlockSquare : public CStitchBlock {
public:
    CStitchBlockSquare();
    StitchBlockTypes GetStitchBlockType() const override { return Square; }
    SizeI GetCellSize(int tileSize) const override;
    int GetStitchingAngle(int row, int column) const override;
    int GetShapeScanlines(std::vector<Sline>& lines, SizeI size) const override;
    void GetSatinShapeInfo(std::vector<PointI>& points, std::vector<int>& types, int& count, SizeI size, int unused,
                           bool diagonal) const override;
};

class CStitchBlockDiamond : public CStitchBlock {
public:
    CStitchBlockDiamond();
    StitchBlockTypes GetStitchBlockType() const override { return Diamond; }
    SizeI GetCellSize(int tileSize) const override;
    int GetStitchingAngle(int row, int column) const override;
    int GetShapeScanlines(std::vector<Sline>& lines, SizeI size) const override;
    void GetSatinShapeInfo(std::vector<PointI>& points, std::vector<int>& types, int& count, SizeI size, int unused,
                           bool diagonal) const override;
};

class CStitchBlockHexagon : public CStitchBlock {
public:
    CStitchBlockHexagon();
    StitchBlockTypes GetStitchBlockType() const override { return Hexagon; }
    SizeI GetCellSize(int tileSize) const override;
    int GetStitchingAngle(int row, int column) const override;
    int GetShapeScanlines(std::vector<Sline>& lines, SizeI size) const override;
    void GetSatinShapeInfo(std::vector<PointI>& points, std::vector<int>& types, int& count, SizeI size, int unused,
                           bool diagonal) const override;
};

} // namespace QorSoftware::StitchCreation
