/*
 * Rebuilds the design stitch by stitch in a temporary one, leaving out colour changes that are not
 * needed, and then copies the result back. Indexes follow the input's colour changes, so those
 * reported stay valid for the caller's old colour list.
 */
#include "Qh4/Emb/DeleteUnusedColours.h"

#include "Qh4/Emb/SubDesignQueries.h"

namespace QorSoftware::Qh4::StitchAlgorithms {

unsigned DeleteUnusedColours(IEmbSubDesign& design, std::vector<unsigned>* removed)
{
    CEmbSubDesign result;
    std::vector<unsigned> gone;
    // Starts at -1 so that the first colour change gets index 0.
    int64_t colour = -1;
    bool lastWasColourChange = false;
    const std::size_t colourCount = design.GetColourCount();
    auto reader = design.GetStitchReader();
    for (reader->First(); !reader->IsDone(); reader->Next()) {
        CEmbStitch stitch = reader->GetCurrentItem();
        if (stitch.stitchType != EmbStitchType::ColourChange) {
            result.AddStitch(std::move(stitch));
            lastWasColourChange = false;
            continue;
        }
        ++colour;
        // A colour change without its thread (a malformed design) keeps the default thread.
        const CEmbThread thread = std::size_t(colour) < colourCount ? design.GetColour(std::size_t(colour)) : CEmbThread{};
        if (lastWasColourChange) {
            // Two changes in a row mean the earlier block has no stitches, so its change is taken
            // back.
            result.PopLastStitch();
            gone.push_back(unsigned(colour - 1));
        } else if (result.GetColourCount() > 0 && Equal_Simple(result.GetColour(result.GetColourCount() - 1), thread, true)) {
            // The change is not added, so the stitches after it continue the previous block: two
            // red blocks become one and index 1 is reported.
            gone.push_back(unsigned(colour));
            continue;
        }
        result.AddColourStitch(thread, stitch.pt, stitch.selected, stitch.visible);
        lastWasColourChange = true;
    }
    // A change at the very end has no stitches after it either.
    if (lastWasColourChange) {
        result.PopLastStitch();
        gone.push_back(unsigned(colour));
    }
    // The rebuilt design starts without texts, so these must be carried over before it replaces
    // the input.
    for (const EmbTextType type : {EmbTextType::Notes, EmbTextType::Settings})
        if (design.HasTextType(type))
            result.SetDesignText(type, design.GetDesignText(type, std::nullopt));
    Copy(result, design, true);
    // Counted before the move, which may leave the vector empty.
    const auto count = unsigned(gone.size());
    if (removed != nullptr)
        *removed = std::move(gone);
    return count;
}

} // namespace QorSoftware::Qh4::StitchAlgorithms
