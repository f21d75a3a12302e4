#pragma once
// The filmstrip algorithms' view of a design list: its designs in sewing order,
// groups entered, and the applying of their result to the list.
#include "EmbroideryEditing/Filmstrip/FilmstripDrag.h"

#include <memory>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

class CDesignElementList;
class IBaseElement;

class DesignListBridge : public IFilmstripDragBridge {
public:
    // The list must outlive the bridge and not change while the algorithms read it.
    explicit DesignListBridge(CDesignElementList& list);

    uint32_t GetItemCount() override;
    // Throws std::out_of_range past the designs.
    ItemInfo GetItemInfoByIndex(uint32_t index) override;

    // The list takes the result's order, selection and groups. False, with the list as
    // it was, unless the result names every design exactly once. A design whose entry
    // has no group leaves its group.
    bool ApplyResult(const std::vector<DragResultItem>& items);

private:
    CDesignElementList& m_list;
    std::vector<std::shared_ptr<IBaseElement>> m_designs;
};

} // namespace QorSoftware::EmbroideryEditing
