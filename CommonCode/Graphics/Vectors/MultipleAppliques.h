#pragma once
// One cutting file per appliqué piece, as DXF, SVG or FCM, named with the piece's
// number and size: into a folder (asking before overwriting) or into memory.
#include "Graphics/Vectors/SvgWriter.h"
#include "Graphics/Vectors/VectorShape.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace QorSoftware::Graphics {

enum class EWriteAplq_Format : int32_t { DXF = 0, SVG = 1, FCM = 2 }; // others write DXF

enum class EWriteAplq_OverwriteCallback : int32_t { Overwrite = 0, Cancel = 1 }; // others go on

// Full path (file form) or name (memory form) of the file concerned.
class WriteAplq_BadWriteException {
public:
    explicit WriteAplq_BadWriteException(std::string file) : file(std::move(file)) {}
    std::string file;
};
class WriteAplq_TooBigForFcm {
public:
    explicit WriteAplq_TooBigForFcm(std::string file) : file(std::move(file)) {}
    std::string file;
};

// A size in design units as written in file names: whole millimetres rounded up, or
// inches with two decimals and a decimal comma.
std::string AppliqueSizeText(float size, bool metric);

using WriteAplq_FileExists = std::function<bool(const std::string& path)>;
using WriteAplq_AskOverwrite = std::function<EWriteAplq_OverwriteCallback(const std::string& path)>;

// The folder is joined directly with each name (pass it with its trailing separator).
// Each file is replaced atomically, and only once its bytes are complete, so a piece
// too big for the cutter or a failed write leaves an existing file as it was. True
// when stopped by Cancel.
bool WriteMultipleAppliques(const std::vector<VectorShape>& pieces, EWriteAplq_Format format,
                            const VectorWriteUnits& units, bool metric, const std::string& folder,
                            const std::string& baseName, const WriteAplq_FileExists& fileExists,
                            const WriteAplq_AskOverwrite& askOverwrite);

void WriteMultipleAppliques(const std::vector<VectorShape>& pieces,
                            std::vector<std::pair<std::string, std::vector<uint8_t>>>& output,
                            EWriteAplq_Format format, const VectorWriteUnits& units, bool metric,
                            const std::string& baseName);

} // namespace QorSoftware::Graphics
