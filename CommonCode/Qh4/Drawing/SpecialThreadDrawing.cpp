/*
 * Draws a sub-design block by block, sending every drawn segment through up to ten temporary
 * drawers, one for each pass of the block's special record. DrawDesign3DSpecial owns the stitch
 * reader and the running index. DrawColour3DSpecialForOneColour takes both by reference, works
 * through one block and leaves them where the next block goes on. The temporary drawers borrow the
 * main drawer's renderer, sink and render mode, and shuffled passes use its random generator. The
 * main drawer's m_specialDrawData has to be filled beforehand, because blocks without a record are
 * not drawn.
 */
#include "Qh4/Drawing/SpecialThreadDrawing.h"

#include "Qh4/Emb/EmbSubDesign.h"

#include <array>
#include <cmath>

namespace QorSoftware::Qh4::Drawing {

using CommonTypes::PointI;
using DrawLoop::EDrawOneColourResult;

EDrawOneColourResult DrawColour3DSpecialForOneColour(const PointI& offset, const CEmbThread& thread,
                                                     CDrawEmbDesign3D& main, int32_t& index,
                                                     std::unique_ptr<IIterator<CEmbStitch>>& reader,
                                                     SpecialDrawData& special,
                                                     const BitmapFromDesignTransform& transform,
                                                     const CutOutFill& fill, const EmbStitchDrawOpCallback& callback,
                                                     EmbStitchDrawingFlags flags)
{
    // The cap matches the ten entries of the order table below.
    const int32_t n = std::min(special.passCount, 10);
    // Declared before passes so that it is destroyed after them: the drawers keep raw pointers to
    // these wrappers. Holding them by unique_ptr keeps their addresses fixed while the vector
    // grows.
    std::vector<std::unique_ptr<FeltingRenderer<IDD3DRenderer>>> felting;
    std::vector<std::unique_ptr<CDrawEmbDesign3D>> passes;
    for (int32_t j = 0; j < n; ++j) {
        auto pass = std::make_unique<CDrawEmbDesign3D>(-1.0f);
        pass->m_renderMode = main.m_renderMode;
        // Without felting the wrapper would only pass the squares on.
        pass->m_renderer = main.m_renderer;
        if (main.m_renderer && special.felting) {
            felting.push_back(std::make_unique<FeltingRenderer<IDD3DRenderer>>(main.m_renderer, true));
            pass->m_renderer = felting.back().get();
        }
        // Bands of a parallel drawing: the passes skip and note as the main drawer does.
        pass->m_skipUnreached = main.m_skipUnreached;
        pass->m_sink = main.m_sink;
        pass->SetThread(special.threads[size_t(j)]);
        passes.push_back(std::move(pass));
    }
    // A permutation that lives for the whole block: each shuffled segment starts from the order
    // the last one left.
    std::array<int32_t, 10> order{};
    for (int32_t j = 0; j < 10; ++j)
        order[size_t(j)] = j;
    EmbStitchDrawOpData data;
    DrawLoop::PostDrawOpState state;
    if (callback)
        state.SetupCallbacks(main, offset, data);

    DrawLoop::ColourBlockContext ctx;
    ctx.useClip = false;
    ctx.offset = offset;
    // Null when the main renderer is of another type.
    ctx.appliqueRenderer = dynamic_cast<DibPmaRenderer*>(main.m_renderer);
    ctx.cutOutFill = &fill;
    ctx.cutOutColour = DrawLoop::CutOutColourForMode(main.m_renderMode);
    ctx.transform = &transform;
    ctx.cutwork = (flags & HideCutworkMoves) && HasThreadCutworkNeedle(thread, nullptr);
    ctx.callback = &callback;

    const auto draw = [&](PointI a, PointI b) {
        if (special.shufflePasses) {
            // Each drawn pass takes one random number of the main drawer.
            for (int32_t m = n; m >= 1; --m) {
                // A Fisher-Yates step. With n = 2 and q = 0 at m = 2, order {0, 1} becomes {1, 0},
                // so pass 0 is drawn first and pass 1 on top. At m = 1 q can only be 0, but the
                // number is still taken; leaving it out would shift the random sequence for all
                // later segments.
                const int32_t q = int32_t(main.m_rand() % uint32_t(m));
                if (q != m - 1)
                    std::swap(order[size_t(m - 1)], order[size_t(q)]);
                special.passIndex = order[size_t(m - 1)];
                passes[size_t(special.passIndex)]->DrawStitch3D(a, b, &special);
            }
        } else {
            for (int32_t j = 0; j < n; ++j) {
                special.passIndex = j;
                passes[size_t(j)]->DrawStitch3D(a, b, &special);
            }
        }
    };
    // A skipped segment is reported to every pass, so that all passes have seen the same stitches
    // when drawing resumes.
    const auto skip = [&](PointI a, PointI b) {
        for (auto& pass : passes)
            pass->UpdateThreadUsed(a, b);
    };
    int index32 = index;
    const EDrawOneColourResult result = DrawLoop::DrawOneColour(*reader, index32, 0, data, ctx, draw, skip);
    index = index32;
    return result;
}

void DrawDesign3DSpecial(const IEmbSubDesign& design, const PointI& offset, CDrawEmbDesign3D& main,
                         const BitmapFromDesignTransform& transform, const CutOutFill& fill,
                         const EmbStitchDrawOpCallback& callback, EmbStitchDrawingFlags flags)
{
    std::unique_ptr<IIterator<CEmbStitch>> reader = design.GetStitchReader();
    if (!reader)
        return;
    reader->First();
    int32_t index = 0;
    size_t block = 0;
    // Each block has to begin on its ColourChange stitch, so the previous block must have left the
    // reader there. The block number is held below both the record count and the colour count,
    // whichever is smaller.
    while (!reader->IsDone() && reader->GetCurrentItem().stitchType == EmbStitchType::ColourChange &&
           block < main.m_specialDrawData.size() && block < design.GetColourCount()) {
        const EDrawOneColourResult result =
            DrawColour3DSpecialForOneColour(offset, design.GetColour(block), main, index, reader,
                                            main.m_specialDrawData[block], transform, fill, callback, flags);
        if (result != EDrawOneColourResult::NextColour)
            break;
        ++block;
    }
}

} // namespace QorSoftware::Qh4::Drawing
