// Writes the paint-and-draw sample (samples/Flower.bwd): the flower's outline as a
// drawing, six filled petals in a group, a centre without a line, a stem drawn as a
// Bezier path with a line, and a leaf. Node ids are fixed, so the file is the same on
// every run. Run by hand when the sample must change; a test checks the shipped file is
// what this writes.
#include "Brushwise/Application/BwdFormat.h"
#include "Brushwise/Draw/PathBase.h"
#include "Fundamentals/ArchiverStream.h"
#include "Platform/Foundation/SaveTransaction.h"

#include <cmath>
#include <cstdio>
#include <string>

using namespace QorSoftware;
using namespace QorSoftware::Brushwise;

namespace {

constexpr double kPi = 3.14159265358979;

// Ids 0x51 0x0R 0 ... n: one per node, in the order they are made.
void FixedId(CNode& node, std::uint8_t& next)
{
    UUID id{};
    id[0] = 0x51;
    id[15] = next++;
    node.SetObjectID(id);
}

// A closed smooth curve; the last point repeats the first exactly.
std::shared_ptr<CQorCurvePath> ClosedCurve(std::vector<PointF> points, Color fill, bool line, Color lineColour,
                                           std::uint8_t& id)
{
    points.push_back(points.front());
    std::vector<int> corners(points.size(), 0);
    corners.front() = corners.back() = 1;
    auto path = std::shared_ptr<CQorCurvePath>(MakeQorCurvePath());
    path->AddCurve(points.data(), corners.data(), points.size());
    path->fill.kind = 1;
    path->fill.color = fill;
    path->line.enabled = line;
    path->line.color = lineColour;
    path->line.width = 6;
    FixedId(*path, id);
    return path;
}

PointF Polar(double angle, double radius, double cx = 0, double cy = 0)
{
    return {float(std::lround((cx + radius * std::cos(angle)) * 10) / 10.0),
            float(std::lround((cy + radius * std::sin(angle)) * 10) / 10.0)};
}

std::shared_ptr<CQorCurvePath> Petal(double angle, std::uint8_t& id)
{
    const double side = 0.42;
    std::vector<PointF> pts{Polar(angle, 60),         Polar(angle - side, 170), Polar(angle - 0.2, 290),
                            Polar(angle, 320),        Polar(angle + 0.2, 290),  Polar(angle + side, 170)};
    auto petal = ClosedCurve(pts, 0xFFE0559Au, true, 0xFF8E2458u, id);
    petal->SetName(L"Petal");
    return petal;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string output = argc > 1 ? argv[1] : "samples/Flower.bwd";
    std::uint8_t id = 1;
    CRoot root;
    FixedId(root, id);

    // The stem first, so the flower is drawn over its top.
    auto stem = std::shared_ptr<CQorBezierPath>(MakeQorBezierPath());
    const std::vector<PointF> triples{{0, 0},    {0, 0},    {0, 120}, {40, 300}, {30, 420},
                                      {20, 540}, {-20, 720}, {-30, 820}, {-30, 820}};
    const std::vector<StatesBezierPoint> states{ControlPoint, CornerAnchor, ControlPoint, ControlPoint, SmoothAnchor,
                                                ControlPoint, ControlPoint, CornerAnchor, ControlPoint};
    stem->AddCurveWithPointTriples(triples.data(), states.data(), triples.size());
    stem->fill.kind = 0;
    stem->line.color = 0xFF2F7D32u;
    stem->line.width = 24;
    stem->line.cap = 2;
    stem->SetName(L"Stem");
    FixedId(*stem, id);
    root.ChildAdd(stem);

    auto leaf = ClosedCurve({{30, 520}, {150, 430}, {300, 440}, {180, 540}}, 0xFF4CAF50u, true, 0xFF2F7D32u, id);
    leaf->SetName(L"Leaf");
    root.ChildAdd(leaf);

    auto petals = std::make_shared<CGroup>();
    petals->SetName(L"Petals");
    FixedId(*petals, id);
    for (int i = 0; i < 6; ++i)
        petals->ChildAdd(Petal(-kPi / 2 + i * kPi / 3, id));
    root.ChildAdd(petals);

    std::vector<PointF> disc;
    for (int i = 0; i < 8; ++i)
        disc.push_back(Polar(i * kPi / 4, 75));
    auto centre = ClosedCurve(disc, 0xFFF6C12Bu, false, 0, id);
    centre->SetName(L"Centre");
    root.ChildAdd(centre);

    SavePFFFSource source;
    source.documentSize = CommonTypes::SizeI{1000, 1400};
    source.root = &root;
    Archivers::MemoryStreamRW stream;
    if (SavePFFFV1(stream, source)) {
        std::fprintf(stderr, "cannot write %s\n", output.c_str());
        return 1;
    }
    QorPlatform::Foundation::SaveTransaction save;
    const auto& bytes = stream.Bytes();
    if (!save.Stage(output, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())) || !save.Commit()) {
        std::fprintf(stderr, "cannot write %s\n", output.c_str());
        return 1;
    }
    std::printf("%s\n", output.c_str());
    return 0;
}
