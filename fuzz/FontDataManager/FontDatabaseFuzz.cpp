// Opens a font from memory, loads and checks every listed glyph and every picture of
// the block or of the older offsets, converts older pictures, then takes the storage
// out (which writes the letter map) and opens those bytes again, which must succeed.
// Any input ends in an exception code of the font database or false.
#include "CanFileManager/ShapeList.h"
#include "FontDataManager/FontBitmaps.h"
#include "FontDataManager/FontDatabase.h"
#include "FontDataManager/FontFileImpl.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using QorSoftware::CFontDatabase;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CFontDatabase db;
    try {
        db.OpenReadOnlyMemoryDatabase(data, size);
    } catch (const CFontDatabase::Exception&) {
        return 0;
    }
    std::vector<uint32_t> codes(db.GetAvailableChars(true, nullptr));
    db.GetAvailableChars(true, codes.data());
    for (uint32_t code : codes) {
        ShapeListObjects::CShapeList lists[4];
        QorSoftware::CShapeListQuad quad{{&lists[0], &lists[1], &lists[2], &lists[3]}};
        try {
            (void)db.LoadGlyph(quad, code);
            (void)db.ValidateGlyph(code, 1);
        } catch (const CFontDatabase::Exception&) {
        }
    }
    QorSoftware::FdbBmpSet pictures;
    try {
        (void)QorSoftware::ReadBitmaps(db, pictures, {});
    } catch (const CFontDatabase::Exception&) {
    }
    std::vector<uint32_t> pictureCodes{65, 66, 82, 83};
    for (const auto& p : pictures)
        pictureCodes.push_back(p.code);
    for (uint32_t code : pictureCodes) {
        uint32_t width = 32, height = 32;
        std::vector<uint32_t> pixels;
        try {
            (void)db.LoadBitmapForGlyph(code, width, height, pixels);
        } catch (const CFontDatabase::Exception&) {
        }
    }
    try {
        (void)db.TryConvertOldTypeBitmaps();
    } catch (const CFontDatabase::Exception&) {
    }
    db.SetDirty();
    auto storage = db.Detach();
    auto* memory = dynamic_cast<QorSoftware::FontFileImpl_Mem*>(storage.get());
    if (!memory)
        __builtin_trap();
    CFontDatabase again;
    try {
        again.OpenReadOnlyMemoryDatabase(memory->GetBuffer().data(), memory->GetBuffer().size());
    } catch (const CFontDatabase::Exception&) {
        __builtin_trap(); // what we wrote must open
    }
    return 0;
}
