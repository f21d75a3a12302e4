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

// A solid block of zigzag stitches 4 units apart per rectangle, which the cut lines see
// as one area; the first block starts a colour.
inline std::vector<QorSoftware::CommonTypes::PointI> Block(QorSoftware::CommonTypes::RectI r)
{
    std::vector<QorSoftware::CommonTypes::PointI> points;
    bool left = true;
    for (int y = r.top; y <= r.bottom; y += 4) {
        points.push_back({left ? r.left : r.right, y});
        points.push_back({left ? r.right : r.left, y});
        left = !left;
    }
    return points;
}

inline std::shared_ptr<QorSoftware::EmbroideryEditing::CEmbroidery> DesignOf(
    const std::vector<QorSoftware::CommonTypes::RectI>& blocks)
{
    using namespace QorSoftware::Qh4;
    auto d = std::make_shared<CEmbSubDesign>();
    bool first = true;
    for (const auto& b : blocks) {
        for (const auto& p : Block(b)) {
            if (first)
                d->AddColourStitch(MakeEmbThread(1, 2, 3, 40, MaterialType::Rayon, "T", "1", "t"), p);
            else
                d->AddStitch(CEmbStitch(p, EmbStitchType::Stitch, true, true));
            first = false;
        }
    }
    auto e = std::make_shared<QorSoftware::EmbroideryEditing::CEmbroidery>();
    e->SetSourceDesign(d);
    return e;
}

} // namespace QorTest
