/*
 * Declares the float curve together with its control points, jumps, runs and alignment options. A
 * caller sets control points, calls ComputeCurve and then reads coordinates, runs or single points
 * of the line; IsValid tells whether the computed data still belongs to the control points.
 * Transforms act on the control points, so a computation has to follow them. Arc length is the
 * common measure: coordinates carry it in z, while jumps and runs store lengths of drawn line.
 */
#pragma once
// The line that texts and other designs are laid on: control points made into
// a polyline of Bezier pieces or one rational quadratic B-spline, with arc
// lengths in z, the jumps where the line is interrupted, the runs between them
// and the placement of a row of windows along it.
#include <cstddef>
#include <list>
#include <span>
#include <vector>

#include "Seamio/Interfaces/SDDesignSetting.h"
#include "Seamio/Services/AffineTransform.h"
#include "Seamio/Services/Coordinate.h"

// Declared without a body, so a type that has no specialization of its own does not compile.
template <class T>
class Curve;

template <>
class Curve<float> {
public:
    struct CURVE_CP {
        float x = 0.0f;
        float y = 0.0f;
        // B-spline: the point's weight. Bezier: the share of the points (after
        // a computation, of the length) of the piece starting here.
        float weight = 0.0f;
        // Nonzero ends one Bezier piece and starts the next; in a B-spline it gives an inner point
        // a double knot, which makes a corner.
        int sharp = 0;
        // 0: the piece that starts here is not drawn.
        int connected = 0;
        // Only the first point's flag counts.
        int closed = 0;
    };

    // cpIndex is the point whose piece is left out. length stays 0 until measureLength has walked
    // the line.
    struct CURVE_JUMP {
        int cpIndex = 0;
        // The last coordinate before the gap.
        int coordIndex = 0;
        // The drawn run ending at this gap.
        float length = 0.0f;
    };

    // A drawn stretch between gaps, given as index ranges into the control points and the
    // coordinates.
    template <class U>
    struct Segment_T {
        bool closed = false;
        int cpStart = 0;
        int cpEnd = 0;
        int coordStart = 0;
        int coordEnd = 0;
        // Part of the whole drawn length; the shares of a curve add up to 1 apart from rounding.
        U share = U();
        // Grows by one for each later run of equal share, while those later runs keep 1.
        int count = 1;
        U length = U();
        // -1 for the first or only run of its share, otherwise the index of that first run in
        // m_segments as it was built.
        int identicalTo = -1;
        // Scratch of the alignment.
        U remainder = U();
        int windowCount = 0;
        // Compares the share alone. Sorting moves the runs, after which identicalTo no longer
        // matches their positions.
        bool operator<(Segment_T const& other) const { return share < other.share; }
    };

    enum CURVE_CALCULATION : int { CURVE_CALCULATION_BSPLINE = 0, CURVE_CALCULATION_BEZIER = 1 };

    enum CURVE_ALIGNMENT_HEIGHT : int {
        CURVE_ALIGNMENT_HEIGHT_BOTTOM = 0,
        CURVE_ALIGNMENT_HEIGHT_CENTRE = 1,
        CURVE_ALIGNMENT_HEIGHT_TOP = 2,
        CURVE_ALIGNMENT_HEIGHT_CHORD = 3
    };

    enum CURVE_ALIGNMENT_WIDTH : int {
        CURVE_ALIGNMENT_WIDTH_START = 0,
        CURVE_ALIGNMENT_WIDTH_END = 1,
        CURVE_ALIGNMENT_WIDTH_CENTRE = 2,
        CURVE_ALIGNMENT_WIDTH_EVENLY = 3,
        CURVE_ALIGNMENT_WIDTH_EVENLY_PRETTY = 4,
        CURVE_ALIGNMENT_WIDTH_EVENLY_JUMP = 5,
        CURVE_ALIGNMENT_WIDTH_EVENLY_IDENTICAL_JUMP = 6
    };

