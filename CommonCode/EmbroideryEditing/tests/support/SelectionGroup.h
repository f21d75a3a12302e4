#pragma once
// The base group as the selection tool uses it: several selected designs held as one,
// with no id of its own.
#include "EmbroideryEditing/DesignElements/GroupElement.h"

#include <memory>
#include <string>

namespace QorTest {

class SelectionGroup : public QorSoftware::EmbroideryEditing::CBaseGroupElement {
public:
    std::unique_ptr<QorSoftware::EmbroideryEditing::IBaseElement> Clone(bool) const override { return nullptr; }
    std::string GroupID() override { return {}; }
    void SetGroupID(std::string) override {}
};

} // namespace QorTest
