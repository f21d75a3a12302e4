// The object and stitch files of a character, and the scale its stitch file is made at.
#include "Lettering/GlyphonCreation/TrueTypeExtras.h"

#include "CanFileManager/ShapeListHelpers.h"
#include "CanFileManager/ShapeListIO.h"
#include "CanFileManager/ShapeListStitchPass.h"
#include "Fundamentals/ArchiverStream.h"
#include "Fundamentals/FileSystem.h"
#include "Platform/Foundation/SaveTransaction.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/LegacyDesignConversion.h"
#include "StitchFormats/Vp3/Vp3ReadWrite.h"
#include "StitchList/SimpleDesign.h"

#include <cstdint>
#include <exception>
#include <vector>

namespace QorSoftware::TrueTypeExtras {

namespace {

// The bytes put in place of the file, or false with the old file as it was.
bool WriteFile(const wchar_t* path, const std::vector<std::uint8_t>& bytes, QorPlatform::Foundation::SaveFileCalls* calls)
{
    // The transaction lives only for this call. Commit runs only after Stage has succeeded, so
    // bytes that could not be staged never replace the old file.
    QorPlatform::Foundation::SaveTransaction save(calls);
    return save.Stage(WidePathToUtf8(path), bytes) && save.Commit();
}

// Null is tested first, so the pointer is read only when there is a string behind it.
bool IsEmpty(const wchar_t* path) { return path == nullptr || *path == L'\0'; }

} // namespace

// The list is serialised to memory before the path is touched, so an exception while serialising
// returns false before any save transaction exists.
bool SaveObjectFile(CShapeList& list, const wchar_t* path, QorPlatform::Foundation::SaveFileCalls* calls)
{
    if (IsEmpty(path))
        return false;
    Archivers::MemoryStreamRW bytes;
    try {
        const ShapeListObjects::HoopInfo hoop{"", 1, kObjectFileHoopSize, kObjectFileHoopSize, ""};
        ShapeListObjects::Save(list, bytes, hoop, {}, nullptr, {}, {}, ShapeListObjects::SchemaWriteVersion::Current);
    } catch (const std::exception&) {
        return false;
    }
    // This stands outside the try block, so an exception thrown while writing would reach the
    // caller instead of becoming false.
    return WriteFile(path, bytes.GetBytes(), calls);
}

// Objects become stitches, the stitches a design, and the design VP3 bytes; only a complete result
// is handed to WriteFile.
bool SaveStitchFile(CShapeList* list, const wchar_t* path, double scale, QorPlatform::Foundation::SaveFileCalls* calls)
{
    if (list == nullptr || IsEmpty(path))
        return false;
    std::vector<std::uint8_t> bytes;
    try {
        Qh4::CEmbSubDesign stitches;
        const ShapeListObjects::CreateStitchesParams params;
        // The exact comparison is enough to skip the copy: a list 250 high with a target height of
        // 25 gives 250.0 / 250, exactly 1.0, as does the fallback for a list without extent.
        if (scale != 1.0) {
            // Scaling works on a clone, so the caller's objects keep their size, and stitches are
            // generated from the objects already scaled.
            CShapeList scaled;
            list->CloneTo(scaled, CShapeList::ECloneToMode::ObjectsOnly);
            ShapeListObjects::Helpers::ScaleShapeList(scaled, scale, scale);
            scaled.CreateStitchesFinal(params, stitches);
        } else {
            list->CreateStitchesFinal(params, stitches);
        }
        CSimpleDesign design;
        Qh4::Convert_EmbSubDesignToIDesign(stitches, design);
        Vp3Lib::CVP3ReadWrite writer;
        // Any result other than 0 is a failure, and whatever is in the buffer by then is dropped.
        if (writer.WriteToBytes(Vp3Lib::CDesignHolder(static_cast<const IDesign&>(design)), bytes, PointI{0, 0},
                                true) != 0)
            return false;
    } catch (const std::exception&) {
        return false;
    }
    return WriteFile(path, bytes, calls);
}

// A height target takes precedence over the width. The single factor serves both axes in
// SaveStitchFile, which keeps the proportions.
double CalculateShapeListScale(const CShapeList& list, SizeI target)
{
    // Targets are millimetres, lists 0.1 mm.
    constexpr double kUnitsPerMm = 10.0;
    if (target.height != 0) {
        const int32_t height = ShapeListObjects::Helpers::GetShapeListHeight(list, nullptr, nullptr);
        // The multiplication by a double comes first, so the division is not an integer one:
        // target 25 and list height 500 give 250.0 / 500 = 0.5. The test also keeps a height of 0
        // out of the divisor.
        return height > 0 ? target.height * kUnitsPerMm / height : 1.0;
    }
    const int32_t width = ShapeListObjects::Helpers::GetShapeListWidth(list, nullptr, nullptr);
    return width > 0 ? target.width * kUnitsPerMm / width : 1.0;
}

} // namespace QorSoftware::TrueTypeExtras
