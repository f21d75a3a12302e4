#pragma once
// A group of scan lines of the fill router: one span per row in consecutive rows,
// sewn back and forth in one pass, with the groups it joins at its top and bottom.
#include <cstddef>
#include <cstdint>
#include <vector>

// One span {x1, x2, y} with its centre x1 + ((x2 - x1) >> 1).
struct ScanLineCenter {
    int x1 = 0;
    int x2 = 0;
    int xCentre = 0;
    int y = 0;
    static ScanLineCenter Of(int x1, int x2, int y) { return {x1, x2, x1 + ((x2 - x1) >> 1), y}; }
    static ScanLineCenter Point(int x, int y) { return {x, x, x, y}; }
    friend bool operator==(const ScanLineCenter&, const ScanLineCenter&) = default;
};

struct ScanLineGroup {
    static constexpr int kMaxConnections = 200;
    static constexpr int kLineGrowth = 100;
    // Ends of this group a neighbour is joined at.
    static constexpr int kBottom = 0;
    static constexpr int kTop = 1;

    int lineCount = 0;
    int capacity = 0;
    std::vector<ScanLineCenter> lines; // capacity entries, lineCount in use, top row first
    ScanLineCenter lastLine;
    int flip = 0;
    int connectionCount = 0;
    int open = 0;
    int visited = 0;
    int connectedGroup[kMaxConnections] = {};
    int connectedEnd[kMaxConnections] = {};

    void AddScanLine(const ScanLineCenter& line);
    void InsertScanLineTop(const ScanLineCenter& line);
    // Never empties the group.
    void DeleteLastScanLine();
    const ScanLineCenter& GetScanLine(int i) const { return lines[size_t(i)]; }
    const ScanLineCenter& GetLastScanLine() const { return lastLine; }
    // Takes the other's lines; flags and connections are cleared.
    void CopyScanLines(const ScanLineGroup& other);
    // 1 when the last line is not on row y.
    int CheckAliveGroup(int y) const { return lastLine.y != y ? 1 : 0; }
    // The end at which group g is joined (0 when it is not a neighbour).
    int FindDiviviredPosition(int g) const;

    // Appends a connection; false (nothing changed) when the group is full.
    bool AddConnection(int group, int end);
    // Removes the first entry naming group; later entries move up.
    bool RemoveConnection(int group);
    // Lines [from, to) as a group of their own, without connections.
    ScanLineGroup Lines(int from, int to) const;
    // Lines replaced, connections kept.
    void SetLines(const std::vector<ScanLineCenter>& kept);
};
