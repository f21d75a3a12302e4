/*
 * Stands in for the drawing surface and the preferences so that drawing code can run without a
 * screen. Every draw or generate call appends one record to a shared list, which keeps the order
 * in which the code under test made them. Generating an image gives it a serial number, and
 * drawing that image later records the same number, so a test can match the two. The colour
 * queries are answered but not recorded. The preferences part works by scope: creating the
 * installer swaps the global settings, and its end restores them.
 */
#pragma once
// Test doubles of the editing contracts: a draw context that records every call with
// its arguments, and editing preferences that a test sets and puts back.
#include "EmbroideryEditing/ConfigureSettings.h"
#include "EmbroideryEditing/DrawContext.h"
#include "Graphics/ColourMap32bit.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace QorTest {

using QorSoftware::CommonTypes::PointF;
using QorSoftware::CommonTypes::RectF;
using QorSoftware::EmbroideryEditing::ICachedImage;
using QorSoftware::EmbroideryEditing::IDrawContext;
using QorSoftware::Maths::AffineTransform;

// An image that remembers which design it was made from.
class CRecordedImage : public ICachedImage {
public:
    CRecordedImage(size_t stitches, int serial) : stitches(stitches), serial(serial) {}
    // The copy keeps the serial, so drawing a clone is recorded as drawing the image that was
    // first generated.
    std::unique_ptr<ICachedImage> Clone() const override { return std::make_unique<CRecordedImage>(*this); }
    // For an image made from a picture this holds the number of pixels instead.
    size_t stitches;
    int serial;
};

class CRecordingDrawContext : public IDrawContext {
public:
    // One flat record serves all calls. A field that a call doesn't use keeps its default, so the
    // name must be known before the other fields can be read.
    struct Call {
        std::string name;
        std::vector<AffineTransform> transforms;
        RectF rect;
        PointF point;
        // The meaning of an index depends on the call: numbers[0] is the angle for a tilting
        // handler, the zoom for a circle and the point count for a curve.
        std::vector<float> numbers; // angle, zoom, widths and radii in call order
        std::vector<bool> flags;
        // -1 marks a call without a kind. Stitch commands store their type here as well, so
        // compare kinds only between calls of the same name.
        TrackerParamsType kind = -1;
        size_t stitches = 0; // the design's, or the image's
        // Serials start at 1, so 0 means that no image was made or that the drawn image was not
        // one of these recorded ones.
        int image = 0;       // serial of the image made or drawn
        std::string corners; // the corner handles of a tracker: "square" or "circle"
        // Set by DrawRectTrackers alone, as the opposite of the handlesHidden answer it gives its
        // caller.
        bool rotateHandle = false;
        std::vector<PointF> points;   // of the vector shapes
        std::vector<int32_t> kinds;   // their point kinds
        std::vector<dcRGBA> colours;  // line, fill, underneath where given, in call order
    };
    static constexpr float kMinimumHandleSide = 30.0f;

