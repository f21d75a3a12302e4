#pragma once
// Small sub-designs and embroidery elements made by the tests.
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <memory>
#include <string>
#include <vector>

namespace QorTest {

// A thread told apart by its code, the red value as text.
inline QorSoftware::Qh4::CEmbThread TestThread(unsigned char r, unsigned char g, unsigned char b)
{
    return QorSoftware::Qh4::MakeEmbThread(r, g, b, 40, QorSoftware::Qh4::MaterialType::Rayon, "Test",
                                           std::to_string(r), "t");
}

// Stitches at the points, a new colour block at each index of blocks; block n has
// the thread of code 10 + n.
inline std::shared_ptr<QorSoftware::Qh4::CEmbSubDesign> TestDesign(std::vector<QorSoftware::CommonTypes::PointI> points,
                                                                   std::vector<size_t> blocks = {0})
{
    using namespace QorSoftware::Qh4;
    auto d = std::make_shared<CEmbSubDesign>();
    size_t block = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        if (block < blocks.size() && blocks[block] == i) {
            d->AddColourStitch(TestThread(uint8_t(10 + block), 0, 0), points[i]);
            ++block;
        } else {
            d->AddStitch(CEmbStitch(points[i], EmbStitchType::Stitch, true, true));
        }
    }
    return d;
}

// An element of a design with bounds (-100, -50, 100, 50) at the position.
inline std::shared_ptr<QorSoftware::EmbroideryEditing::CEmbroidery> TestEmbroidery(
    QorSoftware::CommonTypes::PointF position = {0, 0}, std::vector<size_t> blocks = {0})
{
    auto e = std::make_shared<QorSoftware::EmbroideryEditing::CEmbroidery>();
    e->SetSourceDesign(TestDesign({{-100, -50}, {0, 0}, {50, 0}, {100, 50}}, blocks));
    e->SetPosition(position.x, position.y);
    return e;
}

} // namespace QorTest
