#pragma once
// The stored form of point-run motifs and rows of them written into a motif database,
// for fixtures.
#include "Databases/MotifDatabase.h"
#include "Databases/StoredTextForm.h"
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace MotifTest {

using QorSoftware::CommonTypes::PointI;

// The stored form of the points with the given corner bytes (all corners when empty).
inline std::vector<uint8_t> Stored(const std::vector<PointI>& points, const std::vector<uint8_t>& types = {})
{
    std::vector<uint8_t> out;
    auto put = [&](int32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(uint32_t(v) >> (8 * i)));
    };
    put(int32_t(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i) {
        put(points[i].x);
        put(points[i].y);
        out.push_back(types.empty() ? 1 : types[i]);
    }
    return out;
}

// A wave of one period: up and down across its base line, 40 long and 20 high.
inline std::vector<PointI> WavePoints() { return {{0, 0}, {10, -10}, {20, 0}, {30, 10}, {40, 0}}; }

struct Row {
    int id = 0;
    int category = 7;
    std::string categoryName = "Waves";
    std::vector<PointI> points = WavePoints();
    int width = 40, height = 20;
    int minWidth = 10, maxWidth = 500, minHeight = 10, maxHeight = 500;
    int runLength = 20;
    int dataType = 0;
    double order = 0;
};

// Adds the rows to the database at path (made when missing); "User" brings the
// default motif 0 of category 5000 with it. False when the database does not open or
// a row is not added.
inline bool WriteRows(const std::wstring& path, const char* name, const std::vector<Row>& rows)
{
    CMotifDBEx db;
    if (!db.OpenDb(path.c_str(), name))
        return false;
    bool all = true;
    for (const Row& r : rows) {
        const auto bytes = Stored(r.points);
        char* text = Db_ConvertBinaryToText(bytes.data(), int32_t(bytes.size()));
        MTFDb_Motif m;
        m.RunMotifID = r.id;
        m.CategoryID = r.category;
        m.CategoryString = const_cast<char*>(r.categoryName.c_str());
        m.DefaultWidth = r.width;
        m.DefaultHeight = r.height;
        m.MinWidth = r.minWidth;
        m.MaxWidth = r.maxWidth;
        m.MinHeight = r.minHeight;
        m.MaxHeight = r.maxHeight;
        m.DefaultRunLength = r.runLength;
        m.DataType = r.dataType;
        m.DataArray = text;
        m.DisplayOrder = r.order;
        all = db.AddMotif(0, &m) && all;
        Db_FreeText(text);
    }
    return all;
}

} // namespace MotifTest
