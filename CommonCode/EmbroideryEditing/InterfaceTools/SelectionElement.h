#pragma once
// The selection tool's stand-in for several selected designs, so that they are moved,
// turned and scaled as one. Its children stay in the design list as well; the element
// itself never enters it.
#include "EmbroideryEditing/DesignElements/GroupElement.h"

#include <memory>

namespace QorSoftware::EmbroideryEditing {

class CDesignElementList;

class QOR_ELEMENT_VISIBLE CSelectionElement : public CBaseGroupElement {
public:
    // The list whose groups follow the selection's moves; held weakly, so that the
    // element may outlive the view and its document.
    CSelectionElement(std::shared_ptr<CEmbroiderySettings> settings, std::weak_ptr<CDesignElementList> list);

    std::unique_ptr<IBaseElement> Clone(bool) const override { return nullptr; }
    std::string GroupID() override { return {}; }
    void SetGroupID(std::string) override {}
    // The child keeps its own settings: it still belongs to the design list.
    void Add(std::shared_ptr<IBaseElement> child) override;
    // Selected children rest while the selection carries them.
    void SetSelected(bool selected) override;
    bool IsEnabled() override { return enabled; }
    void Offset(float dx, float dy, bool flag) override;
    void EndScaleOp() override;
    // A scale by factors is not offered for a selection.
    void ScaleOperation(CommonTypes::PointF, float, float) override {}
    using CBaseGroupElement::ScaleOperation;

private:
    std::weak_ptr<CDesignElementList> designList;
};

// In individual editing mode, the selected groups of the design list take a new box
// around their members, which may have moved one by one. Nothing without a list.
void RefreshSelectedGroupBoxes(CDesignElementList* list, const CWithEmbroiderySettings& settings);

} // namespace QorSoftware::EmbroideryEditing