    void DrawStitchCommand(int32_t type, const RectF& rect) override
    {
        Call c = Named("DrawStitchCommand");
        c.kind = type;
        c.rect = rect;
        calls.push_back(c);
    }
    void DrawTiltingHandler(PointF centre, float angle, float zoom, dcRGBA line, dcRGBA fill) override
    {
        Call c = Named("DrawTiltingHandler");
        c.point = centre;
        c.numbers = {angle, zoom};
        c.colours = {line, fill};
        calls.push_back(c);
    }
    // A failed generation is still recorded, with its stitch count and image 0, so a test can see
    // the attempt. It uses up no serial: if the first call fails and the second succeeds, the
    // second gets 1.
    std::unique_ptr<ICachedImage> GenerateDesignBitmap(const QorSoftware::Qh4::IEmbSubDesign& design,
                                                       float angleDegrees, const AffineTransform& scale) override
    {
        Call c = Named("GenerateDesignBitmap");
        c.transforms = {scale};
        c.numbers = {angleDegrees};
        c.stitches = design.GetStitchCount();
        if (failBitmaps) {
            calls.push_back(c);
            return nullptr;
        }
        c.image = ++m_serial;
        calls.push_back(c);
        // The image carries the same count and serial as the record, which lets DrawDesignBitmap
        // copy them back out.
        return std::make_unique<CRecordedImage>(c.stitches, c.image);
    }
    void DrawDesignBitmap(const AffineTransform& transform, const ICachedImage& image) override
    {
        Call c = Named("DrawDesignBitmap");
        c.transforms = {transform};
        // An image of another class is accepted too; its record then keeps 0 stitches and image 0.
        if (const auto* r = dynamic_cast<const CRecordedImage*>(&image)) {
            c.stitches = r->stitches;
            c.image = r->serial;
        }
        calls.push_back(c);
    }
    std::unique_ptr<ICachedImage> GenerateDesignBitmap(const QorSoftware::Graphics::CColourMap32bit& picture) override
    {
        // Recorded under a name of its own, because both overloads are called GenerateDesignBitmap
        // and could not be told apart in Names().
        Call c = Named("GeneratePictureBitmap");
        // The sides are widened before the multiplication so that a large picture does not
        // overflow int. A 20 x 10 picture gives 200.
        c.stitches = size_t(picture.GetSize().width) * size_t(picture.GetSize().height);
        if (failBitmaps) {
            calls.push_back(c);
            return nullptr;
        }
        // Pictures and designs draw from the same counter, so a serial is unique within this
        // context whichever overload made the image.
        c.image = ++m_serial;
        calls.push_back(c);
        return std::make_unique<CRecordedImage>(c.stitches, c.image);
    }
    void DrawCurveShape(const std::vector<PointF>& points, const std::vector<int32_t>& kinds, size_t count,
                        dcRGBA line, float width, QorSoftware::optional<dcRGBA> fill, bool closed, bool threePoint,
                        QorSoftware::optional<dcRGBA> underneath) override
    {
        Call c = Shape("DrawCurveShape", points, count, line, width, fill, underneath);
        c.kinds = kinds;
        c.flags = {closed, threePoint};
        calls.push_back(c);
    }
    void DrawPolyCubicBezier(const std::vector<PointF>& points, size_t count, dcRGBA line, float width,
                             QorSoftware::optional<dcRGBA> fill, bool closed, bool flag,
                             QorSoftware::optional<dcRGBA> underneath) override
    {
        Call c = Shape("DrawPolyCubicBezier", points, count, line, width, fill, underneath);
        c.flags = {closed, flag};
        calls.push_back(c);
    }
    void FillPolyCubicBezier(const std::vector<PointF>& points, size_t count, dcRGBA colour) override
    {
        // There is no separate fill here: the fill colour passes through as the line colour and
        // ends up as colours[0], with a width of 0 in numbers[1].
        calls.push_back(Shape("FillPolyCubicBezier", points, count, colour, 0.0f, {}, {}));
    }
    void DrawBitmap(const std::vector<uint32_t>& pixels, QorSoftware::CommonTypes::SizeI size,
                    const RectF& rect) override
    {
        Call c = Named("DrawBitmap");
        c.rect = rect;
        // The length of the pixel buffer as passed, which is not checked against the size stored
        // in numbers.
        c.stitches = pixels.size();
        c.numbers = {float(size.width), float(size.height)};
        calls.push_back(c);
    }
    void DrawSquareCenteredOnPoint(PointF centre, const AffineTransform& rotation, float zoom, dcRGBA line,
                                   dcRGBA fill, float halfSide, QorSoftware::optional<dcRGBA> underneath) override
    {
        Call c = Named("DrawSquareCenteredOnPoint");
        c.point = centre;
        c.transforms = {rotation};
        c.numbers = {zoom, halfSide};
        c.colours = {line, fill};
        // The underneath colour is the optional third entry, so colours.size() tells whether one
        // was given: 2 without, 3 with.
        if (underneath)
            c.colours.push_back(*underneath);
        calls.push_back(c);
    }
    void DrawEllipseCenteredOnPoint(PointF centre, float zoom, dcRGBA line, dcRGBA fill, float rx, float ry,
                                    QorSoftware::optional<dcRGBA> underneath) override
    {
        Call c = Named("DrawEllipseCenteredOnPoint");
        c.point = centre;
        c.numbers = {zoom, rx, ry};
        c.colours = {line, fill};
        if (underneath)
            c.colours.push_back(*underneath);
        calls.push_back(c);
    }
    void DrawRectTrackers(const AffineTransform& transform, const AffineTransform& rotation, const RectF& rect,
                          PointF rotatePoint, float zoom, bool insideHoop, bool enabled, TrackerParamsType kind,
                          bool& handlesHidden) override
    {
        Call c = Named("DrawRectTrackers");
        c.transforms = {transform, rotation};
        c.rect = rect;
        c.point = rotatePoint;
        c.numbers = {zoom};
        c.flags = {insideHoop, enabled};
        c.kind = kind;
        // As the view draws it: square corner handles inside the hoop, round ones
        // outside, and the rotate, centre and edge handles only when both sides are
        // at least kMinimumHandleSide screen units long.
        c.corners = insideHoop ? "square" : "circle";
        // Three transformed corners are enough to measure both sides. Taking distances between
        // them, rather than differences in x or y, keeps the lengths right when the transform
        // rotates the rectangle.
        const PointF a = transform.Apply(PointF{rect.left, rect.top});
        const PointF b = transform.Apply(PointF{rect.left + rect.width, rect.top});
        const PointF d = transform.Apply(PointF{rect.left, rect.top + rect.height});
        // With an identity transform, a 100 x 40 rectangle at zoom 0.5 measures 50 across and 20
        // down; 20 is below 30, so the handles are hidden. At zoom 1 it measures 100 and 40 and
        // they show.
        const float across = std::hypot(b.x - a.x, b.y - a.y) * zoom;
        const float down = std::hypot(d.x - a.x, d.y - a.y) * zoom;
        // The caller's variable is written on every call, whatever it held before. One short side
        // is enough to hide the handles, while a side of exactly 30 still shows them.
        handlesHidden = hideHandles || across < kMinimumHandleSide || down < kMinimumHandleSide;
        c.rotateHandle = !handlesHidden;
        calls.push_back(c);
    }
    void DrawRectangleTrackerLine(const RectF& rect, const AffineTransform& transform, float zoom, dcRGBA,
                                  float lineWidth, QorSoftware::optional<int32_t>,
                                  QorSoftware::optional<dcRGBA>) override
    {
        // The colour and both optional arguments are dropped, so a test can't check them through
        // this record.
        Call c = Named("DrawRectangleTrackerLine");
        c.transforms = {transform};
        c.rect = rect;
        c.numbers = {zoom, lineWidth};
        calls.push_back(c);
    }
    void DrawCircleCenteredOnPoint(PointF centre, float zoom, dcRGBA line, dcRGBA fill, float radius,
                                   QorSoftware::optional<dcRGBA> underneath) override
    {
        Circle("DrawCircleCenteredOnPoint", centre, zoom, radius, line, fill, underneath);
    }
    void DrawCircleAndCrossCenteredOnPoint(PointF centre, float zoom, dcRGBA line, dcRGBA fill, float radius,
                                           QorSoftware::optional<dcRGBA> underneath) override
    {
        Circle("DrawCircleAndCrossCenteredOnPoint", centre, zoom, radius, line, fill, underneath);
    }
    // points: from, to; colours: line, underneath where given.
    void DrawLine(PointF from, PointF to, float zoom, dcRGBA line, QorSoftware::optional<dcRGBA> underneath) override
    {
        Call c = Named("DrawLine");
        c.points = {from, to};
        c.numbers = {zoom};
        c.colours = {line};
        if (underneath)
            c.colours.push_back(*underneath);
        calls.push_back(c);
    }
    // points: the integer outline; numbers: width; colours: colour, second, third.
    void DrawDashCurveShape(const std::vector<QorSoftware::CommonTypes::PointI>& points,
                            const std::vector<int32_t>& kinds, size_t count, dcRGBA colour, float width, bool closed,
                            bool flag, QorSoftware::optional<dcRGBA> second,
                            QorSoftware::optional<dcRGBA> third) override
    {
        Call c = Named("DrawDashCurveShape");
        // Stops at the shorter of count and the vector, so a count that is too large reads nothing
        // out of range. Unlike Shape, which copies all points, this keeps only those that count
        // covers.
        for (size_t i = 0; i < count && i < points.size(); ++i)
            c.points.push_back(PointF{float(points[i].x), float(points[i].y)});
        c.kinds = kinds;
        c.numbers = {width};
        c.flags = {closed, flag};
        c.colours = {colour};
        // The optional colours are appended without a marker. If only the third is given it lands
        // at index 1, where the second would otherwise be.
        if (second)
            c.colours.push_back(*second);
        if (third)
            c.colours.push_back(*third);
        calls.push_back(c);
    }
    // point: centre; numbers: zoom, size.
    void DrawTriangleCenteredOnPointTop(PointF centre, const AffineTransform&, float zoom, dcRGBA line, dcRGBA fill,
                                        float size, QorSoftware::optional<dcRGBA>) override
    {
        // The transform and the underneath colour are not passed on, so the record holds neither.
        Triangle("DrawTriangleCenteredOnPointTop", centre, zoom, line, fill, size);
    }
    void DrawTriangleCenteredOnPointLeft(PointF centre, const AffineTransform&, float zoom, dcRGBA line, dcRGBA fill,
                                         float size, QorSoftware::optional<dcRGBA>) override
    {
        Triangle("DrawTriangleCenteredOnPointLeft", centre, zoom, line, fill, size);
    }
    void Triangle(const char* name, PointF centre, float zoom, dcRGBA line, dcRGBA fill, float size)
    {
        Call c = Named(name);
        c.point = centre;
        c.numbers = {zoom, size};
        c.colours = {line, fill};
        calls.push_back(c);
    }
    // points: from, to; numbers: zoom, length.
    void DrawMeasurementLine(QorSoftware::CommonTypes::PointI from, QorSoftware::CommonTypes::PointI to, float zoom,
                             int32_t length) override
    {
        Call c = Named("DrawMeasurementLine");
        c.points = {PointF{float(from.x), float(from.y)}, PointF{float(to.x), float(to.y)}};
        c.numbers = {zoom, float(length)};
        calls.push_back(c);
    }
    // The three colour queries differ only in blue: 0 for line, 0.5 for fill and 1 for underneath.
    // A recorded colour therefore shows which query it came from.
    dcRGBA getLineColor(TrackerParamsType kind, bool active) override { return Colour(kind, active, 0.0f); }
    dcRGBA getFillColor(TrackerParamsType kind, bool active) override { return Colour(kind, active, 0.5f); }
    QorSoftware::optional<dcRGBA> getUnderneathColor(TrackerParamsType kind, bool active) override
    {
        if (!underneathColours)
            return {};
        return Colour(kind, active, 1.0f);
    }

