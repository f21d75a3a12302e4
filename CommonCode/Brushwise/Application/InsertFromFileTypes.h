#pragma once
// The records of inserting other vector files into a drawing, which the document's root
// facet hands out through its stage callables.
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <functional>

namespace QorSoftware::Brushwise {

struct InsertFromFileParams {
    bool centre = false; // the content's box centred on the origin
    bool applicationFlag = false; // set by the application, read by no insert
    bool dxfMode = false; // mode 1 of the quilting readers' settings, else 2
};

enum class EInsertFromFileError : std::int32_t {
    CouldNotRead = 1,
    UnrecognisedFileType = 2,
    DataCorrupt = 3,
    NoUsableVectorGraphics = 4,
    NewerVersion = 5,
};

// Empty on success.
using InsertFromFileResult = optional<EInsertFromFileError>;

// What the application shows for an error; any other value reads "Couldn't read the file".
const char* InsertFromFileErrorText(EInsertFromFileError error);

struct InsertFromVectorFilesStageResult {
    bool handled = false; // false once every file of the list has been handled
    std::uint32_t fileIndex = 0;
    InsertFromFileResult error;
};

struct InsertFromQuiltingFilesStageResult {
    bool handled = false;
    std::uint32_t fileIndex = 0;
    InsertFromFileResult error;
};

using InsertFromVectorFilesStage = std::function<InsertFromVectorFilesStageResult()>;
using InsertFromQuiltingFilesStage = std::function<InsertFromQuiltingFilesStageResult()>;

} // namespace QorSoftware::Brushwise
