#pragma once
// The objects of outline data: a run of ready stitches, or an outline between
// whose left and right line the generator lays a zigzag. Positions and boundaries
// are in pattern coordinates (micrometres).
#include <vector>

#include "Seamio/OutlinePatterns/SDOutlineRecords.h"

class SDC_OutlineObject {
public:
    SDC_OutlineObject() = default;
    SDC_OutlineObject(SD_OUTLINE_OBJECT_TYPE type, SD_OUTLINE_POINT position) : m_position(position), m_type(type) {}
    explicit SDC_OutlineObject(SDC_OutlineObject const* source);
    SDC_OutlineObject(const SDC_OutlineObject&) = delete;
    SDC_OutlineObject& operator=(const SDC_OutlineObject&) = delete;
    virtual ~SDC_OutlineObject() = default;

    // min x, max x, min y, max y.
    virtual void GetBoundary(int& minX, int& maxX, int& minY, int& maxY) const = 0;
    virtual void GetEndPos(SD_OUTLINE_POINT& point) const = 0;
    virtual SD_OUTLINE_DATA GetObjectDataInfo() const;
    virtual void GetStartPos(SD_OUTLINE_POINT& point) const { point = m_position; }

    SD_OUTLINE_OBJECT_TYPE GetType() const { return m_type; }
    SD_OUTLINE_POINT getM_position() const { return m_position; }
    void setM_position(SD_OUTLINE_POINT position) { m_position = position; }

protected:
    SD_OUTLINE_POINT m_position;
    SD_OUTLINE_OBJECT_TYPE m_type = SD_OUTLINE_OBJECT_STITCH;
};

class SDC_OutlineObjectStitch : public SDC_OutlineObject {
public:
    SDC_OutlineObjectStitch() : SDC_OutlineObject(SD_OUTLINE_OBJECT_STITCH, SD_OUTLINE_POINT()) {}
    // The container factory builds the run's container, which takes over the chunk.
    explicit SDC_OutlineObjectStitch(SD_OUTLINE_STITCH_DATA data);
    // The copy gets a clone of the source's stitch data.
    explicit SDC_OutlineObjectStitch(SDC_OutlineObjectStitch const* source);

    // A run without stitch data has no extent: its end is its start.
    void GetBoundary(int& minX, int& maxX, int& minY, int& maxY) const override;
    void GetEndPos(SD_OUTLINE_POINT& point) const override;
    // The stitch part describes the container's own buffer, not a copy.
    SD_OUTLINE_DATA GetObjectDataInfo() const override;

    RCPtr<SDC_StitchDataContainer> getM_stitchData() const { return m_stitchData; }

private:
    RCPtr<SDC_StitchDataContainer> m_stitchData;
};

class SDC_OutlineObjectOutline : public SDC_OutlineObject {
public:
    static constexpr std::size_t kTwixtLinesReserved = 16;

    SDC_OutlineObjectOutline() : SDC_OutlineObject(SD_OUTLINE_OBJECT_OUTLINE, SD_OUTLINE_POINT()) {}
    explicit SDC_OutlineObjectOutline(SD_OUTLINE_OBJECT_DATA const& data);
    explicit SDC_OutlineObjectOutline(SDC_OutlineObjectOutline const* source);

    // An empty line adds nothing; with both lines empty the object is its position.
    void GetBoundary(int& minX, int& maxX, int& minY, int& maxY) const override;
    void GetEndPos(SD_OUTLINE_POINT& point) const override;
    SD_OUTLINE_DATA GetObjectDataInfo() const override;
    void GetStartPos(SD_OUTLINE_POINT& point) const override;

    unsigned char getM_start() const { return m_start; }
    unsigned char getM_end() const { return m_end; }
    SD_OUTLINE_LINE getM_outlineLeft() const { return m_outlineLeft; }
    SD_OUTLINE_LINE getM_outlineRight() const { return m_outlineRight; }
    const SD_OUTLINE_LINE& outlineLeft() const { return m_outlineLeft; }
    const SD_OUTLINE_LINE& outlineRight() const { return m_outlineRight; }
    void GetM_twixtLines(std::vector<SD_OUTLINE_LINE>& lines) const { lines = m_twixtLines; }
    const std::vector<SD_OUTLINE_LINE>& twixtLines() const { return m_twixtLines; }

private:
    // The line an end code names: 1 the left, anything else the right.
    const SD_OUTLINE_LINE& lineOf(unsigned char code) const
    {
        return code == SD_OUTLINE_LEFT_LINE ? m_outlineLeft : m_outlineRight;
    }

    unsigned char m_end = 0;
    SD_OUTLINE_LINE m_outlineLeft;
    SD_OUTLINE_LINE m_outlineRight;
    unsigned char m_start = 0;
    std::vector<SD_OUTLINE_LINE> m_twixtLines;
};
