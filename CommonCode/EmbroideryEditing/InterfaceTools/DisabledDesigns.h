#pragma once
// The designs a tool disables while it is current, so that they cannot be picked. The
// list disabled last is remembered: it is enabled again even after undo replaced it
// with another, or when the tool goes without being ended (its view closed).
#include "EmbroideryEditing/DesignElements/DesignElementList.h"

#include <memory>

namespace QorSoftware::EmbroideryEditing {

class CDisabledDesigns {
public:
    CDisabledDesigns() = default;
    CDisabledDesigns(const CDisabledDesigns&) = delete;
    CDisabledDesigns& operator=(const CDisabledDesigns&) = delete;
    ~CDisabledDesigns()
    {
        if (auto list = disabled.lock())
            list->SetAllDesignsEnabled(true);
    }

    // Every element of the list (which may be empty) enabled or not.
    void Enable(const std::shared_ptr<CDesignElementList>& list, bool enable)
    {
        if (list)
            list->SetAllDesignsEnabled(enable);
        if (enable) {
            if (auto old = disabled.lock(); old && old != list)
                old->SetAllDesignsEnabled(true);
            disabled.reset();
        } else if (list) {
            disabled = list;
        }
    }

private:
    std::weak_ptr<CDesignElementList> disabled;
};

} // namespace QorSoftware::EmbroideryEditing