    enum CURVE_STATUS : int {
        CURVE_STATUS_OK = 0,
        CURVE_STATUS_OUTSIDE = -1,
        CURVE_STATUS_INVALID = -2,
        CURVE_STATUS_UNSUPPORTED = -3
    };

    // The highest Bezier degree whose coefficients the factorial cache holds.
    static constexpr int kMaxBezierDegree = 32;

    using Coordinate = Coordinate3D_T<float>;
    using Coordinates = std::vector<Coordinate>;
    using CoordinateIterator = Coordinates::const_iterator;
    using ControlPoints = std::vector<CURVE_CP>;
    using Jumps = std::list<CURVE_JUMP>;
    using Segments = std::vector<Segment_T<float>>;

    Curve();
    Curve(Curve<float> const& other);
    Curve<float>& operator=(Curve<float> const& other);
    virtual ~Curve();

    int SetControlPointVector(ControlPoints const& points, CURVE_CALCULATION calculation);
    int GetControlPointVector(ControlPoints& points) const;
    int GetCurveCoordinates(Coordinates& coordinates) const;
    int GetJumpContainer(Jumps& jumps) const;
    // For a Bezier curve points applies to each piece whose weight is not a share between 0 and 1;
    // for a B-spline it applies to the whole line.
    int ComputeCurve(int points, CURVE_CALCULATION calculation);
    int ComputeCurve(int points);
    // Not const, because the walk that adds up the length also writes the lengths of the jumps.
    float GetCurveLength();
    bool IsValid() const { return !m_dirty; }
    bool isClosed() const { return m_closed; }
    // Transforms leave m_symmetrical as it was, so the flag counts only while the curve is valid.
    bool isSymmetrical() const { return IsValid() && m_symmetrical; }
    void GetCurveCentre(Coordinate& centre) const;

    void Transform(AffineTransform const& transform);
    void Translate(float dx, float dy);
    void Scale(float sx, float sy, float cx, float cy);
    void Mirror(int mirrorY, int mirrorX, float cx, float cy);
    void Rotate(short degrees, float cx, float cy);

    void AlignToCurve(CURVE_ALIGNMENT_HEIGHT height, CURVE_ALIGNMENT_WIDTH width, float const& gap, int wrapAround,
                      std::vector<Window_T<float>>& windows, CURVE_STATUS& status);

    // Point queries; radians throughout.
    static void getAdjustedAngle(float dx, float dy, float& angle);
    // By arc length over the z values of a list; false when found.
    bool getCurvePoint(bool unused, std::span<Coordinate const> list, float distance, int& index,
                       Jumps::const_iterator& jump, float& length, Coordinate& point, float& angle) const;
    // By a distance walked from a coordinate of this curve; false when found.
    bool getCurvePoint(CoordinateIterator start, float distance, Coordinate& point, float& angle) const;
    void getCurvePointSharp(CoordinateIterator corner, Coordinate& point, float& angle) const;
    // Returns 1 when there are no coordinates, otherwise 0, even if start or radius reaches beyond
    // the line.
    int getCurvePointRadius(float start, float radius, float& length, Coordinate& startPoint,
                            Coordinate& endPoint) const;
    float getLengthSegment(ControlPoints::const_iterator controlPoint, CoordinateIterator from,
                           CoordinateIterator& to) const;
    static float getLengthSegment(std::span<Coordinate const> list);

    // Read by the shapes and the tests.
    Segments const& GetSegments() const { return m_segments; }
    ControlPoints const& GetSharps() const { return m_sharps; }
    CURVE_CALCULATION GetCalculation() const { return m_calculation; }
    int GetMirrorX() const { return m_mirrorX; }
    int GetMirrorY() const { return m_mirrorY; }
    // Refers to the live list, which the next transform or computation empties or refills;
    // GetCurveCoordinates hands out a copy instead.
    Coordinates const& Coords() const { return m_coordinates; }

private:
    // What the radius query could place.
    enum class RadiusResult { NoCoordinates, Both, NoStart, NoEnd };
    RadiusResult radiusQuery(float start, float radius, float& length, Coordinate& startPoint,
                             Coordinate& endPoint) const;

