/*
 * Exports each appliqué piece as a file of its own in SVG, FCM or DXF, named after its number and
 * size. Both WriteMultipleAppliques overloads work on reordered copies of the pieces and share the
 * naming and encoding helpers; one stores the results in a folder, the other returns names and
 * bytes. A piece is encoded entirely in memory before it is stored, so an encoding error leaves no
 * partial file. Errors surface as exceptions, and pieces finished earlier remain.
 */
#include "Graphics/Vectors/MultipleAppliques.h"

#include "Fundamentals/TextEncodings.h"
#include "Graphics/Vectors/DxfWriter.h"
#include "Graphics/Vectors/FcmWriter.h"
#include "Localization/ILocalization.h"
#include "Platform/Foundation/AtomicFile.h"

#include <cmath>

namespace QorSoftware::Graphics {

namespace {

// The parts of a file name that are the same for the whole export, worked out once before the
// loop.
struct NameParts {
    bool metric;
    std::string sizeUnit;
    std::string suffix;
    std::string extension;
};

NameParts MakeNameParts(EWriteAplq_Format format, const VectorWriteUnits& units, bool metric)
{
    NameParts parts;
    // Millimetres and inches decide the size unit themselves; for points the caller's metric
    // choice applies.
    parts.metric = units.unit == VectorWriteUnits::Millimetres ? true
                   : units.unit == VectorWriteUnits::Inches    ? false
                                                               : metric;
    parts.sizeUnit = parts.metric ? "mm" : "in";
    parts.suffix = units.unit == VectorWriteUnits::Points && format != EWriteAplq_Format::FCM ? "_pts" : "";
    parts.extension = format == EWriteAplq_Format::FCM ? ".fcm" : format == EWriteAplq_Format::SVG ? ".svg" : ".dxf";
    return parts;
}

std::string SizeText(float size, bool metric, const Localization::ILocalization& localization)
{
    // Sizes are in 0.1 mm. Adding 9.99 before truncating rounds up to whole millimetres: 251 gives
    // 26.099, so 26, while 250 gives 25.999 and stays 25.
    if (metric)
        return std::to_string(static_cast<int64_t>(std::trunc((size + 9.99f) / 10.0f)));
    std::string text = Utf16ToUtf8(
        localization.FormatFloatingPoint(static_cast<double>(size / 254.0f), 2, Localization::ILocalization::Nearest)
            .c_str());
    // With a comma the size adds no further dot in front of the file extension.
    findAndReplace(text, std::string("."), std::string(","));
    return text;
}

std::string PieceName(const VectorShape& piece, unsigned number, const std::string& baseName, const NameParts& parts,
                      const Localization::ILocalization& localization)
{
    VectorBounds bounds;
    for (const auto& outline : piece.polygons)
        for (const PointF& p : outline)
            bounds.Add(p);
    // A piece without points has no size; call it 0 rather than convert the empty box.
    const float w = bounds.any ? bounds.width : 0.0f;
    const float h = bounds.any ? bounds.height : 0.0f;
    // Pads to two digits; from 100 on the number simply grows longer. Piece 3 of "Rose", 251 by
    // 100 units in metric SVG, becomes "Rose_03_26x10mm.svg".
    std::string n = std::to_string(number);
    if (number < 10)
        n = "0" + n;
    return baseName + "_" + n + "_" + SizeText(w, parts.metric, localization) + "x" +
           SizeText(h, parts.metric, localization) + parts.sizeUnit + parts.suffix + parts.extension;
}

VectorRenderParameters SvgPieceParameters()
{
    VectorRenderParameters p;
    p.hasFill = true;
    p.fillColour = ARGB{255, 128, 128, 128};
    p.hasStroke = false;
    p.strokeColour = ARGB{0, 0, 0, 0};
    p.strokeWidth = 0;
    return p;
}

// The bytes of one piece's file; `file` names it in the exceptions.
std::vector<uint8_t> WritePiece(const VectorShape& piece, EWriteAplq_Format format, const VectorWriteUnits& units,
                                const std::string& name, const std::string& file)
{
    Archivers::MemoryStreamRW stream;
    bool ok = true;
    if (format == EWriteAplq_Format::SVG) {
        ok = WriteSVG(std::vector<VectorShape>{piece}, stream, units, SvgPieceParameters(), {});
    } else if (format == EWriteAplq_Format::FCM) {
        std::vector<std::vector<PointF>> outlines;
        std::vector<std::vector<int32_t>> flags;
        // Curves bring a corner flag for each point and let the FCM writer fit rounded outlines.
        // Without them the polygons are used and every point counts as a corner.
        if (piece.curves.has_value()) {
            for (const VectorCurve& curve : *piece.curves) {
                outlines.push_back(curve.first);
                flags.push_back(curve.second);
            }
        } else {
            outlines = piece.polygons;
        }
        // Works on local copies because placing the outlines moves their points. It has to come
        // before WriteFCM, which scales the points but does not place them.
        if (!OffsetAndCheckFCMPoints(outlines))
            throw WriteAplq_TooBigForFcm(file);
        FCMPointSource source;
        // The source only points at outlines, which must stay alive and unchanged until WriteFCM
        // returns.
        source.floatPointLists = &outlines;
        ok = piece.curves.has_value() ? WriteFCM(source, flags, stream, name) : WriteFCM(source, stream, name);
    } else {
        ok = WriteDXF(std::vector<VectorShape>{piece}, stream, units);
    }
    if (!ok)
        throw WriteAplq_BadWriteException(file);
    return std::move(stream.GetBytes());
}

std::vector<VectorShape> Prepared(const std::vector<VectorShape>& pieces)
{
    // Reordering modifies a piece, so it is done on copies and the caller's pieces stay as they
    // were.
    std::vector<VectorShape> copies = pieces;
    for (VectorShape& piece : copies)
        piece.MakeBiggestAreaLast();
    return copies;
}

} // namespace

std::string AppliqueSizeText(float size, bool metric)
{
    return SizeText(size, metric, *Localization::MakeEnglishOnlyLocalization());
}

// Returns true only when the user cancels and false when every piece was written. Failures throw
// instead.
bool WriteMultipleAppliques(const std::vector<VectorShape>& pieces, EWriteAplq_Format format,
                            const VectorWriteUnits& units, bool metric, const std::string& folder,
                            const std::string& baseName, const WriteAplq_FileExists& fileExists,
                            const WriteAplq_AskOverwrite& askOverwrite)
{
    const std::vector<VectorShape> copies = Prepared(pieces);
    const auto localization = Localization::MakeEnglishOnlyLocalization();
    const NameParts parts = MakeNameParts(format, units, metric);
    bool asked = false;
    unsigned number = 1;
    for (const VectorShape& piece : copies) {
        const std::string name = PieceName(piece, number, baseName, parts, *localization);
        // Plain concatenation, so folder must already end with its separator.
        const std::string path = folder + name;
        // The question comes up once, at the first file that exists; going on then covers all
        // later files too. Cancelling keeps pieces already written, and a missing askOverwrite
        // counts as consent.
        if (!asked && fileExists && fileExists(path)) {
            asked = true;
            if (askOverwrite && askOverwrite(path) == EWriteAplq_OverwriteCallback::Cancel)
                return true;
        }
        const std::vector<uint8_t> bytes = WritePiece(piece, format, units, name, path);
        // The piece is fully encoded by now, so an existing file is not touched when encoding
        // throws.
        if (!QorPlatform::Foundation::WriteFileAtomically(path, bytes))
            throw WriteAplq_BadWriteException(path);
        ++number;
    }
    return false;
}

void WriteMultipleAppliques(const std::vector<VectorShape>& pieces,
                            std::vector<std::pair<std::string, std::vector<uint8_t>>>& output,
                            EWriteAplq_Format format, const VectorWriteUnits& units, bool metric,
                            const std::string& baseName)
{
    // Earlier contents are dropped even if a later piece throws; output then holds the pieces
    // completed before it.
    output.clear();
    const std::vector<VectorShape> copies = Prepared(pieces);
    const auto localization = Localization::MakeEnglishOnlyLocalization();
    const NameParts parts = MakeNameParts(format, units, metric);
    unsigned number = 1;
    for (const VectorShape& piece : copies) {
        const std::string name = PieceName(piece, number, baseName, parts, *localization);
        // There is no path here, so the bare name also identifies the piece in exceptions.
        output.emplace_back(name, WritePiece(piece, format, units, name, name));
        ++number;
    }
}

} // namespace QorSoftware::Graphics
