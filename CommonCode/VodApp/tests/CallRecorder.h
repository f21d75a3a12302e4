/*
 * Lets drawing code run without a screen and leaves a list of what it asked for. One object is
 * both factory and context: colours and pictures made by the factory half come back as arguments
 * to the context half, which turns them into text and appends a Call. A test runs its drawing
 * code, then reads calls in order, or Drawing() when the saves and restores don't matter.
 */
#pragma once
// A drawing context and factory of the tests' own that keep every call (operation,
// colour, width, dash, path, picture) instead of drawing.
#include "VodApp/Drawing/GraphicsContext.h"

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace QorSoftware::VodApp::Drawing::Testing {

struct RecordedColour final : IColor {
    RecordedColour(int r, int g, int b, int a) : r(r), g(g), b(b), a(a) {}
    std::unique_ptr<IColor> Clone() const override { return std::make_unique<RecordedColour>(*this); }
    // The alpha is replaced, not multiplied: "10,20,30,255" cloned with 128 dumps as
    // "10,20,30,128".
    std::unique_ptr<IColor> CloneWithAlpha(uint8_t alpha) const override
    {
        return std::make_unique<RecordedColour>(r, g, b, alpha);
    }
    // "r,g,b,a", shorter to read in tables than the platform form.
    std::string DumpColor() const override
    {
        // Four byte-sized components need at most 15 characters and the terminator; snprintf would
        // cut a longer text rather than overrun.
        char text[32];
        std::snprintf(text, sizeof text, "%d,%d,%d,%d", r, g, b, a);
        return text;
    }
    int r, g, b, a;
};

struct RecordedImage final : IImage {
    explicit RecordedImage(std::string name) : name(std::move(name)) {}
    int GetWidth() const override { return 4; }
    int GetHeight() const override { return 2; }
    std::string name;
};

// One shape for all operations; fields that an operation does not use keep their defaults. rect is
// the first rectangle of "rects" or the target of "image", and dash and dashScale are set by
// "stroke" alone.
struct Call {
    explicit Call(std::string op, std::string colour = {}) : op(std::move(op)), colour(std::move(colour)) {}
    std::string op; // "stroke", "fill", "rects", "image", "save", "restore"
    std::string colour;
    float width = 0;
    int dash = 0;
    float dashScale = 1;
    BezierPathPtr path;
    RectF rect;
    size_t rects = 0;
    std::string image;
    float fraction = 0;
};

class CallRecorder final : public IDrawingFactory, public IGraphicsContext {
public:
    // The context base wants a factory and gets this same object. IDrawingFactory comes first in
    // the base list, so that part is already constructed when its reference is passed on.
    explicit CallRecorder(std::set<std::string> images = {}) : IGraphicsContext(static_cast<IDrawingFactory&>(*this)), m_images(std::move(images)), m_names(DefaultImageNames()) {}

    std::unique_ptr<IColor> MakeColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) override
    {
        return std::make_unique<RecordedColour>(r, g, b, a);
    }
    std::unique_ptr<IGraphicsContext> MakeGraphicsContext(void*) override { return nullptr; }
    const IImageNames& ImageNames() const override { return *m_names; }
    ImagePtr MakeImage(const std::vector<uint8_t>&, int, int) override { return nullptr; }
    ImagePtr MakeImage(std::string_view name) override
    {
        // Only names given to the constructor exist. With the default empty set each lookup gives
        // null, which exercises the caller's path for a missing picture.
        if (!m_images.count(std::string(name)))
            return nullptr;
        return std::make_shared<RecordedImage>(std::string(name));
    }

    void SaveGraphicsState() override { calls.push_back(Call{"save"}); }
    void RestoreGraphicsState() override { calls.push_back(Call{"restore"}); }
    void SetLineQuality(LineQuality) override {}
    void* GetUnderlyingPtr() override { return nullptr; }
    // Not recorded, so rectangles and paths in the calls are in the caller's coordinates, before
    // any transform.
    void ConcatTransform(const Maths::AffineTransform&) override {}
    void FillRects(const RectF* rects, size_t count, const ColorPtr& colour) override
    {
        Call c{"rects", Dump(colour)};
        c.rects = count;
        // A count of 0 is still recorded, but then rects must not be read.
        if (count > 0)
            c.rect = rects[0];
        calls.push_back(c);
    }
    void StrokePath(const BezierPathPtr& path, float width, const ColorPtr& colour, SStrokeStyle style) override
    {
        if (!path)
            return;
        Call c{"stroke", Dump(colour)};
        c.width = width;
        c.dash = style.dashKind;
        c.dashScale = style.scale;
        c.path = BezierPathPtr(path->Clone()); // as drawn: callers reuse their paths
        calls.push_back(c);
    }
    void FillPath(const BezierPathPtr& path, const ColorPtr& colour) override
    {
        if (!path)
            return;
        Call c{"fill", Dump(colour)};
        c.path = BezierPathPtr(path->Clone()); // as drawn: callers reuse their paths
        calls.push_back(c);
    }
    void DrawImage(const ImagePtr& image, RectF rect, float fraction) override
    {
        // A null image and one of another type both end up as "?".
        auto* own = dynamic_cast<RecordedImage*>(image.get());
        Call c{"image"};
        c.image = own ? own->name : "?";
        c.rect = rect;
        c.fraction = fraction;
        calls.push_back(c);
    }
    void Flush() override {}

    // The drawing calls only (no save or restore).
    std::vector<Call> Drawing() const
    {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.op != "save" && c.op != "restore")
                out.push_back(c);
        return out;
    }

    std::vector<Call> calls;

private:
    static std::string Dump(const ColorPtr& c) { return c ? c->DumpColor() : "none"; }
    std::set<std::string> m_images;
    std::unique_ptr<IImageNames> m_names;
};

} // namespace QorSoftware::VodApp::Drawing::Testing