    // The names of the calls so far, in order.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& c : calls)
            names.push_back(c.name);
        return names;
    }

    // Grows for the life of the context and is never cleared here; a fresh context gives a
    // separate recording, as Editing::ToolDrawing does to keep the design's calls out of the
    // tool's.
    std::vector<Call> calls;
    // GenerateDesignBitmap answers no image.
    bool failBitmaps = false;
    // Hides the extra handles of every tracker, whatever its size.
    bool hideHandles = false;
    // Answers an underneath colour (blue 1) for every kind rather than none.
    bool underneathColours = false;

private:
    void Circle(const char* name, PointF centre, float zoom, float radius, dcRGBA line, dcRGBA fill,
                QorSoftware::optional<dcRGBA> underneath)
    {
        Call c = Named(name);
        c.point = centre;
        c.numbers = {zoom, radius};
        c.colours = {line, fill};
        if (underneath)
            c.colours.push_back(*underneath);
        calls.push_back(c);
    }
    // Returns the record instead of appending it, so that the caller can add kinds and flags
    // first. The point count is stored apart from the points because the whole vector is copied
    // even when count is smaller. Without a fill, an underneath colour moves up to colours[1].
    static Call Shape(const char* name, const std::vector<PointF>& points, size_t count, dcRGBA line, float width,
                      QorSoftware::optional<dcRGBA> fill, QorSoftware::optional<dcRGBA> underneath)
    {
        Call c = Named(name);
        c.points = points;
        c.numbers = {float(count), width};
        c.colours = {line};
        if (fill)
            c.colours.push_back(*fill);
        if (underneath)
            c.colours.push_back(*underneath);
        return c;
    }
    static Call Named(const char* name)
    {
        Call c;
        c.name = name;
        return c;
    }
    static dcRGBA Colour(TrackerParamsType kind, bool active, float blue)
    {
        // Red carries the kind and alpha the active state: kind 3, active, asked for its fill
        // gives red 0.3, blue 0.5 and alpha 1; inactive, the alpha is 0.5.
        return dcRGBA{float(kind) / 10.0f, 0.0f, blue, active ? 1.0f : 0.5f};
    }
    // Counted per context, so images made by two contexts can carry the same serial.
    int m_serial = 0;
};

// Installs preferences for one test and puts the earlier ones back afterwards.
class CFakeConfigureSettings : public QorSoftware::EmbroideryEditing::ConfigureSettings {
public:
    // Scope guard for the global settings. Guards that overlap must end in the reverse order of
    // their creation, or an earlier guard's settings are put back last.
    class Installed {
    public:
        // The earlier settings are read in the initialiser list, before the body replaces them;
        // reading them after the set would save the fake itself.
        Installed() : settings(std::make_shared<CFakeConfigureSettings>()), m_old(ConfigureSettings::get())
        {
            ConfigureSettings::set(settings);
        }
        ~Installed() { ConfigureSettings::set(m_old); }
        // A copy would hold the same earlier settings and restore them when it ended, while the
        // first guard was still in use.
        Installed(const Installed&) = delete;
        Installed& operator=(const Installed&) = delete;
        std::shared_ptr<CFakeConfigureSettings> settings;

    private:
        // Shared ownership keeps the earlier settings alive while the fake is installed.
        std::shared_ptr<ConfigureSettings> m_old;
    };
};

} // namespace QorTest
