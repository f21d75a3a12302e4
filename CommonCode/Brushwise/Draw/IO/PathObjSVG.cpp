/*
 * Turns the tokens of a path's "d" attribute into styled outline records, in either a cardinal or
 * a Bézier form. Assigning the attribute stores the tokens; the defaults must be settled before
 * extraction, because the forms read the style while they build records and take an empty fill for
 * none. One interpreter walks the tokens, keeps the current point and the last control point, and
 * calls the drawing steps of whichever form it is given. The form collects points and states for
 * the open sub-path and turns them into records at a close, at the next move or at the end.
 * Malformed numbers, points beyond the limit and too many points end the work with an exception.
 */
#include "Brushwise/Draw/IO/PathObjSVG.h"

#include "Brushwise/Draw/IO/EllipticalArc.h"
#include "Fundamentals/TextEncodings.h"

#include <cmath>
#include <cstdlib>
#include <cwchar>

namespace QorSoftware::Brushwise {

namespace {

constexpr char kPathWhere[] = "PathObjSVG";
constexpr Color kColorTransparent = 0;

bool IsPathDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// The length test alone would not do: the number "5" is a one-character token too.
bool IsPathCommand(const std::wstring& token)
{
    return token.size() == 1 && IsSvgPathCommandLetter(token[0]);
}

// Arguments for one repetition of the command. The seven of an arc are two radii, the rotation,
// two flags and the end point.
std::size_t TokensNeeded(wchar_t command)
{
    switch (command) {
    case L'H': case L'h': case L'V': case L'v': return 1;
    case L'A': case L'a': return 7;
    case L'Q': case L'q': case L'S': case L's': return 4;
    case L'C': case L'c': return 6;
    default: return 2; // M, L, T
    }
}

bool FillIsSet(const Style& style) { return !style.fill.empty() && style.fill != L"none"; }
bool StrokeIsSet(const Style& style) { return !style.stroke.empty() && style.stroke != L"none"; }

// Compares each axis by itself, so the tolerance is a square and not a circle; a difference of
// exactly the tolerance is not near.
bool NearlyEqual(PointF a, PointF b, float within)
{
    return std::fabs(a.x - b.x) < within && std::fabs(a.y - b.y) < within;
}

// Mirrors the control through the current point: current (10, 10) and control (7, 8) give (13,
// 12).
PointF Reflect(PointF current, PointF control) { return {2 * current.x - control.x, 2 * current.y - control.y}; }

// A flag is true unless its token starts with the digit 0.
int ArcFlag(const std::wstring& token) { return !token.empty() && token[0] == L'0' ? 0 : 1; }

// The leading integer of the token; beyond 64 bits none. Whole turns are dropped: the
// ellipse is turned by the single-precision sine and cosine of the angle, which a value
// like 10^9 degrees would lose while the centre still used it modulo 360.
int ArcRotation(const std::wstring& token)
{
    long long value = 0;
    if (!ReadSvgInteger(token, value))
        return 0;
    // The remainder keeps its sign, so -450 becomes -90, and it fits an int whatever the 64-bit
    // value was.
    return int(value % 360);
}

// Points and states come in by value, because an open filled sub-path builds two records from the
// same lists. The style is applied here, so a caller that wants another line colour has to set it
// on the finished record.
template <class Record>
Record StyledRecord(std::vector<PointF> points, std::vector<typename decltype(Record::states)::value_type> states,
                    const Style& style)
{
    Record record;
    record.points = std::move(points);
    record.states = std::move(states);
    record.ApplyStyle(style);
    return record;
}

// What both forms share: the points of the open sub-path and the point budget.
template <class State>
struct SubPath {
    // Style and flag are held by reference and must outlive the form.
    SubPath(const Style& s, bool& flag, std::size_t limit) : style(s), split(flag), budget(limit) {}
    const Style& style;
    bool& split;
    std::size_t budget;
    // Counts over the whole path: Clear leaves it alone, so many short sub-paths use up the budget
    // just as one long one does.
    std::size_t total = 0;
    std::vector<PointF> points;
    std::vector<State> states;
    bool afterClose = false; // a Z ended the last sub-path and nothing was drawn since

    // Adds to both lists together, which keeps points and states the same length. The budget is
    // tested before storing: a budget of 10 accepts ten points and throws on the eleventh.
    void Add(PointF p, State s)
    {
        if (++total > budget)
            throw SVGReaderException{kPathWhere, "Too many points in the path data"};
        points.push_back(p);
        states.push_back(s);
        afterClose = false;
    }
    void Clear()
    {
        points.clear();
        states.clear();
    }
};

// Samples curves into points. State 1 marks corners and the ends of segments, state 0 the points
// inside a curve.
struct CardinalForm : SubPath<int> {
    using SubPath::SubPath;
    std::vector<CCardinalPathData> out;

