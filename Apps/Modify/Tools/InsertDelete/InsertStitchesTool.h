#pragma once
// Inserting stitches by clicking: the first click picks the stitch after which the new
// stitches go, each further click adds one, and a double click, Return or another tool
// inserts them as one undo step. Meanwhile the new line shows in the thread's colour
// with a faded line to the stitch that will follow.
#include "Apps/Modify/Tools/BaseToolWithCP.h"
#include "Platform/Graphics/BezierPath.h"
#include "Qh4Values/EmbThread.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Modify {

inline constexpr int32_t kToolInsertStitches = 8511;
// The first click's reach, the line width and the handle side, in device pixels.
inline constexpr double kInsertStitchesTolerance = 30;
inline constexpr double kInsertStitchesLineWidth = 1.5;
inline constexpr double kInsertStitchesHandleSide = 8;
inline constexpr uint16_t kReturnKeyCode = 36;

struct InsertStitchesToolImpl {
    QorPlatform::Foundation::Point startPoint, nextPoint;
    QorSoftware::Qh4::CEmbThread thread;
    // The insertion stitch, then every further click.
    std::vector<QorPlatform::Foundation::Point> points;
};

class InsertStitchesTool : public BaseToolWithCP {
    QOR_OBJECT(Modify::InsertStitchesTool, BaseToolWithCP)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<InsertStitchesTool>& c);
    InsertStitchesTool();
    ~InsertStitchesTool() override;

    std::string toolName() const { return "Insert Stitches"; }
    void assignTool() override;
    void resignTool() override;
    void mouseDown(const QorPlatform::AppKit::Event& e);
    bool keyDown(const QorPlatform::AppKit::Event& e);
    void drawRect(QorPlatform::Foundation::Rect rect, int32_t layer, QorPlatform::Graphics::GraphicsContext& context);

    void applyPoints();
    void invalidateLine() const;
    // The new line and the follow-on line; none with fewer than 2 points.
    std::optional<std::pair<QorPlatform::Graphics::BezierPath, QorPlatform::Graphics::BezierPath>> makePathsForLine() const;
    // The handle square centred on the point; empty without a usable zoom.
    QorPlatform::Foundation::Rect rectForHandleWithPoint(QorPlatform::Foundation::Point p) const;
    // The thread's first colour as drawn: a very light one darkened to an average of
    // about 160 so it shows on the white edge.
    static QorPlatform::Graphics::Color LineColour(const QorSoftware::Qh4::CEmbThread& thread);

    const InsertStitchesToolImpl& impl() const { return *_pImpl; }

private:
    // After a click appended a point: what that changed, not the whole line.
    void invalidateAppended() const;
    std::unique_ptr<InsertStitchesToolImpl> _pImpl;
};

} // namespace Modify
