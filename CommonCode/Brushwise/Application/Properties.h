#pragma once
// The document settings a drawing stores beside its tree. The base holds the plain
// fields with their defaults; the document's facet adds the size and the setters that
// do more than store.
#include "Brushwise/Application/SnapGrid.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"

#include <cstdint>

namespace QorSoftware::Brushwise {

class IProperties {
public:
    enum class GridOrigin : std::uint32_t { TopLeft = 0, Centre = 1 };
    // 0 to 255 as the file stores it; the grid drawing bounds what it makes from it.
    using GridDivisions = std::uint32_t;
    enum class ESmoothing : std::uint16_t { None = 0 };
    struct RGB {
        std::uint8_t red = 0;
        std::uint8_t green = 0;
        std::uint8_t blue = 0;
        friend bool operator==(const RGB&, const RGB&) = default;
    };

    virtual CommonTypes::SizeI GetDocumentSize() const = 0;
    virtual void SetDocumentSize(CommonTypes::SizeI size) = 0;

    virtual bool GetSnapToGrid() const { return m_snapToGrid; }
    virtual void SetSnapToGrid(bool on) { m_snapToGrid = on; OnGridSettingChanged(); }
    virtual bool GetSnapToLine() const { return m_snapToLine; }
    virtual void SetSnapToLine(bool on) { m_snapToLine = on; }
    virtual ESmoothing GetSmoothing() const { return m_smoothing; }
    virtual void SetSmoothing(ESmoothing smoothing) { m_smoothing = smoothing; }
    virtual bool GetGridIsVisible() const { return m_gridIsVisible; }
    virtual void SetGridIsVisible(bool visible) { m_gridIsVisible = visible; OnGridSettingChanged(); }
    virtual float GetGridSize() const { return m_gridSize; }
    virtual void SetGridSize(float size) { m_gridSize = size; OnGridSettingChanged(); }
    virtual RGB GetGridColor() const { return m_gridColour; }
    virtual void SetGridColor(RGB colour) { m_gridColour = colour; }
    virtual GridOrigin GetGridOrigin() const { return m_gridOrigin; }
    virtual void SetGridOrigin(GridOrigin origin) { m_gridOrigin = origin; OnGridSettingChanged(); }
    virtual GridDivisions GetGridDivisions() const { return m_gridDivisions; }
    virtual void SetGridDivisions(GridDivisions divisions) { m_gridDivisions = divisions; OnGridSettingChanged(); }
    virtual bool GetRulerIsVisible() const { return m_rulerIsVisible; }
    virtual void SetRulerIsVisible(bool visible) { m_rulerIsVisible = visible; }
    virtual std::int32_t GetTraceTolerance() const { return m_traceTolerance; }
    // Announced (flag 3, with the sender) only when the value changes.
    virtual void SetTraceTolerance(std::int32_t tolerance, void* sender) = 0;
    // None unless the grid is visible and snap to grid is on; the nearest grid point,
    // however far.
    virtual optional<SnapAdjustor> MakeSnapToGridAdjustor() = 0;
    // None unless snap to line is on; the first pixel of the drawing's lines (taken now,
    // the nodes of the set left out) within the threshold.
    virtual optional<SnapAdjustor> MakeSnapToLineAdjustor(float threshold, const std::set<const CNode*>& leaveOut) = 0;
    // Always one: a line within the threshold wins over the grid.
    virtual optional<SnapAdjustor> MakeSnapToLineOrGridAdjustor(float threshold,
                                                                const std::set<const CNode*>& leaveOut) = 0;
    // The same as the grid snap over the grid points the line's pixels meet.
    virtual optional<SnapAdjustor> MakeSnapToGridAlongLineAdjustor(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                                                   std::int32_t y2) = 0;

protected:
    // Never destroyed through the base.
    ~IProperties() = default;
    // Told after each setter of a value the grid's points or snaps depend on.
    virtual void OnGridSettingChanged() {}

    bool m_snapToGrid = false;
    bool m_snapToLine = false;
    bool m_gridIsVisible = true;
    float m_gridSize = 100.0f;
    ESmoothing m_smoothing = ESmoothing::None;
    RGB m_gridColour{64, 64, 120};
    GridOrigin m_gridOrigin = GridOrigin::TopLeft;
    GridDivisions m_gridDivisions = 3;
    bool m_rulerIsVisible = true;
    std::int32_t m_traceTolerance = 10;
};

} // namespace QorSoftware::Brushwise
