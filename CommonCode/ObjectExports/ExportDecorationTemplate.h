#pragma once
// Placement templates of bead decorations: SVG, DXF or FCM files with a marker around
// every bead inside a frame, optionally one file per bead colour, and the alignment
// marks that place the cut template on the fabric.
#include "Fundamentals/Json/JsonNode.h"
#include "Fundamentals/Optional.h"
#include "Graphics/Vectors/SvgWriter.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4Values/EmbThread.h"
#include "Qh4/Emb/RecreationParams/EmbBeadParam.h"

#include <functional>
#include <memory>
#include <string>

namespace QorSoftware::StitchAlgorithmsQh4 {

struct ExportDecorationTemplateData {
    Graphics::VectorWriteUnits units;
    bool fcmUnitsSet = true;
    bool fcmMetric = true;
    int fileFormat = 0; // 0 SVG, 1 DXF, 2 FCM
    bool separateTemplatesByColor = false;
    int alignmentOption = 0; // 0 None, 1 Corners, 2 Outline
    bool makeAlignmentStitches = true;
    Qh4::CEmbThread thread;
};

class ExportDecorationTemplateException {
public:
    enum Code { Declined = 0, CannotWrite = 1, TooBigForFcm = 2 };
    ExportDecorationTemplateException(std::wstring path, int code) : path(std::move(path)), code(code) {}
    std::wstring path;
    int code;
};

// True to replace the existing file at the path.
using DecorationReplaceCallback = std::function<bool(const std::wstring& path)>;
// The description of a decoration by its UUID; an empty node when unknown.
using DecorationLookup = std::function<Json::CShNode(const std::string& uuid)>;

// Files are written only with a file base (a path without extension), each replaced
// whole; with no marker at all no file is written. Returns the alignment marks or null.
std::unique_ptr<Qh4::IEmbSubDesign> ExportDecorationTemplate(const ExportDecorationTemplateData& data,
                                                             bool metricNamesForPoints,
                                                             const Qh4::RecreationParams::CEmbBeadParam& beads,
                                                             const optional<std::wstring>& fileBase,
                                                             const DecorationReplaceCallback& replace);
// The same with the decorations found through `lookup` in place of the installed ones.
std::unique_ptr<Qh4::IEmbSubDesign> ExportDecorationTemplate(const ExportDecorationTemplateData& data,
                                                             bool metricNamesForPoints,
                                                             const Qh4::RecreationParams::CEmbBeadParam& beads,
                                                             const optional<std::wstring>& fileBase,
                                                             const DecorationReplaceCallback& replace,
                                                             const DecorationLookup& lookup);

} // namespace QorSoftware::StitchAlgorithmsQh4
