#pragma once
// What the document needs of a tool that edits one appliqué piece: the design and the
// piece it holds, and dropping that piece once it is gone.
#include <cstdint>
#include <memory>

namespace QorSoftware::EmbroideryEditing {

class CEmbroidery;

class IAppliquePieceHolder {
public:
    virtual ~IAppliquePieceHolder() = default;
    // The design being edited; empty when none.
    virtual std::shared_ptr<CEmbroidery> GetDesign() = 0;
    // The index of the piece's appliqué stitch in that design; negative when none.
    virtual int32_t GetPieceIndex() = 0;
    virtual void ClearSelection() = 0;
};

} // namespace QorSoftware::EmbroideryEditing
