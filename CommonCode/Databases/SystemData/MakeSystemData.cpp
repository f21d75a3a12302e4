// Writes the system data files the suite installs: the system motif database and the
// border and repeat shape catalogues, from motifs and shapes drawn here.
//   qor_make_system_data <output folder>
#include "Databases/BorderDatabase.h"
#include "Databases/DefaultMotif.h"
#include "Databases/MotifDatabase.h"
#include "Databases/StoredTextForm.h"
#include "Fundamentals/TextConversions.h"
#include "Platform/Foundation/AtomicFile.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Databases;
namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.14159265358979323846;
// The catalogue shapes span about 2000 x 2000 units (0.1 mm), as the built-in ones.
constexpr double kCentre = 1000.0;
constexpr double kRadius = 900.0;
// One point every 10 degrees.
constexpr int kRoundPoints = 36;

// Rounds halves away from zero, because the cast cuts towards zero: 2.5 gives 3 and -2.5 gives -3.
std::int32_t Round(double v) { return v > 0 ? std::int32_t(v + 0.5) : -std::int32_t(0.5 - v); }

// The sine is subtracted, so a positive angle leads to a smaller y: radius 900 at pi/2 gives
// (1000, 100).
PointI Polar(double radius, double angle)
{
    return {Round(kCentre + radius * std::cos(angle)), Round(kCentre - radius * std::sin(angle))};
}

// A closed outline: the first point is repeated at the end, as the catalogues hold it.
std::shared_ptr<CBorderShape> Closed(std::vector<PointI> points, std::vector<std::uint8_t> corners, double factor = 1.0)
{
    // Neither list may be empty, since front() needs an element. Point and corner flag are
    // repeated together to keep one flag per point.
    auto shape = std::make_shared<CBorderShape>();
    points.push_back(points.front());
    corners.push_back(corners.front());
    shape->m_points = std::move(points);
    shape->m_corners = std::move(corners);
    shape->m_stepFactor = factor;
    return shape;
}

// The turn is the angle of the first vertex. Four sides with pi/4 give an upright square with a
// vertex at (1636, 364); with 0 they give a diamond starting at (1900, 1000).
std::shared_ptr<CBorderShape> Polygon(int sides, double turn, double factor = 1.0)
{
    std::vector<PointI> points;
    for (int i = 0; i < sides; ++i)
        points.push_back(Polar(kRadius, turn + 2 * kPi * i / sides));
    return Closed(points, std::vector<std::uint8_t>(points.size(), 1), factor);
}

// Starts at the point with the smallest y, (1000, 1000 - ry), and marks no point as a corner.
// Equal radii give a circle.
std::shared_ptr<CBorderShape> Oval(double rx, double ry)
{
    std::vector<PointI> points;
    for (int i = 0; i < kRoundPoints; ++i) {
        const double a = kPi / 2 + 2 * kPi * i / kRoundPoints;
        points.push_back({Round(kCentre + rx * std::cos(a)), Round(kCentre - ry * std::sin(a))});
    }
    return Closed(points, std::vector<std::uint8_t>(points.size(), 0));
}

std::shared_ptr<CBorderShape> Star(int tips)
{
    std::vector<PointI> points;
    // Even points are tips at radius 900, odd ones notches at 405. Five tips make ten points, 36
    // degrees apart, starting with a tip.
    for (int i = 0; i < 2 * tips; ++i)
        points.push_back(Polar(i % 2 ? kRadius * 0.45 : kRadius, kPi / 2 + kPi * i / tips));
    return Closed(points, std::vector<std::uint8_t>(points.size(), 1), 1.1);
}

// Curve points along the classic heart curve, corners at its dip and its tip.
std::shared_ptr<CBorderShape> Heart()
{
    std::vector<PointI> points;
    std::vector<std::uint8_t> corners;
    constexpr int steps = 32;
    // The curve's tip lies at y = -17, so this scale puts it 900 units from the centre, at (1000,
    // 1900).
    constexpr double scale = kRadius / 17.0;
    for (int i = 0; i < steps; ++i) {
        const double t = 2 * kPi * i / steps; // t = 0 at the dip, pi at the tip
        const double x = 16 * std::pow(std::sin(t), 3);
        const double y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        points.push_back({Round(kCentre + scale * x), Round(kCentre - scale * y)});
        corners.push_back(i == 0 || i == steps / 2 ? 1 : 0);
    }
    return Closed(points, corners);
}

