#pragma once
// Embroidery elements with appliqué pieces, for the element's, the list's and the
// appliqué tools' tests.
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "EmbroideryEditing/tests/support/TestDesigns.h"
#include "Qh4/Emb/AppliqueData.h"

#include <memory>
#include <vector>

namespace QorTest {

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using CommonTypes::PointF;
using CommonTypes::PointI;
using Qh4::AppliqueData;

// A square piece of side 40 centred on the point, as a fabric appliqué.
inline QorSoftware::Qh4::CEmbStitch Piece(PointI at, uint16_t rotation = 0, Qh4::AppliqueType type = Qh4::AppliqueType::FabricApplique)
{
    Qh4::CEmbStitch s(at, Qh4::EmbStitchType::Applique, true, true);
    auto data = std::make_unique<AppliqueData>();
    const float x = float(at.x), y = float(at.y);
    data->shapes = {{{{x - 20, y - 20}, true}, {{x + 20, y - 20}, true}, {{x + 20, y + 20}, true}, {{x - 20, y + 20}, true}}};
    data->type = type;
    data->rotation = rotation;
    data->position = PointF{x, y};
    s.stitchData = std::move(data);
    return s;
}

// Stitches 0 to 7 along x; pieces at stitch indices 2, 4 and 6 (the last two overlap).
inline std::shared_ptr<QorSoftware::EmbroideryEditing::CEmbroidery> ThreePieces()
{
    auto d = TestDesign({{-100, 0}, {-80, 0}});
    d->AddStitch(Piece({-50, 0}));
    d->AddStitch(Qh4::CEmbStitch({0, 0}, Qh4::EmbStitchType::Stitch, true, true));
    d->AddStitch(Piece({30, 0}));
    d->AddStitch(Qh4::CEmbStitch({60, 0}, Qh4::EmbStitchType::Stitch, true, true));
    d->AddStitch(Piece({45, 0}));
    d->AddStitch(Qh4::CEmbStitch({100, 0}, Qh4::EmbStitchType::Stitch, true, true));
    auto e = std::make_shared<CEmbroidery>();
    e->SetSourceDesign(d);
    e->SetPosition(0, 0);
    return e;
}

// A closed square outline (0, 0) to (100, 100) sewn before a colour change: one
// quick-appliqué piece.
inline std::shared_ptr<Qh4::CEmbSubDesign> QuickPieceDesign()
{
    std::vector<PointI> points;
    for (int i = 0; i <= 100; i += 20)
        points.push_back({i, 0});
    for (int i = 20; i <= 100; i += 20)
        points.push_back({100, i});
    for (int i = 80; i >= 0; i -= 20)
        points.push_back({i, 100});
    for (int i = 80; i >= 0; i -= 20)
        points.push_back({0, i});
    const size_t stop = points.size();
    points.push_back({300, 300});
    points.push_back({320, 300});
    return TestDesign(points, {0, stop});
}

// A closed square outline (-40, -40) to (40, 40), corners, first point repeated last.
inline std::vector<AppliqueData::Point_Corner> Square(float h = 40)
{
    return {{{-h, -h}, true}, {{h, -h}, true}, {{h, h}, true}, {{-h, h}, true}, {{-h, -h}, true}};
}

// One design, symmetric about the origin so that its placement is the identity:
// 0 colour (-200, -100), 1 stitch, 2 colour (0, 50), 3 stop (100, -50), 4 the piece,
// 5 stitch (200, 100).
inline std::shared_ptr<CEmbroidery> PieceDesign(std::vector<std::vector<AppliqueData::Point_Corner>> shapes,
                                               Qh4::AppliqueType type, bool commands = true)
{
    auto d = commands ? QorTest::TestDesign({{-200, -100}, {-150, 0}, {0, 50}}, {0, 2})
                      : QorTest::TestDesign({{-200, -100}, {-150, 0}, {0, 50}}, {});
    d->AddStitch(Qh4::CEmbStitch({100, -50}, commands ? Qh4::EmbStitchType::Stop : Qh4::EmbStitchType::Stitch, true,
                                 true));
    Qh4::CEmbStitch piece({0, 0}, Qh4::EmbStitchType::Applique, true, true);
    auto data = std::make_unique<AppliqueData>();
    data->shapes = std::move(shapes);
    data->type = type;
    data->position = {0, 0};
    piece.stitchData = std::move(data);
    d->AddStitch(std::move(piece));
    d->AddStitch(Qh4::CEmbStitch({200, 100}, Qh4::EmbStitchType::Stitch, true, true));
    auto e = std::make_shared<CEmbroidery>();
    e->SetSourceDesign(d);
    e->SetPosition(0, 0);
    return e;
}

} // namespace QorTest
