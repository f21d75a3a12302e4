#pragma once
// Rulers along a scroll view's document: horizontal or vertical, in a measurement unit
// (points, millimetres, centimetres, inches, or one an application registers), with its
// zero at an origin offset in the document, tick marks that follow the document's scale
// on screen (magnification and bounds scale alike), markers the user drags while the
// client view is asked, and an accessory view below the marks.
#include "Platform/AppKit/View.h"

#include <string>
#include <vector>

namespace QorPlatform::Graphics {
class Image;
}

namespace QorPlatform::AppKit {

class RulerView;
class ScrollView;

enum class RulerOrientation { Horizontal, Vertical };

inline constexpr const char* kRulerUnitPoints = "Points";
inline constexpr const char* kRulerUnitMillimetres = "Millimeters";
inline constexpr const char* kRulerUnitCentimetres = "Centimeters";
inline constexpr const char* kRulerUnitInches = "Inches";

// One unit: its length in document points, how labelled marks step up when they crowd
// (each factor > 1, in turn) and how marks between them divide (each factor < 1).
struct RulerUnit {
    std::string name, abbreviation;
    double pointsPerUnit = 1;
    std::vector<double> stepUpCycle, stepDownCycle;
};

class RulerMarker : public Object {
    QOR_OBJECT(RulerMarker, Object)
public:
    RulerMarker() = default;
    // At `location`, in the document's coordinates along the ruler.
    RulerMarker(double location, std::shared_ptr<Graphics::Image> image = nullptr)
        : m_location(location), m_image(std::move(image))
    {
    }
    std::shared_ptr<RulerView> Ruler() const { return m_ruler.lock(); }
    double MarkerLocation() const { return m_location; }
    void SetMarkerLocation(double location);
    // Null: the theme's triangle.
    const std::shared_ptr<Graphics::Image>& Image() const { return m_image; }
    bool IsMovable() const { return m_movable; }
    void SetMovable(bool on) { m_movable = on; }
    const Value& RepresentedObject() const { return m_represented; }
    void SetRepresentedObject(Value v) { m_represented = std::move(v); }
    bool IsDragging() const { return m_dragging; }

private:
    friend class RulerView;
    std::weak_ptr<RulerView> m_ruler;
    double m_location = 0;
    std::shared_ptr<Graphics::Image> m_image;
    bool m_movable = true, m_dragging = false;
    Value m_represented;
};

// What the ruler asks and tells its client view while a marker is dragged.
class RulerViewClient {
public:
    virtual ~RulerViewClient() = default;
    virtual bool RulerShouldMoveMarker(RulerView&, RulerMarker&) { return true; }
    // The location the marker goes to (document coordinates); the proposal by default.
    virtual double RulerWillMoveMarker(RulerView&, RulerMarker&, double proposed) { return proposed; }
    virtual void RulerDidMoveMarker(RulerView&, RulerMarker&) {}
    // A press on the ruler away from every marker (a client may add one there).
    virtual void RulerHandleMouseDown(RulerView&, const Event&) {}
};

class RulerView : public View {
    QOR_OBJECT(RulerView, View)
public:
    static constexpr double kRuleThickness = 16;
    static constexpr double kMarkerThickness = 12;
    // Labelled marks stand at least this far apart on screen (and become finer only where
    // the finer ones would stand twice as far), and the finest marks at least kMinTickSpacing.
    static constexpr double kMinLabelSpacing = 25, kMinTickSpacing = 4;
    static constexpr double kMaxPointsPerUnit = 1e5, kMinPointsPerUnit = 1e-3;
    static constexpr double kMaxOriginOffset = 1e9;
    static constexpr double kMaxReservedThickness = 1000;

    RulerView(const std::shared_ptr<ScrollView>& scrollView, RulerOrientation orientation);

    // The unit named (an unknown name keeps the current unit, with a log line).
    static void RegisterUnit(RulerUnit unit);
    static const RulerUnit* UnitNamed(const std::string& name);
    const std::string& MeasurementUnits() const { return m_unit; }
    bool SetMeasurementUnits(const std::string& name);

    RulerOrientation Orientation() const { return m_orientation; }
    std::shared_ptr<ScrollView> GetScrollView() const { return m_scrollView.lock(); }
    // Where the ruler's zero lies, in the document's coordinates along the ruler.
    double OriginOffset() const { return m_originOffset; }
    void SetOriginOffset(double offset);
    // The client view is asked about its markers; it implements RulerViewClient.
    std::shared_ptr<View> ClientView() const { return m_client.lock(); }
    void SetClientView(const std::shared_ptr<View>& client);

    const std::vector<std::shared_ptr<RulerMarker>>& Markers() const { return m_markers; }
    void SetMarkers(std::vector<std::shared_ptr<RulerMarker>> markers);
    void AddMarker(const std::shared_ptr<RulerMarker>& marker);
    void RemoveMarker(const std::shared_ptr<RulerMarker>& marker);
    // Below the marks, across the ruler; the ruler grows by its thickness.
    std::shared_ptr<View> AccessoryView() const { return m_accessory; }
    void SetAccessoryView(const std::shared_ptr<View>& view);
    // Room kept for markers and for the accessory view whether they are there or not;
    // unset, the markers' band shows while there are markers or a client, and the
    // accessory takes its own thickness. Bad values are clamped with a log line.
    void SetReservedThicknessForMarkers(double thickness);
    void SetReservedThicknessForAccessoryView(double thickness);
    double RequiredThickness() const;

    // The marks of what shows of the document, along the ruler in its own coordinates:
    // level 0 labelled, 1 and deeper shorter.
    struct Tick {
        double position;
        int level;
        std::string label;
    };
    std::vector<Tick> TickMarks() const;
    // Ruler position of a document location along the ruler, and back.
    double RulerPosition(double documentLocation) const;
    double DocumentLocation(double rulerPosition) const;

    void MouseDown(const Event& e) override;
    void MouseDragged(const Event& e) override;
    void MouseUp(const Event& e) override;
    void ResizeSubviewsWithOldSize(Size old) override;
    void DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx) override;

protected:
    // The marks and their labels; a ruler of a client's own draws its own here.
    virtual void DrawHashMarksAndLabelsInRect(const Rect& dirty, Graphics::GraphicsContext& ctx);
    Rect RuleRect() const;

private:
    double MarkerBand() const;
    double AccessoryBand() const;
    // Ruler position = a * document location + b.
    bool Mapping(double& a, double& b) const;
    double Along(Point p) const { return m_orientation == RulerOrientation::Horizontal ? p.x : p.y; }
    std::shared_ptr<RulerMarker> MarkerAt(Point local) const;

    std::weak_ptr<ScrollView> m_scrollView;
    RulerOrientation m_orientation;
    std::string m_unit = kRulerUnitPoints;
    double m_originOffset = 0;
    std::weak_ptr<View> m_client;
    std::vector<std::shared_ptr<RulerMarker>> m_markers;
    std::shared_ptr<View> m_accessory;
    std::shared_ptr<RulerMarker> m_dragged;
    double m_reservedMarkers = -1, m_reservedAccessory = -1; // unset below zero
};

} // namespace QorPlatform::AppKit
