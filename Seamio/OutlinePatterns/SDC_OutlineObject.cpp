/*
 * Implements the two kinds of outline object, a run of stitches and a pair of lines, on top of a
 * base that holds position and type. Both keep their geometry relative to the position and add it
 * when asked for a start, an end or a boundary, so moving an object only changes m_position.
 * GetObjectDataInfo goes the other way and turns an object back into a record: the base fills type
 * and position, the derived class adds the rest.
 */
#include "Seamio/OutlinePatterns/SDC_OutlineObject.h"

#include <algorithm>

#include "Seamio/PatternModel/ifcSDStitchDataContainerFactory.h"

namespace {
using SeamioDetail::add32;

SD_OUTLINE_POINT shifted(SD_OUTLINE_POINT p, int dx, int dy) { return SD_OUTLINE_POINT {add32(p.x, dx), add32(p.y, dy)}; }
} // namespace

SDC_OutlineObject::SDC_OutlineObject(SDC_OutlineObject const* source)
{
    // A null source leaves the defaults in place: a default position and the stitch type.
    if (!source) return;
    m_position = source->m_position;
    m_type = source->m_type;
}

SD_OUTLINE_DATA SDC_OutlineObject::GetObjectDataInfo() const
{
    SD_OUTLINE_DATA data;
    data.type = m_type;
    // The record has a separate part for each kind, so the type decides which one receives the
    // position.
    if (m_type == SD_OUTLINE_OBJECT_OUTLINE) data.outline.position = m_position;
    else data.stitch.position = m_position;
    return data;
}

SDC_OutlineObjectStitch::SDC_OutlineObjectStitch(SD_OUTLINE_STITCH_DATA data)
    : SDC_OutlineObject(SD_OUTLINE_OBJECT_STITCH, data.position)
{
    // Without a factory instance m_stitchData stays empty, which is what
    // SDC_OutlineDataContainer::AddObject tests to refuse the run.
    if (ifcSDStitchDataContainerFactory* factory = ifcSDStitchDataContainerFactory::Instance())
        m_stitchData = factory->Create(data.stitchData);
}

SDC_OutlineObjectStitch::SDC_OutlineObjectStitch(SDC_OutlineObjectStitch const* source) : SDC_OutlineObject(source)
{
    // Cloning gives the copy a container of its own; copying the RCPtr would leave both runs
    // sharing one.
    if (source && source->m_stitchData.get())
        m_stitchData = RCPtr<SDC_StitchDataContainer>(source->m_stitchData->Clone());
}

void SDC_OutlineObjectStitch::GetBoundary(int& minX, int& maxX, int& minY, int& maxY) const
{
    SD_GEOMETRIC_PROPERTIES g = m_stitchData.get() ? m_stitchData->GetGeometricProperties() : SD_GEOMETRIC_PROPERTIES();
    // The container's limits are relative to the run: with the position at x = 1000, a minX of
    // -200 becomes 800.
    minX = add32(m_position.x, g.minX);
    maxX = add32(m_position.x, g.maxX);
    minY = add32(m_position.y, g.minY);
    maxY = add32(m_position.y, g.maxY);
}

void SDC_OutlineObjectStitch::GetEndPos(SD_OUTLINE_POINT& point) const
{
    SD_GEOMETRIC_PROPERTIES g = m_stitchData.get() ? m_stitchData->GetGeometricProperties() : SD_GEOMETRIC_PROPERTIES();
    // The x movement has two parts, endX and endZ. From position (1000, 500), endX 200, endZ 50
    // and endY 300 give (1250, 800).
    point = shifted(m_position, add32(g.endX, g.endZ), g.endY);
}

SD_OUTLINE_DATA SDC_OutlineObjectStitch::GetObjectDataInfo() const
{
    SD_OUTLINE_DATA data = SDC_OutlineObject::GetObjectDataInfo();
    if (m_stitchData.get()) data.stitch.stitchData = m_stitchData->GetStitchDataInfo();
    return data;
}

SDC_OutlineObjectOutline::SDC_OutlineObjectOutline(SD_OUTLINE_OBJECT_DATA const& data)
    : SDC_OutlineObject(SD_OUTLINE_OBJECT_OUTLINE, data.position),
      m_end(data.end),
      m_outlineLeft(data.left),
      m_outlineRight(data.right),
      m_start(data.start)
{
    // Reserving first gives room for kTwixtLinesReserved lines, and assign then fills that
    // storage.
    m_twixtLines.reserve(kTwixtLinesReserved);
    m_twixtLines.assign(data.twixtLines.begin(), data.twixtLines.end());
}

