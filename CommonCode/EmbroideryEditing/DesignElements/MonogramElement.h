#pragma once
// The element of a monogram: the engine's parts kept side by side and shown as one
// merged design. It is rebuilt from its description, so it keeps a rotation, a
// position and a proportional scale but no mirroring and no settings of its own.
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "Monogramming/MonogramData.h"

#include <memory>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

class QOR_ELEMENT_VISIBLE CMonogramElement : public CEmbroidery {
public:
    using SubDesigns = std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>;

    // None without sub-designs or when they cannot be merged; subDesigns is left empty.
    static std::unique_ptr<CMonogramElement> CreateElement(SubDesigns& subDesigns,
                                                          const Lettering::Monogramming::Data& data);

    // False, keeping the previous stitches, when the engine or the merge yields nothing.
    bool CreateStitches();
    // Lays the monogram out again from the new description, without colour overrides.
    bool SetMonogramData(const Lettering::Monogramming::Data& data);
    std::shared_ptr<const Lettering::Monogramming::Data> GetMonogramData() const { return monogramData; }
    const SubDesigns& GetSubDesigns() const { return subDesigns; }
    // The parts where the element shows them, each with its own placement record; the
    // element's notes and settings move to the first part with a text.
    SubDesigns GetMonogramSubDesigns();

    std::unique_ptr<IBaseElement> Clone(bool deep) const override;
    void DrawTracker(IDrawContext& context, float zoom) override;
    void DrawRotateTracker(IDrawContext& context, float zoom) override;
    bool CanEditApplique() override { return false; }
    bool SetRecreationParameters(std::shared_ptr<const libQh4::RecreationParameters> record) override;
    // The record has no scale: a scaled monogram's description is written at the size it shows.
    std::shared_ptr<const libQh4::RecreationParameters> GetRecreationParameters() const override;
    bool IsSettingsEditable() const override { return false; }
    void SetFlipLeftRight(bool) override {}
    void SetFlipTopBottom(bool) override {}
    void FlipLeftToRight(bool) override {}
    bool IsProportionalOnly() override { return true; }
    using CEmbroidery::ScaleOperation;
    void ScaleOperation(int x, int y, ExtendedEnum tool, bool proportional, bool fromCentre) override;
    bool BuildContextMenu(CContextMenuBuilder& builder, bool severalSelected) override;
    bool LaunchCommand(CEmbroideryViewBase*, optional<ContextMenuCommand>, std::shared_ptr<void>) override
    {
        return false;
    }

private:
    // Replaced as a whole, never changed in place: clones share it.
    std::shared_ptr<const Lettering::Monogramming::Data> monogramData;
    // Moved together so that their joint bounds are centred on the origin.
    SubDesigns subDesigns;
};

} // namespace QorSoftware::EmbroideryEditing
