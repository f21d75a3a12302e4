/*
 * Turns hoop outline lines into calls on a drawing target. Parse splits off the name before the
 * colon: Stroke and Fill set the pen and brush, while Path, Rect and Ellipse add geometry and then
 * render it, so style lines have to come before the shapes they colour. Numbers pass through
 * ReadNumber and, once SetTransformHoop has been called, through Stretched. The current point is
 * kept in the object and carries over from one path command to the next.
 */
#include "Hoops/XamlParsePathData.h"

#include "Fundamentals/Json/JsonNode.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace QorSoftware::Drawing {

using CommonTypes::PointF;

namespace {

constexpr std::size_t kMaxNumberChars = 32;
constexpr std::size_t kMaxColourDigits = 8;
constexpr std::size_t kStrokeColourAt = 7; // after "Stroke:"
constexpr std::size_t kFillColourAt = 5;   // after "Fill:"
// For an ellipse this offset lands inside the name, which does no harm: "se:" holds no character
// that starts a number, so the scan in ParseShape passes over it.
constexpr std::size_t kShapeTextAt = 5;    // after "Path:", "Rect:" and at "Ellipse:"'s "e:"
constexpr std::size_t kShapeNumbers = 4;

bool IsNumberStart(char c) { return c == '-' || (c >= '0' && c <= '9'); }
bool IsNumberChar(char c) { return IsNumberStart(c) || c == '.' || c == 'e' || c == 'E'; }

// The C library's decimal reading in the classic form whatever the locale: only the
// characters the scanner kept reach it, and a locale's decimal comma is never asked.
float ToFloat(const std::string& token)
{
    char* end = nullptr;
    return static_cast<float>(std::strtod(token.c_str(), &end));
}

} // namespace

namespace Private {

bool StrToType(const std::string& name, Type& type)
{
    using Entry = std::pair<const char*, Type>;
    // Sorted on first use because lower_bound needs byte order: Ellipse, Fill, Path, Rect, Stroke.
    // The search stops at the first entry not below the name, so "Fil" lands on Fill and the
    // equality test afterwards has to reject it. A rejected name leaves type unset.
    static const auto table = [] {
        std::array<Entry, 5> t = {Entry{"Stroke", Type::Stroke}, Entry{"Fill", Type::Fill}, Entry{"Path", Type::Path},
                                  Entry{"Rect", Type::Rect}, Entry{"Ellipse", Type::Ellipse}};
        std::sort(t.begin(), t.end(), [](const Entry& a, const Entry& b) { return std::strcmp(a.first, b.first) < 0; });
        return t;
    }();
    const auto it = std::lower_bound(table.begin(), table.end(), name,
                                     [](const Entry& e, const std::string& n) { return n.compare(e.first) > 0; });
    if (it == table.end() || name != it->first)
        return false;
    type = it->second;
    return true;
}

} // namespace Private

CXamlParsePathData::CXamlParsePathData(IGraphics& target) : m_target(target) {}

CXamlParsePathData::~CXamlParsePathData() = default;

void CXamlParsePathData::Parse(const std::string& line)
{
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos)
        return;
    Private::Type type;
    if (!Private::StrToType(line.substr(0, colon), type))
        return;
    switch (type) {
    case Private::Type::Stroke: {
        // The length test makes the index below valid; a line with nothing after the colon changes
        // no pen setting.
        if (line.size() <= kStrokeColourAt)
            return;
        if (line.find("null") != std::string::npos) {
            m_target.SetPenVisibility(false);
            return;
        }
        if (line[kStrokeColourAt] != '#')
            return;
        // For "Stroke:#FF0000,2.5" text is "#FF0000,2.5". ToColor stops at the comma and gives
        // 0xFFFF0000, and the rest gives the width 2.5; without a comma the width is 1.
        const std::string text = line.substr(kStrokeColourAt);
        m_target.SetPenVisibility(true);
        m_target.SetPenColor(ToColor(text));
        const std::size_t comma = text.find(',');
        m_target.SetPenWidth(comma == std::string::npos ? 1.0f : ToFloat(text.substr(comma + 1)));
        return;
    }
    case Private::Type::Fill:
        if (line.size() <= kFillColourAt)
            return;
        if (line.find("null") != std::string::npos) {
            m_target.SetBrushVisibility(false);
            return;
        }
        if (line[kFillColourAt] != '#')
            return;
        m_target.SetBrushVisibility(true);
        m_target.SetBrushColor(ToColor(line.substr(kFillColourAt)));
        return;
    case Private::Type::Path:
        ParsePath(line.size() > kShapeTextAt ? line.substr(kShapeTextAt) : std::string());
        return;
    case Private::Type::Rect:
    case Private::Type::Ellipse:
        ParseShape(line, type);
        return;
    }
}

