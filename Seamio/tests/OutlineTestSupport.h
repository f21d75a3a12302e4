#pragma once
// Outline data for the outline tests: lines from point lists, outline objects
// between two lines, stitch runs from SDC001 bytes in micrometre units.
#include <initializer_list>

#include "Seamio/OutlinePatterns/SDOutlineRecords.h"
#include "StitchDataTestSupport.h"

inline SD_OUTLINE_LINE Line(std::initializer_list<SD_OUTLINE_POINT> points) { return SD_OUTLINE_LINE(points); }

inline SD_OUTLINE_OBJECT_DATA Outline(SD_OUTLINE_LINE left, SD_OUTLINE_LINE right, unsigned char start = 1,
    unsigned char end = 2, SD_OUTLINE_POINT position = {})
{
    SD_OUTLINE_OBJECT_DATA d;
    d.position = position;
    d.start = start;
    d.end = end;
    d.left = std::move(left);
    d.right = std::move(right);
    return d;
}

// Two straight lines a width apart, length long, from x = -width / 2.
inline SD_OUTLINE_OBJECT_DATA Band(int width, int length, unsigned char start = 1, unsigned char end = 2)
{
    return Outline(Line({{-width / 2, 0}, {-width / 2, length}}), Line({{width / 2, 0}, {width / 2, length}}), start, end);
}

inline SD_OUTLINE_STITCH_DATA StitchRun(const std::vector<unsigned char>& bytes, SD_OUTLINE_POINT position = {})
{
    SD_OUTLINE_STITCH_DATA d;
    d.position = position;
    d.stitchData = MakeStitchData(SD_STITCH_DATA_SDC001, bytes, 1, 1, 1000);
    return d;
}
