#pragma once
// Hoop outline texts, one instruction a line ("Stroke:#AARRGGBB,width", "Fill:#...",
// "Path:<path data>", "Rect:x,y,w,h", "Ellipse:x,y,w,h"), turned into calls on a
// drawing target. Malformed lines are skipped.
#include "Hoops/Graphics.h"

#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::Drawing {

namespace Private {
enum class Type : int { Stroke = 0, Fill = 1, Path = 2, Rect = 3, Ellipse = 4 };
// False for a name that is not exactly one of the five.
bool StrToType(const std::string& name, Type& type);
} // namespace Private

class CXamlParsePathData {
public:
    enum class PointMode : int {
        None = 0,
        MoveAbsolute = 1,
        MoveRelative = 2,
        LineAbsolute = 3,
        LineRelative = 4,
        BezierAbsolute = 5,
        BezierRelative = 6,
    };

    explicit CXamlParsePathData(IGraphics& target);
    CXamlParsePathData(const CXamlParsePathData&) = delete;
    CXamlParsePathData& operator=(const CXamlParsePathData&) = delete;
    ~CXamlParsePathData();

    void Parse(const std::string& line);
    // Draws the path, then empties the target's path.
    void ParsePath(const std::string& text);
    // Reads the number at pos and leaves pos on the last character consumed.
    static void ReadNumber(const std::string& text, std::size_t& pos, std::vector<float>& numbers);
    void FlushCommands(PointMode mode, std::vector<float>& numbers);
    // #AARRGGBB, #RRGGBB (opaque) or fewer digits over all ones; 0xFFFFFFFF otherwise.
    static std::uint32_t ToColor(const std::string& text);
    // Stretches later coordinates from the nominal to the entered hoop size.
    void SetTransformHoop(int fromWidth, int toWidth, int fromHeight, int toHeight);
    static void TransformCoordinates(int fromWidth, int toWidth, int fromHeight, int toHeight, float* xs, float* ys,
                                     int count);
    void DrawFillPath();

private:
    float Stretched(float v, bool horizontal) const;
    void ParseShape(const std::string& line, Private::Type type);

    IGraphics& m_target;
    CommonTypes::PointF m_current;
    std::unique_ptr<Private::TransformHoop> m_horizontal;
    std::unique_ptr<Private::TransformHoop> m_vertical;
};

} // namespace QorSoftware::Drawing