SDC_OutlineObjectOutline::SDC_OutlineObjectOutline(SDC_OutlineObjectOutline const* source) : SDC_OutlineObject(source)
{
    // Done before the null check, so an object made from a null source has the same room as
    // others.
    m_twixtLines.reserve(kTwixtLinesReserved);
    if (!source) return;
    m_end = source->m_end;
    m_outlineLeft = source->m_outlineLeft;
    m_outlineRight = source->m_outlineRight;
    m_start = source->m_start;
    m_twixtLines = source->m_twixtLines;
}

void SDC_OutlineObjectOutline::GetStartPos(SD_OUTLINE_POINT& point) const
{
    const SD_OUTLINE_LINE& line = lineOf(m_start);
    point = m_position;
    if (!line.empty()) point.x = add32(m_position.x, line.front().x);
}

void SDC_OutlineObjectOutline::GetEndPos(SD_OUTLINE_POINT& point) const
{
    // The end code picks the line, and its last point is relative to the position: position (1000,
    // 2000) and last point (300, 4000) give (1300, 6000). An empty line leaves the position
    // itself.
    const SD_OUTLINE_LINE& line = lineOf(m_end);
    point = line.empty() ? m_position : shifted(m_position, line.back().x, line.back().y);
}

// Searches whole lines for x but looks only at first and last points for y, so it relies on y
// rising along each line and on the left line lying at the smaller x. Example: left (-200, 0),
// (-300, 4000), right (200, 0), (250, 3800) and position (1000, 500) give x from 700 to 1250 and y
// from 500 to 4500.
void SDC_OutlineObjectOutline::GetBoundary(int& minX, int& maxX, int& minY, int& maxY) const
{
    // Zeros remain when both lines are empty, and the shift at the end turns them into the
    // position.
    minX = maxX = minY = maxY = 0;
    bool haveLeft = !m_outlineLeft.empty(), haveRight = !m_outlineRight.empty();
    if (haveLeft) {
        minX = std::min_element(m_outlineLeft.begin(), m_outlineLeft.end(),
            [](auto& a, auto& b) { return a.x < b.x; })->x;
    } else if (haveRight) {
        // With one line missing, the other supplies both ends of the x range.
        minX = std::min_element(m_outlineRight.begin(), m_outlineRight.end(),
            [](auto& a, auto& b) { return a.x < b.x; })->x;
    }
    if (haveRight) {
        maxX = std::max_element(m_outlineRight.begin(), m_outlineRight.end(),
            [](auto& a, auto& b) { return a.x < b.x; })->x;
    } else if (haveLeft) {
        maxX = std::max_element(m_outlineLeft.begin(), m_outlineLeft.end(),
            [](auto& a, auto& b) { return a.x < b.x; })->x;
    }
    if (haveLeft && haveRight) {
        minY = std::min(m_outlineLeft.front().y, m_outlineRight.front().y);
        maxY = std::max(m_outlineLeft.back().y, m_outlineRight.back().y);
    } else if (haveLeft || haveRight) {
        // Exactly one line is filled here, so front and back are valid on the chosen one.
        const SD_OUTLINE_LINE& line = haveLeft ? m_outlineLeft : m_outlineRight;
        minY = line.front().y;
        maxY = line.back().y;
    }
    minX = add32(minX, m_position.x);
    maxX = add32(maxX, m_position.x);
    minY = add32(minY, m_position.y);
    maxY = add32(maxY, m_position.y);
}

SD_OUTLINE_DATA SDC_OutlineObjectOutline::GetObjectDataInfo() const
{
    // The base call comes first because it sets the type and the position of the outline part.
    SD_OUTLINE_DATA data = SDC_OutlineObject::GetObjectDataInfo();
    data.outline.start = m_start;
    data.outline.end = m_end;
    data.outline.left = m_outlineLeft;
    data.outline.right = m_outlineRight;
    data.outline.twixtLines.assign(m_twixtLines.begin(), m_twixtLines.end());
    return data;
}
