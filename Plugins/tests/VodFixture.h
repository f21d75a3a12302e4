/*
 * Builds four shape-list objects in memory, saves them through the VOD writer into a byte stream
 * and copies those bytes to disk as one binary file. A colour change stands in the list before the
 * area it is meant for, so the order of the pushes matters.
 */
#pragma once
// A small VOD object file written through the VOD writer: a red area on the left and,
// after a change to green, a green one on the right.
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/ShapeList.h"
#include "CanFileManager/ShapeListIO.h"
#include "Fundamentals/ArchiverStream.h"

#include <filesystem>
#include <fstream>

namespace QorSoftware::Previews::Testing {

inline bool WriteTwoAreaVod(const std::filesystem::path& path)
{
    using namespace ShapeListObjects;
    // Makes a square with sides of 1000 from its left edge x. The calls with -1200 and 200 give
    // squares from -1200 to -200 and from 200 to 1200, a gap of 400 centred on zero.
    auto area = [](int x) {
        const std::vector<PointI> pts = {{x, 0}, {x + 1000, 0}, {x + 1000, 1000}, {x, 1000}};
        const std::vector<ECurvePointType> types(4, ECurvePointType::CornerPoint);
        return std::make_shared<SArea>(std::make_unique<SFillStitch>(pts.data(), types.data(), 4), true,
                                       std::make_unique<SRunningStitch>(), true);
    };
    auto change = [](uint32_t rgb) {
        QorSoftware::ColourData c;
        c.colours[0] = rgb;
        return std::make_shared<SColourStitch>(PointI{0, 0}, c);
    };
    CShapeList list;
    list.push_back(std::shared_ptr<MyObject>(change(0x0000FF)));
    list.push_back(std::shared_ptr<MyObject>(area(-1200)));
    list.push_back(std::shared_ptr<MyObject>(change(0x00FF00)));
    list.push_back(std::shared_ptr<MyObject>(area(200)));
    QorSoftware::Archivers::MemoryStreamRW out;
    Save(list, out, HoopInfo{}, TextFieldMap{}, nullptr, {}, {}, SchemaWriteVersion::Current);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.GetBytes().data()), std::streamsize(out.GetBytes().size()));
    // If the path can't be opened, the stream is already failed, the write does nothing and the
    // result is false.
    return bool(file);
}

} // namespace QorSoftware::Previews::Testing