    bool bezierDegreesFit() const;
    void generateBezier(int points);
    void generateBezierSegment(int first, int last, int points, Coordinates& out) const;
    static float calculateNi(int degree, int k);
    static float factrl(int n);
    void generateBSpline(int lastIndex, int order, int points);
    void basisFunc(std::vector<float> const& knots, int order, float t, std::vector<float>& basis) const;
    void updateCurveCoordinatesWithLengths();
    float measureLength(bool writeLengths);
    void updateSegments();
    void updateSymmetrical();
    void extractSharps();
    void determineIfCurveIsClosed();
    void transformControlPoints(AffineTransform const& transform);

    CURVE_ALIGNMENT_WIDTH adjustAlignments(CURVE_ALIGNMENT_WIDTH width,
                                           std::vector<Window_T<float>> const& windows) const;
    static bool allWindowsAreIdentical(std::vector<Window_T<float>> const& windows);
    static float getLengthWindows(std::span<Window_T<float> const> windows);
    static float getLengthGap(float length, float widths, int count, bool closed);
    void placeWindow(Window_T<float>& window, Coordinate const& point, float angle, CURVE_ALIGNMENT_HEIGHT height,
                     bool chord) const;
    void alignGap1C(std::span<Coordinate const> list, float length, CURVE_ALIGNMENT_WIDTH width,
                    CURVE_ALIGNMENT_HEIGHT height, float gap, int wrapAround, std::span<Window_T<float>> windows,
                    CURVE_STATUS& status) const;
    void alignGap2E(CURVE_ALIGNMENT_WIDTH width, CURVE_ALIGNMENT_HEIGHT height, float gap,
                    std::vector<Window_T<float>>& windows, CURVE_STATUS& status) const;
    void alignEvenlyNormal1C(CURVE_ALIGNMENT_HEIGHT height, std::vector<Window_T<float>>& windows,
                             CURVE_STATUS& status);
    void alignEvenlyPretty1C(CURVE_ALIGNMENT_HEIGHT height, std::vector<Window_T<float>>& windows,
                             CURVE_STATUS& status);
    void alignSegmentGap1C(CoordinateIterator sectionStart, std::span<Window_T<float>> windows, float gap,
                           CURVE_ALIGNMENT_HEIGHT height) const;
    void alignEvenlyJump1C(CURVE_ALIGNMENT_HEIGHT height, std::vector<Window_T<float>>& windows,
                           CURVE_STATUS& status);
    void alignEvenlyIdenticalJump1C(CURVE_ALIGNMENT_HEIGHT height, std::vector<Window_T<float>>& windows,
                                    CURVE_STATUS& status);
    std::span<Coordinate const> run(int first, int last) const;

    // Const members rule out a compiler-made assignment, so operator= has to be written out.
    const float m_0 = 0.0f;
    const float m_1 = 1.0f;
    const float m_180 = 180.0f;
    const float m_half = 0.5f;
    const float m_2 = 2.0f;
    const float m_pi = 3.1415927f;

    ControlPoints m_controlPoints;
    // After a computation z is the arc length from the start, gaps left out.
    Coordinates m_coordinates;
    bool m_closed = false;
    // Starts as true, so a curve that has not been computed is not valid.
    bool m_dirty = true;
    bool m_symmetrical = false;
    // The control points themselves are already mirrored; this flag records whether the number of
    // mirrorings in y is odd.
    int m_mirrorY = 0;
    int m_mirrorX = 0;
    CURVE_CALCULATION m_calculation = CURVE_CALCULATION_BSPLINE;
    // In rising order of coordIndex, which measureLength depends on as it follows the list
    // alongside the coordinates.
    Jumps m_jumps;
    Segments m_segments;
    // Working storage of Translate, Scale, Mirror and Rotate, reset at each use.
    AffineTransform m_transform;
    // Filled for closed curves, with the first control point at both ends; empty for open ones.
    ControlPoints m_sharps;
};
