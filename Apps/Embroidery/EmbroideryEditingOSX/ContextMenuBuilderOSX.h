#pragma once
// The editor's context menu builder: stitch object types are named as the library's
// object views name them.
#include "EmbroideryEditing/Window/EditingView.h"

namespace QorSoftware::Studio {

class CContextMenuBuilderOSX final : public EmbroideryEditing::CContextMenuBuilderWindow {
public:
    using CContextMenuBuilderWindow::CContextMenuBuilderWindow;
    std::wstring GetNameForMyObjectType(unsigned objectType) override;
};

} // namespace QorSoftware::Studio