    // Drawing after a Z goes on from the closed sub-path's first point, as SVG does;
    // curves starting a sub-path begin at the current point.
    void Begin(PointF current, bool always)
    {
        if (points.empty() && (always || afterClose))
            Add(current, 1);
    }
    void MoveTo(PointF p)
    {
        Flush();
        Add(p, 1);
    }
    // Without a preceding move or close the current point is not added, so a path that begins with
    // "L 10 10" starts at that point. StraightTo differs here: a path that begins with H or V
    // starts at the current point.
    void LineTo(PointF current, PointF p)
    {
        Begin(current, false);
        Add(p, 1);
    }
    void StraightTo(PointF current, PointF p)
    {
        Begin(current, true);
        Add(p, 1);
    }
    void QuadTo(PointF p0, PointF q1, PointF e, bool smooth)
    {
        // The end of the previous segment becomes an inner point, so the joint is no longer marked
        // as a corner. This must come before Begin, which could add a new start that has to stay
        // 1.
        if (smooth && !states.empty())
            states.back() = 0;
        Begin(p0, true);
        // Nine steps, each interpolating along both legs and then between the two results. With p0
        // (0, 0), q1 (9, 9) and e (18, 0), k = 3 gives a = (3, 3) and b = (12, 6), hence the point
        // (6, 4). The last point is computed and not copied from e, so it may differ from it by
        // rounding.
        for (int k = 1; k <= 9; ++k) {
            const float ax = p0.x + (q1.x - p0.x) * float(k) / 9, ay = p0.y + (q1.y - p0.y) * float(k) / 9;
            const float bx = q1.x + (e.x - q1.x) * float(k) / 9, by = q1.y + (e.y - q1.y) * float(k) / 9;
            Add({float(double(ax) + (double(bx) - double(ax)) * k / 9), float(double(ay) + (double(by) - double(ay)) * k / 9)},
                k == 9 ? 1 : 0);
        }
    }
    void CubicTo(PointF p0, PointF c1p, PointF c2p, PointF e, bool)
    {
        Begin(p0, true);
        // Polynomial coefficients of the cubic, worked out once for the 18 samples. For x values
        // 0, 6, 12, 18 they are 18, 0 and 0, so the middle sample, t = 0.5, has x = 9.
        const PointF c1{3 * c1p.x - 3 * p0.x, 3 * c1p.y - 3 * p0.y};
        const PointF c2{(3 * p0.x - 6 * c1p.x) + 3 * c2p.x, (3 * p0.y - 6 * c1p.y) + 3 * c2p.y};
        const PointF c3{((3 * c1p.x - p0.x) - 3 * c2p.x) + e.x, ((3 * c1p.y - p0.y) - 3 * c2p.y) + e.y};
        for (int k = 1; k <= 18; ++k) {
            const float t = float(k) / 18, t2 = t * t, t3 = t2 * t;
            Add({((p0.x + c1.x * t) + c2.x * t2) + c3.x * t3, ((p0.y + c1.y * t) + c2.y * t2) + c3.y * t3},
                k == 18 ? 1 : 0);
        }
    }
    // A proper arc: the interpreter draws the degenerate ones itself.
    void ArcTo(PointF p0, PointF e, double rx, double ry, int rotation, int largeArc, int sweep)
    {
        Begin(p0, false);
        std::vector<PointF> arc;
        PathObjSVG::MakeArcPoints(p0, e, rx, ry, rotation, largeArc, sweep, arc);
        for (std::size_t i = 0; i < arc.size(); ++i)
            Add(arc[i], i == 0 || i + 1 == arc.size() ? 1 : 0);
    }
    // Returns the sub-path's first point, which becomes the interpreter's current point; it has to
    // be read before Clear empties the list.
    PointF Close()
    {
        const PointF first = points.empty() ? PointF{0, 0} : points.front();
        if (!points.empty()) {
            out.push_back(StyledRecord<CCardinalPathData>(points, states, style));
            out.back().ClosePath();
        }
        Clear();
        afterClose = true;
        return first;
    }
    // A lone move has one point and leaves no record. An open sub-path with a fill gives two:
    // first a closed one with a transparent line for the fill, then the open outline. Clearing at
    // the end also makes a second call harmless.
    void Flush()
    {
        if (points.size() >= 2) {
            const bool closed = NearlyEqual(points.front(), points.back(), 0.001f);
            // Closed up to rounding is closed: the node fills only an exactly closed outline.
            if (closed)
                points.back() = points.front();
            if (FillIsSet(style) && !closed) {
                split = true;
                out.push_back(StyledRecord<CCardinalPathData>(points, states, style));
                out.back().lineColour = kColorTransparent;
                out.back().ClosePath();
            }
            out.push_back(StyledRecord<CCardinalPathData>(points, states, style));
        }
        Clear();
    }
};

// The doubled start removed, the free end controls set and the zero-length controls of
// straight corner segments pulled out to a third; each test sees the changes before it.
void TidyBezierSubPath(std::vector<PointF>& p, std::vector<StatesBezierPoint>& s)
{
    // The points are triples of incoming control, anchor and outgoing control, so anchors sit at
    // 1, 4, 7 and so on. "M 5 5 L 5 5 L 9 5" has a doubled start and loses its first triple. A
    // start whose outgoing control was already moved by a curve fails the equality test and stays.
    if (p.size() >= 6 && p[0] == p[1] && p[1] == p[2] && NearlyEqual(p[1], p[4], 0.1f)) {
        p.erase(p.begin(), p.begin() + 3);
        s.erase(s.begin(), s.begin() + 3);
    }
    const std::size_t n = p.size();
    if (n >= 6) {
        if (NearlyEqual(p[1], p[n - 2], 0.001f)) {
            // Ending on the start up to rounding (relative steps back to it) is ending on
            // it: else closing adds a segment that loops out on the taken-over controls,
            // and the node's exact closing test turns the fill off.
            p[n - 2] = p[1];
            // The ends meet, so each takes the control the other has on its far side, and the
            // curve passes through the joint with both real controls.
            p[0] = p[n - 3];
            p[n - 1] = p[2];
        } else {
            // An open end has no neighbour on its outer side, so its inner control is mirrored:
            // anchor (10, 0) with control (13, 4) gives (7, -4). A control lying on its anchor
            // stays there.
            p[0] = Reflect(p[1], p[2]);
            p[n - 1] = Reflect(p[n - 2], p[n - 3]);
        }
    }
    const auto degenerate = [&](std::size_t anchor) { return p[anchor - 1] == p[anchor] && p[anchor] == p[anchor + 1]; };
    const auto third = [](PointF from, PointF to) {
        return PointF{from.x + (to.x - from.x) / 3, from.y + (to.y - from.y) / 3};
    };
    // Visits inner anchors; the bound keeps the next triple, up to p[j + 4], inside the list. For
    // corners (0, 0), (9, 0), (9, 9) the middle anchor's controls move to (6, 0) and (9, 3). An
    // anchor changed this way no longer counts as degenerate when the next one is tested.
    for (std::size_t j = 4; n >= 9 && j + 5 <= n; j += 3) {
        if (s[j] != CornerAnchor)
            continue;
        if (p[j - 1] == p[j] && s[j - 3] == CornerAnchor && degenerate(j - 3))
            p[j - 1] = third(p[j], p[j - 3]);
        if (p[j + 1] == p[j] && s[j + 3] == CornerAnchor && degenerate(j + 3))
            p[j + 1] = third(p[j], p[j + 3]);
    }
}

// Keeps the path as triples around each anchor. A segment's first control is stored in the triple
// before it, so drawing a curve also changes the last triple already collected.
struct BezierForm : SubPath<StatesBezierPoint> {
    using SubPath::SubPath;
    std::vector<CQorBezierPathData> out;

