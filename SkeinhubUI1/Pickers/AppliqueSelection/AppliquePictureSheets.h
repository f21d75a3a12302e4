#pragma once
// The sheets of the picture assistants that the fabric selection opens: choosing a
// picture for a picture appliqué, making a new fabric, and adding a fabric that the
// library does not hold. The assistants' library installs the maker; until it does,
// the buttons that open these sheets do nothing.
#include "SkeinhubUI1/Pickers/AppliqueSelection/AppliqueSelectionModel.h"

#include <functional>
#include <memory>
#include <string>

namespace QorPlatform::AppKit {
class Window;
}

enum class AppliquePictureSheetKind {
    SelectPicture, // a picture, cropped and turned
    NewFabric,     // a new fabric of the user's library
    AddFabric,     // the given picture kept as a fabric of the library
};

class AppliquePictureSheet {
public:
    virtual ~AppliquePictureSheet() = default;
    // The window shown as a sheet; it ends with 1 when something was chosen.
    virtual std::shared_ptr<QorPlatform::AppKit::Window> SheetWindow() = 0;
    // After 1: the chosen picture as image file bytes (choosing a picture).
    virtual AppliqueSelectionModel::Bytes GetImage() { return nullptr; }
    // After 1: the identifier of the fabric made or added.
    virtual std::string SelectedUUID() { return {}; }
};

// For AddFabric: the current fabric picture and identifier; otherwise null and empty.
using AppliquePictureSheetMaker = std::function<std::shared_ptr<AppliquePictureSheet>(
    AppliquePictureSheetKind kind, const AppliqueSelectionModel::Bytes& picture, const std::string& uuid)>;

// An empty maker removes the installed one.
void InstallAppliquePictureSheetMaker(AppliquePictureSheetMaker maker);
// Null when nothing is installed or the maker gives none.
std::shared_ptr<AppliquePictureSheet> MakeAppliquePictureSheet(AppliquePictureSheetKind kind,
                                                               const AppliqueSelectionModel::Bytes& picture,
                                                               const std::string& uuid);