bool WriteCatalogue(const fs::path& path, const std::vector<std::shared_ptr<CBorderShape>>& shapes)
{
    CBorderDatabase catalogue;
    for (const auto& s : shapes)
        catalogue.AddShape(s);
    // Saved into memory first, so a failed Save does not touch the file on disk.
    MemoryWriteArchiverT<CBaseArchiver> ar;
    if (catalogue.Save(ar, kBorderVersion0300) != kBorderOk)
        return false;
    return QorPlatform::Foundation::WriteFileAtomically(path.string(), ar.GetBytes());
}

// The layout is a 32-bit count, then for each point x, y and one byte: 4 + 9 * 9 = 85 bytes here.
std::vector<std::uint8_t> ZigZagMotif()
{
    // Four teeth of a saw, 200 wide and 100 high.
    std::vector<std::uint8_t> out;
    // Writes the low byte first, whatever the byte order of the machine.
    auto put = [&](std::int32_t v) {
        for (int s = 0; s < 32; s += 8)
            out.push_back(std::uint8_t(std::uint32_t(v) >> s));
    };
    constexpr int points = 9;
    put(points);
    for (int i = 0; i < points; ++i) {
        // x runs from 0 to 200 in steps of 25 while y alternates between 0 and 100, so the line
        // starts and ends at 0.
        put(25 * i);
        put(i % 2 ? 100 : 0);
        out.push_back(1);
    }
    return out;
}

// Builds the database under a temporary name beside the target and renames it when complete, so a
// failure before the rename leaves an existing target as it was.
bool WriteMotifs(const fs::path& path)
{
    const fs::path temporary = path.string() + ".new";
    std::error_code ec;
    // Removes what an earlier failed run may have left, so its motifs do not end up in the new
    // database.
    fs::remove(temporary, ec);
    {
        CMotifDBEx db;
        if (!db.OpenDb(ExpandUtf8(temporary.string()).c_str(), "System"))
            return false;
        MTFDb_Motif motif = DefaultMotifRecord();
        motif.CategoryID = 1;
        motif.CategoryString = const_cast<char*>("Basic");
        const auto arch = Data::MakeDefaultMotifData();
        char* archText = Db_ConvertBinaryToText(arch.data(), std::int32_t(arch.size()));
        motif.DataArray = archText;
        const bool arched = db.AddMotif(0, &motif);
        // The record pointed at this text during AddMotif, so it can be freed no earlier.
        // DataArray must be set again before the next use.
        Db_FreeText(archText);

        const auto zigzag = ZigZagMotif();
        char* zigzagText = Db_ConvertBinaryToText(zigzag.data(), std::int32_t(zigzag.size()));
        // The record is used again: fields not set here, such as the category, carry over from the
        // first motif.
        motif.RunMotifID = 1;
        motif.DefaultWidth = 200;
        motif.DefaultHeight = 100;
        motif.DataArray = zigzagText;
        motif.DisplayOrder = 1;
        const bool zigzagged = db.AddMotif(0, &motif);
        Db_FreeText(zigzagText);
        // Tested after both texts are freed, so the early return leaks neither.
        if (!arched || !zigzagged)
            return false;
    } // closed before it is put in place
    fs::rename(temporary, path, ec);
    return !ec;
}

} // namespace

// Returns 2 for a wrong call, 1 when a file could not be written and 0 on success.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const fs::path folder = argv[1];
    std::error_code ec;
    fs::create_directories(folder, ec);
    // Index 3 is the shape the shape fill starts with.
    const std::vector<std::shared_ptr<CBorderShape>> borders = {
        Polygon(4, kPi / 4, 1.2), Oval(kRadius, kRadius), Polygon(3, kPi / 2), Heart(), Star(5), Polygon(6, 0),
        Oval(kRadius, kRadius * 0.6)};
    const std::vector<std::shared_ptr<CBorderShape>> repeats = {
        Oval(kRadius, kRadius), Polygon(4, kPi / 4), Polygon(4, 0), Polygon(6, kPi / 2), Oval(kRadius, kRadius * 0.5)};
    // Stops at the first failure, so the files after it are not written.
    if (!WriteCatalogue(folder / "BorderShapes.bdr", borders) || !WriteCatalogue(folder / "DireveShapes.bdr", repeats) ||
        !WriteMotifs(folder / "system_mtf.sqlite")) {
        std::fprintf(stderr, "%s: could not write the system data in %s\n", argv[0], folder.string().c_str());
        return 1;
    }
    return 0;
}
