// The finished form of a lettering: its stitches as they are sewn and saved.
#include "EmbroideryEditing/DesignElements/LetterTrackers.h"
#include "EmbroideryEditing/DesignElements/Lettering.h"
#include "Fundamentals/TextConversions.h"
#include "Maths/AffineTransformOps.h"
#include "Qh4/Emb/HideIrrelevantLongStitches.h"
#include "Qh4/Emb/SubDesignQueries.h"

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::RectI;
using Maths::AffineTransform;

namespace {

RectI StitchBounds(const std::shared_ptr<Qh4::IEmbSubDesign>& design)
{
    if (!design || design->GetStitchCount() == 0)
        return {};
    return Qh4::GetBounds(*design, Qh4::EGetBounds::Stitches);
}

} // namespace

void CLettering::FlipStitches(Qh4::IEmbSubDesign& design)
{
    if (!flipLeftRight && !flipTopBottom)
        return;
    // Both flips mirror about the centre of the bounds taken before either.
    const RectI b = Qh4::GetBounds(design, Qh4::EGetBounds::Stitches);
    if (flipLeftRight) {
        const int32_t cx = int32_t((int64_t(b.left) + b.right) / 2);
        Qh4::StitchAlgorithms::Transform(design, AffineTransform{-1, 0, 0, 1, float(2 * cx), 0});
    }
    if (flipTopBottom) {
        const int32_t cy = int32_t((int64_t(b.top) + b.bottom) / 2);
        Qh4::StitchAlgorithms::Transform(design, AffineTransform{1, 0, 0, -1, 0, float(2 * cy)});
    }
}

std::shared_ptr<Qh4::IEmbSubDesign> CLettering::GetTemporaryFinishedDesign()
{
    auto result = std::make_shared<Qh4::CEmbSubDesign>();
    result->SetGroupId(groupId);
    Qh4::StitchAlgorithms::Copy(*stitches, *result, true);
    FlipStitches(*result);
    // The rotation, then the translation.
    const auto tracker = letterParameters->tracker;
    AffineTransform placement = GetRotate();
    if (auto* base = dynamic_cast<LetterLib::LLBaseTracker*>(tracker.get()))
        placement = Maths::Concat(base->GetTranslate(), placement);
    Qh4::StitchAlgorithms::Transform(*result, placement);
    for (const auto& [index, thread] : colourOverrides)
        if (index < result->GetColourCount())
            result->SetColour(std::size_t(index), thread);
    result->SetHoopSide(hoopSide);
    return result;
}

void CLettering::CreateFinishedLettering()
{
    auto finished = GetTemporaryFinishedDesign();
    finished->SetRecreationParams(GetRecreationParameters());
    finished->SetDesignText(Qh4::EmbTextType::Notes, Utf16ToUtf8(designNotes));
    finished->SetDesignText(Qh4::EmbTextType::Settings, Utf16ToUtf8(designSettings));
    colourOverrides.clear();
    if (auto* base = dynamic_cast<LetterLib::LLBaseTracker*>(letterParameters->tracker.get()))
        base->ResetTransform();
    flipLeftRight = flipTopBottom = false;
    StitchAlgorithms::HideIrrelevantLongStitches(*finished);
    finished->SetHoopSide(hoopSide);
    finishedDesign = finished;
    cachedBitmap.reset();
}

RectI CLettering::GetRealSizeDesignRectangle() { return StitchBounds(stitches); }

RectI CLettering::GetDisplayStitchesRectangle() { return StitchBounds(GetTemporaryFinishedDesign()); }

} // namespace QorSoftware::EmbroideryEditing
