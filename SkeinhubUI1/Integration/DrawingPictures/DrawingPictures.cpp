/*
 * Turns PNG and SVG pictures into BWD bytes, checks and renders such bytes, and starts their
 * editing in a sheet. The class holds no state: documents pass through it as byte arrays, each
 * call loads what it needs again, and the calls need no order. SVG files take the longest path,
 * through a node tree that is centred and saved here, while the other conversions go through
 * CBwdManager.
 */
#include "SkeinhubUI1/Integration/DrawingPictures/DrawingPictures.h"

#include "Brushwise/Application/BwdFormat.h"
#include "Brushwise/Draw/BoundingBoxes.h"
#include "Brushwise/Draw/IO/LoadSaveSVG.h"
#include "Fundamentals/ArchiverStream.h"
#include "Fundamentals/TextEncodings.h"
#include "Graphics/ColourMap32bit.h"
#include "SkeinhubUI1/Core/FindBinary.h"
#include "SkeinhubUI1/Integration/EditFileInSheet/EditBwdInBrushwise.h"
#include "VodApp/bwd/BwdManager.h"

#include <cmath>

namespace QorSoftware::Integration {

namespace {

using Brushwise::CNode;
using Brushwise::CRoot;

// The loaded tree as the root a BWD document holds: a group's children move into one.
std::unique_ptr<CRoot> AsRoot(std::unique_ptr<CNode> node)
{
    if (!node)
        return nullptr;
    // A tree that already is a root is passed on whole. The cast comes before the release, so the
    // node keeps its owner if the cast fails.
    if (auto* root = dynamic_cast<CRoot*>(node.get())) {
        node.release();
        return std::unique_ptr<CRoot>(root);
    }
    auto root = std::make_unique<CRoot>();
    root->SetName(node->GetName());
    // Taking the first child each time keeps the drawing order and ends the loop when none is
    // left.
    while (node->ChildCount() > 0)
        root->ChildAdd(node->ChildRemove(0));
    return root;
}

class DrawingPictures final : public IDrawingPictures {
public:
    Bytes BwdFromPng(const Bytes& png, SizeI canvas) override
    {
        // No picture gives no document, and the picture manager is not asked.
        if (png.empty())
            return {};
        return VodApp::CBwdManager::FromPngFileBytesAndTransform(png, Maths::AffineTransform{}, 72.0f, 72.0f, canvas)
            .GetBwdFileBytes();
    }

    // Has three outcomes: nullopt for a file that cannot be read or a document that cannot be
    // saved, empty bytes for a file with nothing to draw, and the BWD bytes otherwise.
    std::optional<Bytes> BwdFromSvgFile(const std::string& path) override
    {
        Brushwise::SVGLoadResult loaded = Brushwise::LoadSVGGraphics(Utf8ToUtf16(path).c_str(), Brushwise::Bezier);
        // A file with nothing to draw is a drawing without content, not an unreadable file.
        if (loaded.failed)
            return loaded.failureKind == 1 ? std::optional<Bytes>(Bytes{}) : std::nullopt;
        std::unique_ptr<CRoot> root = AsRoot(std::move(loaded.node));
        if (!root)
            return Bytes{};
        // The drawing's centre moves to the origin.
        const CommonTypes::RectF box = Brushwise::GetBBoxRecurse(*root, true, Maths::CMatrix3x3::Identity());
        // A negative, infinite or NaN size counts as no box. The drawing then stays where it is
        // and the document size is 0 by 0.
        const bool hasBox = box.width >= 0 && box.height >= 0 && std::isfinite(box.width) && std::isfinite(box.height);
        // A box with left 100, width 50, top 20 and height 40 gives a shift of -125 and -40, which
        // brings its centre to 0, 0.
        const float tx = hasBox ? -(box.left + box.width / 2) : 0.0f, ty = hasBox ? -(box.top + box.height / 2) : 0.0f;
        const auto shift = Maths::CMatrix3x3::Translation(tx, ty);
        // The shift goes on the children when there are any, and on the root only when it has
        // none, so it is not applied twice.
        if (root->ChildCount() > 0)
            for (const auto& child : root->Children())
                child->SetTransform(shift);
        else
            root->SetTransform(shift);

        Brushwise::SavePFFFSource source;
        // Fractions are cut off: 120.9 becomes 120. The upper limit stays below the largest
        // int32_t, because converting a float outside that range is undefined.
        const auto side = [](float v) { return std::isfinite(v) && v > 0 && v < 2.0e9f ? int32_t(v) : 0; };
        source.documentSize = CommonTypes::SizeI{hasBox ? side(box.width) : 0, hasBox ? side(box.height) : 0};
        Brushwise::GridSettings grid;
        grid.showGrid = true;
        grid.gridStart = Brushwise::IProperties::GridOrigin::TopLeft;
        grid.gridSize = kSvgDrawingGridSize;
        grid.gridDivisions = 0;
        source.grid = grid;
        // This is a plain pointer, so root must stay alive until the save below is done.
        source.root = root.get();
        Archivers::MemoryStreamRW out;
        // A true result means that the save failed.
        if (Brushwise::SavePFFFV1(out, source))
            return std::nullopt;
        return out.Bytes();
    }

    Bytes EmptyBwd(SizeI canvas) override
    {
        return VodApp::CBwdManager::Make(canvas, nullopt, nullptr).GetBwdFileBytes();
    }

    // Loads the document only to see whether it can be read; the result is thrown away, and empty
    // bytes count as unreadable.
    bool LoadBwdBytes(const Bytes& bwd) override
    {
        return !bwd.empty() && !VodApp::CBwdManager::FromBwdBytesWithError(kDrawingCheckCanvas, bwd).error;
    }

    // Gives null for empty or unreadable bytes, for a side of zero or less, and when the manager
    // makes no image. The side test also keeps a negative number from becoming a huge one in the
    // unsigned conversion.
    std::unique_ptr<Graphics::CColourMap32bit> BwdToPicture(const Bytes& bwd, SizeI canvas, int32_t maximumSide) override
    {
        if (bwd.empty() || maximumSide <= 0)
            return nullptr;
        auto loaded = VodApp::CBwdManager::FromBwdBytesWithError(canvas, bwd);
        if (loaded.error)
            return nullptr;
        const auto placed = loaded.manager.GetBitmapForQuickDigitizing(true, uint32_t(maximumSide));
        if (!placed || !placed->image)
            return nullptr;
        // The caller gets a copy of its own, which does not depend on the manager that ends with
        // this call.
        return placed->image->Clone();
    }

    // Looks for the program on each call, so one installed or removed while this runs is noticed.
    bool CanEdit() const override
    {
        return FindBinary::FindSuiteProgram(QorMac::kBrushwiseProgram, QorMac::kBrushwiseDesktopId).has_value();
    }

    // False means that no session began, because there was no window or the editor did not start;
    // onEnd is then not called.
    bool StartEditSession(const Bytes& bwd, const std::shared_ptr<QorPlatform::AppKit::Window>& window,
                          const std::string& helpIdentifier, std::function<void(Bytes, uint32_t)> onChange,
                          std::function<void()> onEnd) override
    {
        return QorMac::EditBwdInSheet(bwd, window, helpIdentifier, std::move(onChange), std::move(onEnd));
    }
};

} // namespace

std::shared_ptr<IDrawingPictures> MakeDrawingPictures()
{
    return std::make_shared<DrawingPictures>();
}

} // namespace QorSoftware::Integration
