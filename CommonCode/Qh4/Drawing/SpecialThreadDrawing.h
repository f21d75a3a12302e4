/*
 * Turns each opaque square into a 4 x 4 patch of translucent ones before it reaches the real
 * renderer, and declares the functions that draw a design in special passes. FeltingRenderer
 * implements the same interface as its target, so a drawer can use either. Because a patch is
 * larger than its square, the row and column tests are widened before they go to the target.
 */
#pragma once
// Threads with effects drawn in their passes: twin and dual needles as two threads,
// felting needles through a renderer that spreads every square into a soft patch.
#include "Qh4/Drawing/DD3DRenderer.h"
#include "Qh4/Drawing/DrawEmbDesign3D.h"
#include "Qh4/Drawing/DrawLoop.h"
#include "Qh4/Drawing/EmbStitchDrawingParams.h"

#include <memory>

namespace QorSoftware::Qh4::Drawing {

template <class Interface>
class FeltingRenderer : public Interface {
public:
    // The target is borrowed and must outlive the wrapper.
    FeltingRenderer(Interface* target, bool spread) : m_target(target), m_felting(spread) {}

    void operator()(float x, float y, float w, float h, unsigned r, unsigned g, unsigned b) override
    {
        if (!m_felting) {
            (*m_target)(x, y, w, h, r, g, b);
            return;
        }
        // The entries are alphas for the target's translucent overload. The patch reaches two
        // squares back and two forward from the square's corner: with x = 10 and w = 2 the columns
        // start at 6, 8, 10 and 12 and end at 14.
        static const unsigned kPattern[4][4] = {{5, 28, 38, 28}, {5, 28, 56, 64}, {56, 28, 38, 64}, {76, 64, 38, 28}};
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col)
                (*m_target)(x + float(col - 2) * w, y + float(row - 2) * h, w, h, kPattern[row][col], r, g, b);
    }
    // Squares that already carry an alpha are not spread, even when felting.
    void operator()(float x, float y, float w, float h, unsigned a, unsigned r, unsigned g, unsigned b) override
    {
        (*m_target)(x, y, w, h, a, r, g, b);
    }
    void Flush() override { m_target->Flush(); }
    bool CalculateNbOfSections(CommonTypes::PointI, CommonTypes::PointI, int32_t& count) override
    {
        // When this returns false, count is left untouched.
        if (!m_felting)
            return false;
        count = 1;
        return true;
    }
    bool ReachesRows(float y, float height) const override
    {
        // Without the widening, a square just outside the target's rows would be skipped although
        // its patch reaches into them.
        if (m_felting)
            SpreadRows(y, height);
        return m_target->ReachesRows(y, height);
    }
    bool WithinRows(float y, float height) const override
    {
        if (m_felting)
            SpreadRows(y, height);
        return m_target->WithinRows(y, height);
    }
    bool ReachesColumns(float x, float width) const override
    {
        // The patch extends equally in both directions, so the row helper serves for columns as
        // well.
        if (m_felting)
            SpreadRows(x, width);
        return m_target->ReachesColumns(x, width);
    }
    bool WithinColumns(float x, float width) const override
    {
        if (m_felting)
            SpreadRows(x, width);
        return m_target->WithinColumns(x, width);
    }
    bool SpreadsSquares() const override { return m_felting; }
    void DocToBmp(float& x, float& y) const override { m_target->DocToBmp(x, y); }
    void BmpToDoc(float& x, float& y) const override { m_target->BmpToDoc(x, y); }

private:
    Interface* m_target;
    bool m_felting;
};

DrawLoop::EDrawOneColourResult DrawColour3DSpecialForOneColour(
    const CommonTypes::PointI& offset, const CEmbThread& thread, CDrawEmbDesign3D& main, int32_t& index,
    std::unique_ptr<IIterator<CEmbStitch>>& reader, SpecialDrawData& special, const BitmapFromDesignTransform& transform,
    const CutOutFill& fill, const EmbStitchDrawOpCallback& callback, EmbStitchDrawingFlags flags);

void DrawDesign3DSpecial(const IEmbSubDesign& design, const CommonTypes::PointI& offset, CDrawEmbDesign3D& main,
                         const BitmapFromDesignTransform& transform, const CutOutFill& fill,
                         const EmbStitchDrawOpCallback& callback, EmbStitchDrawingFlags flags);

} // namespace QorSoftware::Qh4::Drawing
