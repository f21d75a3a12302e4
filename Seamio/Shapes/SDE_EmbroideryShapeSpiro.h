#pragma once
// The spirograph shape: the figure a pen draws when a wheel (the rotor) rolls
// inside a fixed ring (the stator), 1300 points per turn, in fixed point.
#include <list>
#include <memory>
#include <vector>

#include "Seamio/Services/Coordinate.h"
#include "Seamio/Services/VFIXED.h"
#include "Seamio/Interfaces/SDEmbroideryShapeSettings.h"
#include "Seamio/Shapes/SDE_EmbroideryShapeGenerated.h"

template <class T>
class SpiroCircle {
public:
    SpiroCircle(T cx, T cy, T r) : centre(cx, cy), penDistance(r), radius(r) {}
    virtual ~SpiroCircle() = default;
    void SetCentre(T x, T y) { centre.set(x, y); }
    void SetCentreX(T x) { centre.x = x; }
    void SetCentreY(T y) { centre.y = y; }
    T GetCentreX() const { return centre.x; }
    T GetCentreY() const { return centre.y; }
    void SetRadius(T r) { radius = r; }
    T GetRadius() const { return radius; }
    void SetPenDistance(T d) { penDistance = d; }
    T GetPenDistance() const { return penDistance; }

protected:
    Coordinate_T<T> centre;
    T penDistance;
    T radius;
};

template <class T>
class SpiroRotatableCircle : public SpiroCircle<T> {
public:
    SpiroRotatableCircle(T r, SpiroCircle<T>* parentCircle);
    int GetFullRotationAngles() const { return fullRotationAngles; }
    void ReAdjust();
    // The pen point at the present angles, then the angles move on.
    void Rotate(Coordinate_T<int>& point);

    T GetSpinRatio() const { return spinRatio; }
    T GetSpinStep() const { return spinStep; }

private:
    void calculate();

    T orbitStep {};
    T spinStep {};
    T spinAngle {};
    T orbitAngle {};
    T centreDistance {};
    T spinRatio {};
    int fullRotationAngles = 1300;
    bool reverse = false;
    SpiroCircle<T>* parent;
    SpiroCircle<T> penPoint;
};

class SpiroPolyLine {
public:
    using Point = ifcSDEmbroideryShape::ControlPoint_T;
    void Clear() { m_points.clear(); }
    void Reserve(unsigned int n) { m_points.reserve(n); }
    void PushBack(Coordinate_T<int> const& p);
    unsigned int Size() const { return static_cast<unsigned int>(m_points.size()); }
    Point Front() const;
    Point Back() const;
    void GetLine(std::list<Point>& line) const;
    float GetLineLength() const;

private:
    static Point plain(int x, int y);
    std::vector<Point> m_points;
};

template <class T>
class SpiroCurve {
public:
    SpiroCurve();
    std::unique_ptr<SpiroPolyLine> line;
    int rotations = 0;
    std::unique_ptr<SpiroCircle<T>> stator;
    std::unique_ptr<SpiroRotatableCircle<T>> rotor;
};

template <class T>
class SpiroGraph {
public:
    // Turns above this are refused: the line holds 1300 points a turn.
    static constexpr unsigned int kMaxRotations = 1000;
    // The largest length the fixed-point format holds as a whole number.
    static constexpr unsigned int kMaxLength = 524287;

    SpiroGraph(Coordinate_T<int> centre, int maxCurves);
    bool AddCurve(unsigned int statorRadius, unsigned int rotorRadius, unsigned int penDistance, unsigned int rotations);
    void Reload();
    unsigned int GetLineSize() const;
    void GetLine(std::list<SpiroPolyLine::Point>& line) const;
    float GetLineLength() const;
    SpiroCurve<T> const* GetCurrentCurve() const;

private:
    SpiroPolyLine const* currentLine() const;

    int maxCurves;
    Coordinate_T<int> centre;
    int currentCurve = 0;
    int curveCount = 0;
    std::vector<std::unique_ptr<SpiroCurve<T>>> curves;
};

class SDE_EmbroideryShapeSpiro : public SDE_EmbroideryShapeGenerated {
public:
    explicit SDE_EmbroideryShapeSpiro(SDE_SPIRO_SETTINGS settings);
    ~SDE_EmbroideryShapeSpiro() override;

    SpiroGraph<VFIXED> const& GetGraph() const { return *m_graph; }

protected:
    float getCurveLength() const override;
    void refreshLine() const override;
    void getCurveCoordinates(std::list<ControlPoint_T>& points) const override;

private:
    SDE_SPIRO_SETTINGS m_settings;
    std::unique_ptr<SpiroGraph<VFIXED>> m_graph;
};
