/*
 * Writes the editor's sub-designs into Qh4 container bytes and, as a separate step, those bytes
 * into a file. Sub-designs whose recreation record no longer holds are replaced by clones without
 * it, so the open document is not altered by saving.
 */
#include "StEdCommon/Application/SaveDesign.h"

#include "Fundamentals/FileSystem.h"
#include "Platform/Foundation/SaveTransaction.h"
#include "Qh4/Emb/EmbIO.h"

namespace QorSoftware::StitchEditing {

SaveResult SaveToQh4FileBytes(const std::vector<SaveDesign>& designs, Qh4::Qh4DesignData designData)
{
    std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> source;
    std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> toSave;
    for (const SaveDesign& entry : designs) {
        // One incomplete entry fails the whole save, so no container is written with a design left
        // out.
        if (!entry.design || !entry.design->subDesign)
            return SaveResult::Failure(SaveResult::kInconsistent);
        const auto& sub = entry.design->subDesign;
        source.push_back(sub);
        const auto params = sub->GetRecreationParams();
        if (!params || Qh4::DecorationTypeOfRecord(*params)) {
            toSave.push_back(sub);
            continue;
        }
        // Other records describe how the stitches were made, which stitch editing breaks.
        std::shared_ptr<Qh4::IEmbSubDesign> clone = sub->Clone();
        clone->SetRecreationParams(nullptr);
        toSave.push_back(std::move(clone));
    }
    if (toSave.empty())
        return SaveResult::Failure(SaveResult::kNothingToSave);

    designData.subDesigns = std::move(toSave);
    designData.CalculateNotation();
    // Counts and bounds are taken from the editor's own sub-designs, and the flag passed to Save
    // keeps them from being overwritten.
    Qh4::SetupQh4DesignDataInfoCountsAndBounds(source, designData.info);
    SaveResult result;
    if (!Qh4::EmbIO::Save(result.bytes, designData, Qh4::EmbIO::DoNotOverwriteCountsAndBounds))
        return SaveResult::Failure(SaveResult::kWriteFailed);
    return result;
}

SaveResult SaveResult::SaveToFile(const std::wstring& path, QorPlatform::Foundation::SaveFileCalls* calls) const
{
    // A failed result passes its code on without touching the file. Below, Commit runs only after
    // Stage has succeeded.
    if (failed)
        return Failure(errorCode);
    QorPlatform::Foundation::SaveTransaction save(calls);
    if (!save.Stage(WidePathToUtf8(path), std::span<const uint8_t>(bytes)) || !save.Commit())
        return Failure(kWriteFailed);
    return {};
}

} // namespace QorSoftware::StitchEditing
