#pragma once
// Inserting the vector content of other files (SVG, BWD, JVQ, quilting-machine files) into
// an open drawing: one new selected group named after the file, optionally centred on the
// origin, added as one undoable step. A failed insert leaves the drawing and its undo
// history as they were.
#include "Brushwise/Application/Document.h"
#include "Brushwise/Application/InsertFromFileTypes.h"
#include "Brushwise/Draw/FillLineProperties.h"
#include "Brushwise/Draw/PathBase.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/InstalledSlot.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware {
class IArchiverStream;
}
namespace QorSoftware::Graphics {
class CColourMap32bit;
}

namespace QorSoftware::Brushwise {

// The largest file an insert reads into memory.
inline constexpr std::uint64_t kMaxInsertFileBytes = 256ull << 20;

// The JVQ quilt-block reader of the quilting library; null until installed.
struct LoadJVQGraphicsSettings {
    bool first = true;
    LineProperties line;
    bool second = true;
    std::int64_t value64 = 0;
    std::int32_t value32 = 1;
};
struct LoadJVQGraphicsResult {
    std::uint16_t status = 0; // 0 read, 2 not a JVQ file, other values read errors
    std::unique_ptr<CNode> root;
};
using LoadJVQGraphicsFn = std::function<LoadJVQGraphicsResult(IArchiverStream&, const LoadJVQGraphicsSettings&)>;
InstalledSlot<LoadJVQGraphicsFn>& LoadJVQGraphicsSlot();

// The quilting-machine vector readers; null until installed.
enum class EQuiltingFormat : std::int32_t {
    HPGL = 0,
    PCQuilterText = 1,
    QLI = 2,
    DXF = 3,
    CompuQuilter = 4,
    HandiQuilter = 5,
    ShirleyStitcher = 6,
    IntelliQuilter = 7,
};
struct LoadQuiltingSettings {
    std::int32_t mode = 2; // 1 in DXF mode
    CommonTypes::SizeI drawingSize;
};
struct LoadQuiltingVectorsResult {
    bool failed = false;
    std::int32_t error = 0; // an EInsertFromFileError value when failed
    std::shared_ptr<std::vector<std::unique_ptr<CPathBase>>> paths;
};
using LoadQuiltingVectorsFn =
    std::function<LoadQuiltingVectorsResult(IArchiverStream&, EQuiltingFormat, const LoadQuiltingSettings&)>;
InstalledSlot<LoadQuiltingVectorsFn>& LoadQuiltingVectorsSlot();

struct InsertFromBWDFileResult {
    InsertFromFileResult error;
    bool nodesInserted = false;
    // Empty when the file has none, when it is fully transparent, or on error.
    std::shared_ptr<const Graphics::CColourMap32bit> picture;
};

// The content of the loaded group's children, moved into one new group with the loaded
// node's name and added through the editing facet.
InsertFromFileResult InsertImpl(IDocument& document, std::unique_ptr<CNode> loaded, bool centre);

InsertFromFileResult InsertFromSVG(IDocument& document, const std::wstring& path, InsertFromFileParams params);
// A BWD file's drawing; a file that holds only a picture inserts nothing and gives error 4.
InsertFromFileResult InsertFromPFFF(IDocument& document, const std::wstring& path, InsertFromFileParams params);
// A BWD file's drawing and its picture: a picture-only file succeeds with nodes inserted false.
InsertFromBWDFileResult InsertFromBWDFile(IDocument& document, const std::wstring& path,
                                          InsertFromFileParams params);
InsertFromFileResult InsertFromJVQ(IDocument& document, const std::wstring& path, InsertFromFileParams params);
InsertFromFileResult InsertFromQuiltingFormat(IDocument& document, const std::wstring& path,
                                              InsertFromFileParams params, EQuiltingFormat format);
// No reader exists: error 2, the drawing unchanged.
InsertFromFileResult InsertFromWMFEMF(IDocument& document, const std::wstring& path, InsertFromFileParams params);

// The stage callables behind IRootNode's; copies share one counter.
InsertFromVectorFilesStage MakeInsertFromVectorFilesStage(IDocument& document, std::vector<std::wstring> paths,
                                                          InsertFromFileParams params);
InsertFromQuiltingFilesStage MakeInsertFromQuiltingFilesStage(IDocument& document, std::vector<std::wstring> paths,
                                                              InsertFromFileParams params);

// The quilting format of a path's ending (ASCII letters folded), none when no row matches.
optional<EQuiltingFormat> QuiltingFormatOfPath(const std::wstring& path);

} // namespace QorSoftware::Brushwise
