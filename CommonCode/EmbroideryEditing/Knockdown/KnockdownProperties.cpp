/*
 * Keeps the fill chosen for a knockdown together with the template list made from it. A changed
 * fabric or fill type looks up the recommended object and passes it to ApplyFillOption, which
 * replaces the fill and rebuilds the list in one go, so the list holds a copy of the fill as it
 * was at that moment. Readers get a clone of the fill or a const reference to the list.
 */
#include "EmbroideryEditing/Knockdown/KnockdownProperties.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsEchoMotif.h"
#include "CanFileManager/DesignObjectsFillType.h"

namespace QorSoftware::EmbroideryEditing::Knockdown {

using ShapeListObjects::MyObject;

// The one colour change object is put into every rebuilt list, while the fill is cloned for each.
struct KnockdownProperties::Impl {
    std::shared_ptr<ShapeListObjects::SColourStitch> colourChange =
        std::make_shared<ShapeListObjects::SColourStitch>(CommonTypes::PointI{0, 0}, Gold());
    std::shared_ptr<MyObject> fill = std::make_shared<ShapeListObjects::SFillStitch>();
    ShapeListObjects::CShapeList shapeList;
};

// The first setter changes the initial Fleece to Terrycloth and so fills the list, which is empty
// until then. The second finds Utility already set and returns at once.
KnockdownProperties::KnockdownProperties() : impl(std::make_unique<Impl>())
{
    SetFabricType(FabricType::Terrycloth);
    SetFillType(FillType::Utility);
}

// Defined here because destroying the unique_ptr needs the complete Impl.
KnockdownProperties::~KnockdownProperties() = default;

void KnockdownProperties::SetFabricType(FabricType type)
{
    // Setting the same value again leaves a fill given through ApplyFillOption in place.
    if (type == fabricType)
        return;
    fabricType = type;
    ApplyFillOption(GetRecommendedFillStitch(fabricType, fillType));
}

void KnockdownProperties::SetFillType(FillType type)
{
    if (type == fillType)
        return;
    fillType = type;
    ApplyFillOption(GetRecommendedFillStitch(fabricType, fillType));
}

// Never returns null. Both fabrics get the same motif fill for Utility; any other combination,
// including values outside the enums, gets the plain fill stitch.
std::shared_ptr<MyObject> KnockdownProperties::GetRecommendedFillStitch(FabricType fabric, FillType fill)
{
    const bool knownFabric = fabric == FabricType::Terrycloth || fabric == FabricType::Fleece;
    if (knownFabric && fill == FillType::Utility) {
        auto motif = std::make_shared<ShapeListObjects::SMotifFill>();
        motif->motifs[0].motifId = 699;
        motif->motifs[0].height = 40;
        motif->motifs[0].width = 36;
        motif->motifs[0].bReverse = false;
        motif->motifs[0].bMirror = false;
        motif->angle = 315;
        motif->isTripleRun = false;
        motif->gapHeight = -50;
        motif->gapWidth = -45;
        motif->offsetHeight = 0;
        motif->offsetWidth = 0;
        motif->usingMotif2 = false;
        return motif;
    }
    auto fillStitch = std::make_shared<ShapeListObjects::SFillStitch>();
    fillStitch->angle = 0;
    fillStitch->underlay = 1;
    fillStitch->pattern = 102;
    fillStitch->SetSingleDensity(3);
    return fillStitch;
}

void KnockdownProperties::ApplyFillOption(std::shared_ptr<MyObject> fill)
{
    if (!fill)
        return;
    // The caller may still share this object. Later changes to it show in GetFillPropertiesCopy,
    // but not in the list until the fill is applied again.
    impl->fill = std::move(fill);
    impl->shapeList.clear();
    impl->shapeList.push_back(std::shared_ptr<MyObject>(impl->colourChange));
    impl->shapeList.push_back(std::shared_ptr<MyObject>(impl->fill->Clone()));
}

std::shared_ptr<MyObject> KnockdownProperties::GetFillPropertiesCopy() const
{
    return std::shared_ptr<MyObject>(impl->fill->Clone());
}

const ShapeListObjects::CShapeList& KnockdownProperties::GetShapeList() const { return impl->shapeList; }

std::vector<KnockdownProperties::FabricType> KnockdownProperties::GetFabricList() const
{
    return {FabricType::Terrycloth, FabricType::Fleece};
}

std::vector<KnockdownProperties::FillType> KnockdownProperties::GetFillListForFabric() const
{
    if (fabricType == FabricType::Terrycloth || fabricType == FabricType::Fleece)
        return {FillType::Utility, FillType::Decorative};
    // Reached only by a value cast from outside the enum.
    return {};
}

std::string KnockdownProperties::GetFabricName(FabricType type)
{
    switch (type) {
    case FabricType::Terrycloth:
        return "Terrycloth";
    case FabricType::Fleece:
        return "Fleece";
    }
    return "???";
}

std::string KnockdownProperties::GetFillName(FillType type)
{
    switch (type) {
    case FillType::Utility:
        return "Utility pattern 1";
    case FillType::Decorative:
        return "Decorative pattern 1";
    }
    return "???";
}

Qh4::CEmbThread KnockdownProperties::Gold()
{
    return Qh4::MakeEmbThread(223, 186, 149, 40, Qh4::MaterialType::Rayon, "Robison-Anton Rayon 40", "2203", "Gold");
}

} // namespace QorSoftware::EmbroideryEditing::Knockdown
