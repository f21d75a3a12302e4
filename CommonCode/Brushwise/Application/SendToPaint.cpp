/*
 * Turns the selected vector paths into a floating paint selection and removes them from the
 * drawing. The paths' bounding box sets the bitmap size and drawing offset, the platform renderer
 * draws them into it, and the paste function held in a shared slot returns new layers, whose
 * floating selection is then given a scale and position. Each stage can refuse, so the layers are
 * replaced only after the paste succeeds and the paths are deleted last.
 */
#include "Brushwise/Application/SendToPaint.h"

#include "Brushwise/Application/Selection.h"
#include "Brushwise/Draw/BoundingBoxes.h"
#include "Brushwise/Draw/Drawing/DrawNodes.h"
#include "Brushwise/Draw/Drawing/GraphicsContext.h"
#include "Brushwise/Draw/PathBase.h"
#include "Brushwise/Paint/Tools/Renderers/BitmapRenderer.h"
#include "Graphics/ColourMap32bit.h"

#include <cmath>

namespace QorSoftware::Painter {

// The slot is a function-local static, built on the first call, so code that installs the paste
// during start-up meets no initialization order problem.
InstalledSlot<PasteSelectionFn>& PasteSelectionSlot()
{
    static InstalledSlot<PasteSelectionFn> slot;
    return slot;
}

} // namespace QorSoftware::Painter

namespace QorSoftware::Brushwise {

namespace {

// The selected path nodes in pre-order; a selected group counts only through them.
std::vector<CPathBase*> GetSelectedPaths(CNode& root)
{
    std::vector<CPathBase*> paths;
    for (CNode& node : NodeRange(root))
        if (node.IsPathNode() && (node.GetFlags() & kDrawNodeSelected))
            paths.push_back(static_cast<CPathBase*>(&node));
    return paths;
}

CNode* RootOf(IDocument& document) { return document.RootNode().GetAsNode(); }

} // namespace

// Looks at the selection only, so true doesn't promise that SendToPaint succeeds: the box, the
// rendering and the paste can still refuse.
bool CanSendToPaint(IDocument& document)
{
    CNode* root = RootOf(document);
    return root && !GetSelectedPaths(*root).empty();
}

bool SendToPaint(IDocument& document, Painter::Layers& layers, bool antiAlias, CommonTypes::SizeI canvas,
                 std::unique_ptr<Graphics::CColourMap32bit>* picture)
{
    CNode* root = RootOf(document);
    if (!root)
        return false;
    const optional<RectF> box = GetBBoxRecurseOfSelecteds(*root, true);
    if (!box)
        return false;
    const std::vector<CPathBase*> paths = GetSelectedPaths(*root);
    if (paths.empty())
        return false;
    // The empty box of a path without curves, or one too large to render, sends nothing.
    const double bw = std::trunc(double(box->width)), bh = std::trunc(double(box->height));
    // Written as !(x >= 1) so that a NaN side is refused too. Sides are cut to whole pixels first:
    // 120.7 x 0.9 becomes 120 x 0 and sends nothing.
    if (!std::isfinite(box->left) || !std::isfinite(box->top) || !(bw >= 1) || !(bh >= 1) ||
        bw * bh > double(Painter::kMaxRendererPixels))
        return false;

    DrawRendererSettings settings;
    settings.offsetX = -box->left;
    settings.offsetY = -box->top;
    if (!antiAlias)
        settings.options.insert(DrawRendererSettings::Option::NoAntialiasing);
    PlatformBitmapRenderer renderer = MakePlatformBitmapRenderer();
    if (renderer.SaveState)
        renderer.SaveState();
    std::unique_ptr<Graphics::CColourMap32bit> rendered;
    if (renderer.MakeContext) {
        // The context lives only inside this if, so the bitmap is taken while it exists and it is
        // gone before RestoreState runs.
        if (std::unique_ptr<IGraphicsContext> context =
                renderer.MakeContext({std::int32_t(bw), std::int32_t(bh)}, settings)) {
            for (const CPathBase* path : paths)
                Draw(*context, *path, EDrawStyle::Normal, nullopt);
            if (renderer.ExtractBitmap)
                rendered = renderer.ExtractBitmap(*context);
        }
    }
    if (renderer.RestoreState)
        renderer.RestoreState();
    if (!rendered)
        return false;
    rendered->ConvertToUnPremultipliedAlpha();

    const Painter::PasteSelectionFn paste = Painter::PasteSelectionSlot().Get();
    Painter::LayersResult pasted;
    if (paste)
        pasted = paste(layers, *rendered, {kSendToPaintUndoKey, kSendToPaintUndoName});
    if (picture)
        *picture = std::move(rendered);
    // Nothing pasted: nothing sent, so the paths stay and the layers too.
    if (!pasted.layers)
        return false;

    layers = *pasted.layers;
    const auto& background = layers[Painter::ELayerType::Background];
    auto& floating = layers[Painter::ELayerType::FloatingSelection];
    if (background && floating) {
        // The larger ratio wins: a 2000 x 1000 background on a 1000 x 800 canvas gives max(2,
        // 1.25) = 2. Infinity, as from a canvas side of 0, falls back to 1.
        float s = std::max(float(background->width) / float(canvas.width), float(background->height) / float(canvas.height));
        if (!std::isfinite(s))
            s = 1.0f;
        if (std::fabs(s) < kSendToPaintMinimumScale)
            s = std::copysign(kSendToPaintMinimumScale, s);
        auto stack = std::make_shared<Painter::TransformStack>();
        stack->pivotX = float(floating->width - 1) * 0.5f + float(floating->x);
        stack->pivotY = float(floating->height - 1) * 0.5f + float(floating->y);
        stack->scaleX = stack->scaleY = s;
        stack->further = 1e-8f;
        // Drawing coordinates have their origin at the centre, hence the half background: width
        // 2000, scale 2 and box left -100 give 1000 - 200 = 800.
        stack->translationX = float(background->width / 2) + box->left * s;
        stack->translationY = float(background->height / 2) + box->top * s;
        floating->transform = std::move(stack);
    }
    return document.Selection().Delete(EDryRun::No);
}

} // namespace QorSoftware::Brushwise
