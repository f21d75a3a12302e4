/*
 * Stands in for a drawing surface in tests: both fill operators append to one list in call order,
 * so a test can read back exactly what was drawn.
 */
#pragma once
// A renderer that keeps every square it is asked for, with an identity mapping.
#include "Qh4/Drawing/DD3DRenderer.h"

#include <vector>

namespace QorTest {

struct Square {
    float x, y, width, height;
    unsigned alpha, r, g, b;
};

class RecordingRenderer : public QorSoftware::Qh4::Drawing::IDD3DRenderer {
public:
    void operator()(float x, float y, float w, float h, unsigned r, unsigned g, unsigned b) override
    {
        // A call without alpha is stored as 256, which keeps it distinct from an explicit 255.
        squares.push_back({x, y, w, h, 256, r, g, b});
    }
    void operator()(float x, float y, float w, float h, unsigned a, unsigned r, unsigned g, unsigned b) override
    {
        squares.push_back({x, y, w, h, a, r, g, b});
    }
    bool CalculateNbOfSections(QorSoftware::CommonTypes::PointI, QorSoftware::CommonTypes::PointI,
                               int32_t& count) override
    {
        if (!ownCount)
            return false;
        count = *ownCount;
        return true;
    }
    void DocToBmp(float&, float&) const override {}
    void BmpToDoc(float&, float&) const override {}

    std::vector<Square> squares;
    // Not owned, so the number must outlive the calls; null makes CalculateNbOfSections return
    // false and leave count untouched.
    const int32_t* ownCount = nullptr;
};

} // namespace QorTest
