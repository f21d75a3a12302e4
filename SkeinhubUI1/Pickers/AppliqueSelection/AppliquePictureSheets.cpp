/*
 * Holds one maker function for the whole program and calls it to create picture sheets, so this
 * code needs no dependency on whoever supplies them.
 */
#include "SkeinhubUI1/Pickers/AppliqueSelection/AppliquePictureSheets.h"

namespace {

AppliquePictureSheetMaker& Maker()
{
    // Built on first use, so installing does not depend on static initialisation order.
    static AppliquePictureSheetMaker maker;
    return maker;
}

} // namespace

void InstallAppliquePictureSheetMaker(AppliquePictureSheetMaker maker) { Maker() = std::move(maker); }

std::shared_ptr<AppliquePictureSheet> MakeAppliquePictureSheet(AppliquePictureSheetKind kind,
                                                               const AppliqueSelectionModel::Bytes& picture,
                                                               const std::string& uuid)
{
    const auto& maker = Maker();
    return maker ? maker(kind, picture, uuid) : nullptr;
}
