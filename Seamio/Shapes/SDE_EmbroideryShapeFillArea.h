#pragma once
// The fill-area shape: a line that starts as one diagonal of a rectangle and
// is split into zigzags whose points push each other apart, until it has more
// than 199 points or no piece is longer than the segment length.
#include <cstdint>
#include <list>
#include <memory>

#include "Seamio/Interfaces/SDEmbroideryShapeSettings.h"
#include "Seamio/Shapes/SDE_EmbroideryShapeGenerated.h"

class SDE_EmbroideryShapeFillArea : public SDE_EmbroideryShapeGenerated {
public:
    class AreaFill {
    public:
        using Point = ifcSDEmbroideryShape::ControlPoint_T;
        // The line grows until it has more points than this.
        static constexpr std::size_t kMaxPoints = 199;
        static constexpr unsigned int kSeed = 1234;

        AreaFill(int, int, int) {}
        virtual ~AreaFill() = default;
        bool AddCurve(unsigned int width, unsigned int height, unsigned int segmentLength);
        void GetLine(std::list<Point>& line) const { line = m_line; }
        std::size_t GetLineSize() const { return m_line.size(); }
        void GetLineFront(Point& p) const { p = m_line.front(); }
        void GetLineBack(Point& p) const { p = m_line.back(); }
        float GetLineLength() const;

    private:
        void initPolyLine();
        unsigned int getLongestSegment() const;
        bool splitLongSegments();
        bool adjustLine();
        void clamp(Point& p) const;
        // The side a split pushes to: a private generator, the same line
        // for the same settings whatever else runs in the process.
        bool nextIsOdd();

        std::int32_t minY = 0;
        unsigned int height = 0;
        std::int32_t minX = 0;
        unsigned int segmentLength = 0;
        std::list<Point> m_line;
        std::int32_t maxX = 0;
        std::int32_t maxY = 0;
        unsigned int width = 0;
        std::uint32_t m_random = kSeed;
    };

    explicit SDE_EmbroideryShapeFillArea(SDE_AREA_FILL_SETTINGS settings);
    ~SDE_EmbroideryShapeFillArea() override;

    // Null once deleted.
    AreaFill const* GetAreaFill() const { return m_areaFill.get(); }
    // An empty area fill the caller owns; the shape keeps its own.
    AreaFill* newItsSDE_AreaFill() const { return new AreaFill(0, 0, 0); }
    // Afterwards the shape has no area fill and an empty line.
    void deleteItsSDE_AreaFill() { m_areaFill.reset(); }

protected:
    float getCurveLength() const override;
    void refreshLine() const override;
    void getCurveCoordinates(std::list<ControlPoint_T>& points) const override;

private:
    std::unique_ptr<AreaFill> m_areaFill;
    SDE_AREA_FILL_SETTINGS m_settings;
};