    void Triple(PointF a, PointF b, PointF c, StatesBezierPoint anchor)
    {
        Add(a, ControlPoint);
        Add(b, anchor);
        Add(c, ControlPoint);
    }
    void Begin(PointF current, bool always)
    {
        if (points.empty() && (always || afterClose))
            Triple(current, current, current, CornerAnchor);
    }
    void MoveTo(PointF p)
    {
        Flush();
        Triple(p, p, p, CornerAnchor);
    }
    void LineTo(PointF current, PointF p)
    {
        Begin(current, false);
        Triple(p, p, p, CornerAnchor);
    }
    void StraightTo(PointF current, PointF p)
    {
        Begin(current, true);
        Triple(p, p, p, CornerAnchor);
    }
    // The anchor is the second to last entry of the list. It must be marked before the new
    // segment's triple is added, or the wrong anchor would turn smooth; with no open sub-path
    // nothing is marked.
    void MarkSmooth()
    {
        if (states.size() >= 3)
            states[states.size() - 2] = SmoothAnchor;
    }
    // Raises the quadratic to an exact cubic, each control two thirds of the way from its end to
    // q1. With p0 (0, 0), q1 (9, 9) and e (18, 0) the controls are (6, 6) and (12, 6).
    void QuadTo(PointF p0, PointF q1, PointF e, bool smooth)
    {
        const auto twoThirds = [](PointF base, PointF to) {
            return PointF{base.x + (to.x - base.x) * 2 / 3, base.y + (to.y - base.y) * 2 / 3};
        };
        CubicTo(p0, twoThirds(p0, q1), twoThirds(e, q1), e, smooth);
    }
    void CubicTo(PointF p0, PointF c1, PointF c2, PointF e, bool smooth)
    {
        if (smooth)
            MarkSmooth();
        Begin(p0, true);
        // Begin guarantees a triple here, whose outgoing control is replaced by c1. The new end
        // keeps its outgoing control on the anchor until a following curve overwrites it.
        points.back() = c1;
        Triple(c2, e, e, CornerAnchor);
    }
    // A proper arc: the interpreter draws the degenerate ones itself.
    void ArcTo(PointF p0, PointF e, double rx, double ry, int rotation, int largeArc, int sweep)
    {
        Begin(p0, false);
        const auto [arc, arcStates] = MakeBezierCurvesForArc(p0, e, rx, ry, rotation, largeArc, sweep);
        for (std::size_t i = 0; i < arc.size(); ++i)
            Add(arc[i], arcStates[i]);
    }
    PointF Close()
    {
        if (points.size() >= 4) {
            TidyBezierSubPath(points, states);
            // Z draws a straight line back to the start: the ends' free controls stay on
            // their anchors instead of mirroring a curve into the closing segment.
            const std::size_t n = points.size();
            if (n >= 6 && !(points[1] == points[n - 2])) {
                points[0] = points[1];
                points[n - 1] = points[n - 2];
            }
            out.push_back(StyledRecord<CQorBezierPathData>(points, states, style));
            out.back().ClosePath();
        }
        // Index 1 is the first anchor, index 0 being its incoming control.
        const PointF first = points.size() >= 2 ? points[1] : PointF{0, 0};
        Clear();
        afterClose = true;
        return first;
    }
    void Flush()
    {
        // Works on an empty list too, since each access in the tidying is guarded by a size test.
        // The count is taken afterwards, because tidying may have removed a triple.
        TidyBezierSubPath(points, states);
        const std::size_t n = points.size();
        if (n >= 4) {
            const bool closed = n >= 6 && NearlyEqual(points[1], points[n - 2], 0.001f);
            if (FillIsSet(style) && !closed) {
                split = true;
                out.push_back(StyledRecord<CQorBezierPathData>(points, states, style));
                out.back().lineColour = kColorTransparent;
                out.back().ClosePath();
                // Without a stroke the fill record is enough; the cardinal form adds the outline
                // in either case.
                if (StrokeIsSet(style))
                    out.push_back(StyledRecord<CQorBezierPathData>(points, states, style));
            } else {
                out.push_back(StyledRecord<CQorBezierPathData>(points, states, style));
            }
        }
        Clear();
    }
};

// The command interpreter both forms share.
class PathInterpreter {
public:
    explicit PathInterpreter(const std::vector<std::wstring>& tokens) : tokens_(tokens) {}

