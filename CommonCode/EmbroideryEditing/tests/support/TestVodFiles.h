/*
 * Builds shape lists in memory and saves them to a memory stream, so that reader tests get real
 * container bytes without a file on disk. The two sample builders both finish in VodBytesOf, which
 * supplies the fixed hoop, the optional texts and the current schema version.
 */
#pragma once
// Object container bytes made by the tests with the project's writer.
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/ShapeList.h"
#include "CanFileManager/ShapeListIO.h"
#include "EmbroideryEditing/tests/support/TestDesigns.h"
#include "Fundamentals/ArchiverStream.h"

#include <memory>
#include <string>
#include <vector>

namespace QorTest {

inline std::vector<uint8_t> VodBytesOf(const ShapeListObjects::CShapeList& list, std::string notes = {},
                                       std::string settings = {})
{
    ShapeListObjects::TextFieldMap texts;
    // An empty string leaves the entry out of the map altogether, instead of storing an empty
    // text.
    if (!notes.empty())
        texts[ShapeListObjects::NotesText] = std::move(notes);
    if (!settings.empty())
        texts[ShapeListObjects::SettingsText] = std::move(settings);
    QorSoftware::Archivers::MemoryStreamRW out;
    ShapeListObjects::Save(list, out, ShapeListObjects::HoopInfo{"H", 0, 1000, 1000, ""}, texts, nullptr, {}, {},
                           ShapeListObjects::SchemaWriteVersion::Current);
    return out.GetBytes();
}

// Two colours: a stitch from (0, 0) to (200, 100) in thread 10, then one from
// (200, 100) to (0, 100) in thread 11.
inline std::vector<uint8_t> TwoColourVod(std::string notes = "notes", std::string settings = "settings")
{
    using namespace ShapeListObjects;
    // The objects follow the sewing order: a colour object stands before the stitch it applies to,
    // at that stitch's start. The second colour therefore sits at (200, 100), where the first
    // stitch ended.
    CShapeList list;
    list.push_back(std::shared_ptr<ShapeListObjects::MyObject>(std::make_unique<SColourStitch>(PointI{0, 0}, TestThread(10, 0, 0))));
    list.push_back(std::shared_ptr<ShapeListObjects::MyObject>(std::make_unique<SNormalStitch>(PointI{0, 0}, PointI{200, 100}, 1000)));
    list.push_back(std::shared_ptr<ShapeListObjects::MyObject>(std::make_unique<SColourStitch>(PointI{200, 100}, TestThread(11, 0, 0))));
    list.push_back(std::shared_ptr<ShapeListObjects::MyObject>(std::make_unique<SNormalStitch>(PointI{200, 100}, PointI{0, 100}, 1000)));
    return VodBytesOf(list, std::move(notes), std::move(settings));
}

// Nothing but one colour object at the point.
inline std::vector<uint8_t> ColourOnlyVod(ShapeListObjects::PointI at)
{
    ShapeListObjects::CShapeList list;
    list.push_back(std::shared_ptr<ShapeListObjects::MyObject>(std::make_unique<ShapeListObjects::SColourStitch>(at, TestThread(12, 0, 0))));
    // Both texts stay at their empty defaults, so the container is saved without notes or
    // settings.
    return VodBytesOf(list);
}

} // namespace QorTest
