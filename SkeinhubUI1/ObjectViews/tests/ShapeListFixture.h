#pragma once
// The border-shape and Direve-shape files of the tests, written once per process before
// the process-wide lists first load (they load once and are kept until exit).
// Border shapes: 0 a 200 × 100 rectangle, 1 a 100 × 100 square, 2 a single point,
// 3 a 40 × 120 upright rectangle. Direve shapes: 0 a triangle 90 wide and 60 high,
// 1 a 100 × 50 rectangle, 2 a flat line 80 long.
#include "Databases/BorderDatabase.h"
#include "Fundamentals/tests/ResourceTestFolder.h"

#include <memory>
#include <vector>

namespace ShapeListFixture {

using QorSoftware::CommonTypes::PointI;
using QorSoftware::Databases::CBorderDatabase;
using QorSoftware::Databases::CBorderShape;

inline std::shared_ptr<CBorderShape> Corners(std::vector<PointI> points)
{
    auto s = std::make_shared<CBorderShape>();
    s->m_corners.assign(points.size(), 1);
    s->m_points = std::move(points);
    return s;
}

inline std::string Bytes(const std::vector<std::shared_ptr<CBorderShape>>& shapes)
{
    CBorderDatabase db;
    for (const auto& s : shapes)
        db.AddShape(s);
    QorSoftware::MemoryWriteArchiverT<QorSoftware::CBaseArchiver> ar;
    db.Save(ar, QorSoftware::Databases::kBorderVersion0300);
    const auto bytes = ar.GetBytes();
    return std::string(bytes.begin(), bytes.end());
}

// Installs the settings naming both files; call before anything reads a shape list.
inline void Install()
{
    static QorTest::ScratchFolder* folder = [] {
        auto* f = new QorTest::ScratchFolder;
        f->write("BorderShapes.bdr",
                 Bytes({Corners({{0, 0}, {200, 0}, {200, 100}, {0, 100}, {0, 0}}),
                        Corners({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}), Corners({{5, 5}}),
                        Corners({{0, 0}, {40, 0}, {40, 120}, {0, 120}, {0, 0}})}));
        f->write("DireveShapes.bdr", Bytes({Corners({{0, 0}, {90, 0}, {45, 60}, {0, 0}}),
                                            Corners({{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}}),
                                            Corners({{0, 0}, {80, 0}})}));
        return f;
    }();
    QorTest::InstallSettings(
        {{"BorderShapes", folder->wpath("BorderShapes.bdr")}, {"DireveShapes", folder->wpath("DireveShapes.bdr")}});
}

} // namespace ShapeListFixture