    // A command stays in force until the next letter, so its arguments may repeat without one.
    // After a move, line or arc the last control equals the current point, which puts the first
    // control of a following S or T on that point.
    template <class Form>
    void Run(Form& form)
    {
        // Numbers before any letter are read as a move, and so are numbers straight after a Z.
        wchar_t command = L'M';
        PointF current{0, 0}, lastControl{0, 0};
        for (at_ = 0; at_ < tokens_.size(); ++at_) {
            const std::wstring& token = tokens_[at_];
            if (IsPathCommand(token)) {
                if (token[0] == L'Z' || token[0] == L'z') {
                    current = form.Close();
                    command = L'M';
                } else {
                    command = token[0];
                }
                continue;
            }
            const std::size_t needed = TokensNeeded(command);
            // An incomplete argument group at the end is dropped, while the segments before it are
            // kept: "M 0 0 L 10 10 20" still draws its line.
            if (at_ + needed > tokens_.size())
                break;
            // Lower-case letters have the higher character codes. Absolute commands use a base of
            // zero, so both kinds share the same additions.
            const bool relative = command >= L'a';
            const PointF base = relative ? current : PointF{0, 0};
            switch (command) {
            case L'M': case L'm': {
                const PointF p = Point(base, 0);
                form.MoveTo(p);
                current = lastControl = p;
                // Further pairs after a move are lines: in "m 1 1 2 2" the second pair is a
                // relative line to (3, 3) when the path starts at the origin.
                command = relative ? L'l' : L'L';
                break;
            }
            case L'L': case L'l': {
                const PointF p = Point(base, 0);
                form.LineTo(current, p);
                current = lastControl = p;
                break;
            }
            case L'H': case L'h': case L'V': case L'v': {
                const float v = Coordinate(0);
                // Starting from the current point keeps the axis that the command does not name.
                PointF p = current;
                if (command == L'H' || command == L'h')
                    p.x = Limited(base.x + v);
                else
                    p.y = Limited(base.y + v);
                form.StraightTo(current, p);
                current = lastControl = p;
                break;
            }
            case L'Q': case L'q': {
                const PointF q1 = Point(base, 0), e = Point(base, 2);
                form.QuadTo(current, q1, e, false);
                current = e;
                lastControl = q1;
                break;
            }
            case L'T': case L't': {
                const PointF q1 = Reflect(current, lastControl), e = Point(base, 0);
                form.QuadTo(current, q1, e, true);
                current = e;
                // Storing the mirrored control lets a chain of T commands go on, each mirroring
                // the one before.
                lastControl = q1;
                break;
            }
            case L'C': case L'c': {
                const PointF c1 = Point(base, 0), c2 = Point(base, 2), e = Point(base, 4);
                form.CubicTo(current, c1, c2, e, false);
                current = e;
                lastControl = c2;
                break;
            }
            case L'S': case L's': {
                const PointF c1 = Reflect(current, lastControl), c2 = Point(base, 0), e = Point(base, 2);
                form.CubicTo(current, c1, c2, e, true);
                current = e;
                lastControl = c2;
                break;
            }
            default: { // A, a
                const double rx = SVG_GetCoordinateAsTenthMM(tokens_[at_], kPathWhere);
                const double ry = SVG_GetCoordinateAsTenthMM(tokens_[at_ + 1], kPathWhere);
                const int rotation = ArcRotation(tokens_[at_ + 2]);
                const int largeArc = ArcFlag(tokens_[at_ + 3]), sweep = ArcFlag(tokens_[at_ + 4]);
                const PointF e = Point(base, 5);
                // A radius 0 draws a line; an arc back to its start draws nothing.
                if (rx == 0 || ry == 0)
                    form.LineTo(current, e);
                else if (!(e == current))
                    form.ArcTo(current, e, rx, ry, rotation, largeArc, sweep);
                current = lastControl = e;
                break;
            }
            }
            // The loop's own increment makes up the last step: a cubic skips five here and one
            // there.
            at_ += needed - 1;
        }
        form.Flush();
    }

private:
    float Coordinate(std::size_t k) const { return float(SVG_GetCoordinateAsTenthMM(tokens_[at_ + k], kPathWhere)); }
    // Relative steps add up: the point itself must stay inside the limit too.
    static float Limited(float v)
    {
        // Written as a negated test so that a NaN, for which the comparison is false, is rejected
        // as well.
        if (!(std::fabs(v) <= kSvgCoordinateLimit))
            throw SVGReaderException{kPathWhere, "coordinate beyond 100 m in the path data"};
        return v;
    }
    // The offset k counts from the command's first argument, so k = 4 reads the fifth and sixth.
    PointF Point(PointF base, std::size_t k) const
    {
        return {Limited(base.x + Coordinate(k)), Limited(base.y + Coordinate(k + 1))};
    }