void CXamlParsePathData::ParseShape(const std::string& line, Private::Type type)
{
    std::vector<float> numbers;
    for (std::size_t pos = kShapeTextAt; pos < line.size(); ++pos)
        if (IsNumberStart(line[pos]))
            ReadNumber(line, pos, numbers);
    // A shape with more or fewer than four numbers draws nothing. Even positions (x and width) use
    // the horizontal stretch and odd ones the vertical.
    if (numbers.size() != kShapeNumbers)
        return;
    if (m_horizontal || m_vertical)
        for (std::size_t i = 0; i < numbers.size(); ++i)
            numbers[i] = Stretched(numbers[i], i % 2 == 0);
    const CommonTypes::RectF rect{numbers[0], numbers[1], numbers[2], numbers[3]};
    if (type == Private::Type::Rect)
        m_target.AddRectangle(rect);
    else
        m_target.AddEllipse(rect);
    DrawFillPath();
}

// Numbers collect until the next command letter, which first flushes them under the previous mode.
// "M0,0 L10,0 10,10 Z" starts a figure at (0,0) when L is met, then at Z adds lines through (0,0),
// (10,0), (10,10) and closes the figure. The flush after the loop serves a text that ends without
// a letter.
void CXamlParsePathData::ParsePath(const std::string& text)
{
    PointMode mode = PointMode::None;
    std::vector<float> numbers;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (IsNumberStart(c)) {
            const std::size_t at = numbers.size();
            ReadNumber(text, pos, numbers);
            if ((m_horizontal || m_vertical) && numbers.size() > at)
                numbers.back() = Stretched(numbers.back(), at % 2 == 0);
            continue;
        }
        switch (c) {
        case 'M': case 'm': case 'L': case 'l': case 'C': case 'c':
            FlushCommands(mode, numbers);
            mode = c == 'M' ? PointMode::MoveAbsolute
                 : c == 'm' ? PointMode::MoveRelative
                 : c == 'L' ? PointMode::LineAbsolute
                 : c == 'l' ? PointMode::LineRelative
                 : c == 'C' ? PointMode::BezierAbsolute
                            : PointMode::BezierRelative;
            break;
        case 'Z': case 'z':
            // Pending points go out first, so that the last segment belongs to the figure being
            // closed.
            FlushCommands(mode, numbers);
            m_target.CloseFigure();
            break;
        case 'F':
            m_target.SetFillMode(pos + 1 < text.size() && text[pos + 1] == '0' ? FillMode::EvenOdd : FillMode::NonZero);
            // Steps over the digit after F, which would otherwise be read as a coordinate.
            ++pos;
            break;
        default:
            break;
        }
    }
    FlushCommands(mode, numbers);
    DrawFillPath();
}

// Has to be entered on a number character, so that at least one is consumed. In "12, 5" from 0 it
// takes "12", skips the comma and the space and leaves pos on 3; the caller's ++pos then reaches
// the 5. Characters beyond kMaxNumberChars are consumed but dropped.
void CXamlParsePathData::ReadNumber(const std::string& text, std::size_t& pos, std::vector<float>& numbers)
{
    std::string token;
    std::size_t at = pos;
    for (; at < text.size() && IsNumberChar(text[at]); ++at)
        if (token.size() < kMaxNumberChars)
            token += text[at];
    while (at < text.size() && (text[at] == ',' || text[at] == ' '))
        ++at;
    numbers.push_back(ToFloat(token));
    pos = at - 1;
}

