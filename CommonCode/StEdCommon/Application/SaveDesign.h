#pragma once
// The stitch-editor designs of one document as Qh4 container bytes, and those bytes as
// a file. Only the decoration records survive stitch editing; the editing state (draw
// range, visibility, recognised objects) is not saved.
#include "Qh4/Emb/Qh4DesignData.h"
#include "StEdCommon/ZudizoRuzodeDesign.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QorPlatform::Foundation {
class SaveFileCalls;
}

namespace QorSoftware::StitchEditing {

// One design to save, kept alive by the caller for the call; list order is sewing order.
struct SaveDesign {
    const CZudizoRuzodeDesign* design = nullptr;
};

struct SaveResult {
    // 0 an entry without design or sub-design, 2 the container or file could not be
    // written, 3 nothing to save.
    enum : int32_t { kInconsistent = 0, kWriteFailed = 2, kNothingToSave = 3 };

    std::vector<uint8_t> bytes; // empty on failure
    bool failed = false;
    int32_t errorCode = 0; // meaningful only when failed

    static SaveResult Failure(int32_t code) { return SaveResult{{}, true, code}; }
    // Through the save transaction: a failed write leaves an existing file as it was.
    // The result's bytes are always empty. calls: the transaction's system calls (tests).
    SaveResult SaveToFile(const std::wstring& path, QorPlatform::Foundation::SaveFileCalls* calls = nullptr) const;
};

// Never changes the designs; designData's sub-designs, notation, counts and bounds are
// replaced, the rest written as given.
SaveResult SaveToQh4FileBytes(const std::vector<SaveDesign>& designs, Qh4::Qh4DesignData designData);

} // namespace QorSoftware::StitchEditing