    const std::vector<std::wstring>& tokens_;
    std::size_t at_ = 0;
};

} // namespace

// Scans sign, digits, fraction and exponent on a local index and moves the position on success
// alone. One set of digits on either side of the point is enough: "5." and ".5" are numbers, "."
// is not. A second point or a sign ends the number, so "1.5.5" gives "1.5" and then ".5", and
// "1-2" gives "1" and then "-2".
bool TrySlurpNumber(const std::wstring& text, unsigned& position)
{
    struct NumberParsingFailure {
        const char* message;
    };
    const unsigned start = position;
    try {
        unsigned i = position;
        if (i < text.size() && (text[i] == L'+' || text[i] == L'-'))
            ++i;
        bool digits = false;
        while (i < text.size() && IsPathDigit(text[i]))
            ++i, digits = true;
        if (i < text.size() && text[i] == L'.') {
            ++i;
            while (i < text.size() && IsPathDigit(text[i]))
                ++i, digits = true;
        }
        if (i < text.size() && (text[i] == L'e' || text[i] == L'E')) {
            ++i;
            if (i < text.size() && (text[i] == L'+' || text[i] == L'-'))
                ++i;
            bool exponent = false;
            while (i < text.size() && IsPathDigit(text[i]))
                ++i, exponent = true;
            if (!exponent)
                throw NumberParsingFailure{"Missing number exponent."};
        }
        if (!digits)
            throw NumberParsingFailure{"Didn't get one of pre- and post-decimal place digits."};
        position = i;
        return true;
    } catch (const NumberParsingFailure&) {
        position = start;
        return false;
    }
}

std::string PathObjSVG::itoa(int value, int base)
{
    if (base < 2 || base > 16)
        return {};
    static constexpr char kDigits[] = "0123456789abcdef";
    // Widened before negating, as the lowest int has no positive counterpart in an int.
    long long v = value < 0 ? -(long long)value : value;
    std::string digits;
    // Runs at least once, so 0 gives "0". Digits come out lowest first and are put in front: 200
    // in base 16 yields 8, then c, making "c8".
    do {
        digits.insert(digits.begin(), kDigits[v % base]);
        v /= base;
    } while (v != 0);
    return value < 0 ? "-" + digits : digits;
}

// False tells the caller that the name is not handled here. A null value counts as empty path
// data, and a tokenizer exception leaves the earlier tokens in place.
bool PathObjSVG::AssignObjSpecificAttribute(const wchar_t* name, const wchar_t* value)
{
    if (std::wcscmp(name, L"d") != 0)
        return false;
    tokens = TokenizeSVGPath<SVGReaderException>(value ? value : L"");
    return true;
}

// Fills in empty style entries and leaves the others. A missing fill becomes black, unless a fill
// opacity is given: then it becomes a grey that gets darker as the opacity rises.
void PathObjSVG::ApplyDefaultStyleIfNotPresent()
{
    if (style.stroke.empty())
        style.stroke = L"none";
    if (style.fill.empty()) {
        if (style.fillOpacity.empty()) {
            style.fill = L"black";
        } else {
            // Read by the SVG number grammar, locale-free: no number fails the load.
            double v = 0;
            if (!ReadSvgNumber(style.fillOpacity, v))
                throw SVGReaderException{"PathObjSVG::ApplyDefaultStyleIfNotPresent",
                                         "fill-opacity is no number: " + Utf16ToUtf8(style.fillOpacity.c_str())};
            // An opacity of 0.2 gives 204, hex "cc" and the fill "#cccccc". Halves round away from
            // zero.
            const double x = (1.0 - v) * 255.0;
            const double whole = std::trunc(x >= 0 ? x + 0.5 : x - 0.5);
            // Values outside 0 to 1 wrap modulo 256, and the remainder is taken before the cast so
            // that a large one still fits an int. Opacity -1 gives 510 and then 254; opacity 3
            // gives -510, then -254, and 2 after the correction.
            int level = int(std::fmod(whole, 256.0));
            if (level < 0)
                level += 256;
            std::string hex = itoa(level, 16);
            // Pads to two digits, because the colour text needs six: level 5 becomes "05".
            if (level < 16)
                hex = "0" + hex;
            style.fill = L"#" + Utf8ToUtf16(hex + hex + hex);
        }
    }
    if (style.strokeWidth.empty())
        style.strokeWidth = L"1px";
}

// Each call builds its own form, so the budget starts anew and the tokens can be extracted again.
// The element's transform is not applied here.
std::vector<CCardinalPathData> PathObjSVG::ExtractCardinalPathData(bool& splitFlag) const
{
    CardinalForm form(style, splitFlag, pointBudget);
    PathInterpreter(tokens).Run(form);
    // The move is needed because a member of a local object is not moved on return by itself;
    // without it the records would be copied.
    return std::move(form.out);
}

std::vector<CQorBezierPathData> PathObjSVG::ExtractBezierPathData(bool& splitFlag) const
{
    BezierForm form(style, splitFlag, pointBudget);
    PathInterpreter(tokens).Run(form);
    return std::move(form.out);
}

} // namespace QorSoftware::Brushwise
