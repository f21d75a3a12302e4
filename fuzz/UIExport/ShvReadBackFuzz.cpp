// A stick whose first disk image is made from arbitrary bytes, read back as the export
// dialog does into a private folder: every file the read writes lands inside it.
#include "fuzz/FuzzFloppyBytes.h"
#include "Fundamentals/FileSystem.h"
#include "SkeinhubUI1/Export/ExportEmbroidery2/ShvReadBack.h"
#include "StitchFormatsAtelierI/DMVHelpers.h"
#include "StitchFormatsAtelierI/DMVUSB.h"

#include <cstdlib>
#include <filesystem>

using namespace QorSoftware;
using namespace QorSoftware::AtelierI;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CDMVHelpers::CWorkingFolder folder;
    if (!folder.IsValid())
        return 0;
    const std::wstring stick = folder.Path() + L"/stick", out = folder.Path() + L"/out";
    CDMVHelpers::MakeDirectory(stick);
    CDMVHelpers::MakeDirectory(out);
    if (!QorFuzz::WriteFloppyImage(stick + L"/VFD.bin", nullptr, 0) || !QorFuzz::WriteFloppyImage(stick + L"/VFD01.bin", data, size))
        return 0;
    CDMVUSB medium;
    if (medium.ReadFrom(stick, 0) == 0)
        return 0;
    ExportEmbroideryOSX::ShvReadQuestions questions;
    questions.overwriteAll = [] { return true; };
    ExportEmbroideryOSX::SaveMediumIntoFolder(medium, &medium.m_DxwMenu, WidePathToUtf8(out), questions);
    // Nothing beside the two folders: no name led outside the chosen one.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(WidePathToUtf8(folder.Path())))
        ++entries;
    if (entries != 2)
        std::abort();
    return 0;
}