void CXamlParsePathData::FlushCommands(PointMode mode, std::vector<float>& numbers)
{
    if (numbers.size() < 2)
        return;
    const std::size_t pairs = numbers.size() / 2;
    const bool relative = mode == PointMode::MoveRelative || mode == PointMode::LineRelative ||
                          mode == PointMode::BezierRelative;
    switch (mode) {
    case PointMode::None:
        break;
    case PointMode::MoveAbsolute:
    case PointMode::MoveRelative:
        m_current = relative ? PointF{m_current.x + numbers[0], m_current.y + numbers[1]}
                             : PointF{numbers[0], numbers[1]};
        m_target.StartFigure(m_current.x, m_current.y);
        break;
    default: {
        // The list opens with the current point, since the segments continue from it. For relative
        // lines each pair is added to the point before it: from (2,3), "l10,0 0,5" gives (2,3),
        // (12,3), (12,8), and (12,8) becomes the current point.
        std::vector<PointF> points{m_current};
        for (std::size_t i = 0; i < pairs; ++i) {
            const PointF p{numbers[2 * i], numbers[2 * i + 1]};
            points.push_back(relative ? PointF{points.back().x + p.x, points.back().y + p.y} : p);
        }
        m_current = points.back();
        if (mode == PointMode::LineAbsolute || mode == PointMode::LineRelative)
            m_target.AddLines(points.data(), int(points.size()));
        else
            m_target.AddBeziers(points.data(), int(points.size()));
        break;
    }
    }
    numbers.clear();
}

std::uint32_t CXamlParsePathData::ToColor(const std::string& text)
{
    constexpr std::uint32_t kAllOnes = 0xFFFFFFFF;
    if (text.size() < 2 || text[0] != '#' || Json::asHex(text[1]) < 0)
        return kAllOnes;
    // Starting from all ones makes short colours opaque: the six digits of "#FF8000" move 24 bits
    // in and leave FF on top, giving 0xFFFF8000. Eight digits push all the ones out, so
    // "#80FF0000" keeps its own alpha of 80.
    std::uint32_t colour = kAllOnes;
    for (std::size_t i = 1; i < text.size() && i <= kMaxColourDigits; ++i) {
        const int digit = Json::asHex(text[i]);
        if (digit < 0)
            break;
        colour = colour << 4 | std::uint32_t(digit);
    }
    return colour;
}

// Affects lines parsed after this call; what was drawn before stays as it was.
void CXamlParsePathData::SetTransformHoop(int fromWidth, int toWidth, int fromHeight, int toHeight)
{
    m_horizontal = std::make_unique<Private::TransformHoop>(float(fromWidth), float(toWidth));
    m_vertical = std::make_unique<Private::TransformHoop>(float(fromHeight), float(toHeight));
}

// Changes both arrays in place, each needing count entries, and does not touch the object's own
// stretch.
void CXamlParsePathData::TransformCoordinates(int fromWidth, int toWidth, int fromHeight, int toHeight, float* xs,
                                              float* ys, int count)
{
    if (count <= 0)
        return;
    const Private::TransformHoop horizontal{float(fromWidth), float(toWidth)};
    const Private::TransformHoop vertical{float(fromHeight), float(toHeight)};
    for (int i = 0; i < count; ++i) {
        xs[i] = horizontal.T(xs[i]);
        ys[i] = vertical.T(ys[i]);
    }
}

// Rendering has to come before the reset, and without the reset the next shape would draw this one
// again.
void CXamlParsePathData::DrawFillPath()
{
    m_target.RenderPath();
    m_target.Reset();
}

float CXamlParsePathData::Stretched(float v, bool horizontal) const
{
    const auto& transform = horizontal ? m_horizontal : m_vertical;
    return transform ? transform->T(v) : v;
}

} // namespace QorSoftware::Drawing
