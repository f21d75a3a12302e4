/*
 * Keeps a group's scan lines in a growing buffer and its joins to other groups in two fixed
 * arrays. Only the first lineCount entries of lines count; the rest is spare room up to capacity.
 * While the group has lines, the methods that change them keep lastLine equal to the last entry in
 * use. connectedGroup and connectedEnd run in parallel under connectionCount, so an entry is added
 * or removed in both at once.
 */
#include "CanFileManager/ScanLineGroup.h"

#include <algorithm>

void ScanLineGroup::AddScanLine(const ScanLineCenter& line)
{
    if (lineCount >= capacity) {
        capacity += kLineGrowth;
        lines.resize(size_t(capacity));
    }
    lines[size_t(lineCount++)] = line;
    lastLine = line;
}

void ScanLineGroup::InsertScanLineTop(const ScanLineCenter& line)
{
    if (lineCount >= capacity) {
        capacity += kLineGrowth;
        lines.resize(size_t(capacity));
    }
    // Shifts from the back because the ranges overlap; copying forwards would repeat the first
    // line over the others.
    std::copy_backward(lines.begin(), lines.begin() + lineCount, lines.begin() + lineCount + 1);
    lines[0] = line;
    ++lineCount;
    // In a group that was empty, the inserted line is also the last.
    lastLine = lines[size_t(lineCount - 1)];
}

void ScanLineGroup::DeleteLastScanLine()
{
    if (lineCount < 2)
        return;
    --lineCount;
    lastLine = lines[size_t(lineCount - 1)];
}

void ScanLineGroup::CopyScanLines(const ScanLineGroup& other)
{
    lineCount = other.lineCount;
    capacity = other.capacity;
    lines = other.lines;
    lastLine = other.lastLine;
    flip = connectionCount = open = visited = 0;
    std::fill(std::begin(connectedGroup), std::end(connectedGroup), 0);
    std::fill(std::begin(connectedEnd), std::end(connectedEnd), 0);
}

int ScanLineGroup::FindDiviviredPosition(int g) const
{
    for (int k = 0; k < connectionCount; ++k)
        if (connectedGroup[k] == g)
            return connectedEnd[k];
    // 0 is also kBottom, so the result tells something only when g is known to be a neighbour.
    return 0;
}

bool ScanLineGroup::AddConnection(int group, int end)
{
    if (connectionCount >= kMaxConnections)
        return false;
    connectedGroup[connectionCount] = group;
    connectedEnd[connectionCount] = end;
    ++connectionCount;
    return true;
}

bool ScanLineGroup::RemoveConnection(int group)
{
    for (int k = 0; k < connectionCount; ++k)
        if (connectedGroup[k] == group) {
            // Closes the gap in both arrays and keeps the order: removing 7 from 4, 7, 9 leaves 4,
            // 9.
            std::copy(connectedGroup + k + 1, connectedGroup + connectionCount, connectedGroup + k);
            std::copy(connectedEnd + k + 1, connectedEnd + connectionCount, connectedEnd + k);
            --connectionCount;
            return true;
        }
    return false;
}

void ScanLineGroup::SetLines(const std::vector<ScanLineCenter>& kept)
{
    if (int(kept.size()) > capacity) {
        capacity = int(kept.size());
        lines.resize(kept.size());
    }
    std::copy(kept.begin(), kept.end(), lines.begin());
    lineCount = int(kept.size());
    // An empty kept leaves lastLine as it was.
    if (lineCount > 0)
        lastLine = lines[size_t(lineCount - 1)];
}

ScanLineGroup ScanLineGroup::Lines(int from, int to) const
{
    ScanLineGroup part;
    for (int i = std::max(from, 0); i < std::min(to, lineCount); ++i)
        part.AddScanLine(lines[size_t(i)]);
    return part;
}
