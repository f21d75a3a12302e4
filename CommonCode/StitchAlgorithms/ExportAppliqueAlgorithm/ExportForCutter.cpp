/*
 * Asks the user for a location, turns the appliqué pieces of the sub-designs into vector shapes
 * and hands them to the cutting-file writer. The location comes first, so a cancelled dialog costs
 * no outline extraction. The writer reaches the user through two callbacks, one testing whether a
 * path exists and one asking about overwriting. Paths are UTF-16 towards the host and UTF-8 with
 * '/' towards the writer. Exceptions thrown while shapes are made or written end here as a message
 * and the result 0.
 */
#include "StitchAlgorithms/ExportAppliqueAlgorithm/ExportForCutter.h"

#include "Fundamentals/BoostPath.h"
#include "Fundamentals/TextEncodings.h"
#include "Graphics/Vectors/MultipleAppliques.h"
#include "Qh4/Emb/AppliqueOutlines.h"

#include <algorithm>

namespace QorSoftware::StitchAlgorithms::ExportAppliqueAlgorithm {

namespace {

// Splits at '/' alone: "out/cat_1.svg" gives "cat_1.svg", and a path without a slash comes back
// whole.
std::wstring LastComponent(const std::string& utf8Path)
{
    const auto slash = utf8Path.find_last_of('/');
    return Utf8ToUtf16(slash == std::string::npos ? utf8Path : utf8Path.substr(slash + 1));
}

// Must agree with WriterFormat, or the dialog would offer one extension while the writer produces
// another format. A value outside the enumeration falls through to svg in both.
FileTypeExtension DialogType(EQorEAP_CutterFormat format)
{
    switch (format) {
    case EQorEAP_CutterFormat::dxf: return FileTypeExtension::dxf;
    case EQorEAP_CutterFormat::fcm: return FileTypeExtension::fcm;
    case EQorEAP_CutterFormat::svg: break;
    }
    return FileTypeExtension::svg;
}

Graphics::EWriteAplq_Format WriterFormat(EQorEAP_CutterFormat format)
{
    switch (format) {
    case EQorEAP_CutterFormat::dxf: return Graphics::EWriteAplq_Format::DXF;
    case EQorEAP_CutterFormat::fcm: return Graphics::EWriteAplq_Format::FCM;
    case EQorEAP_CutterFormat::svg: break;
    }
    return Graphics::EWriteAplq_Format::SVG;
}

} // namespace

std::vector<Graphics::VectorShape> GetShapes(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs)
{
    std::vector<Graphics::VectorShape> shapes;
    for (const auto& design : designs) {
        if (!design)
            continue;
        // Not const, because the contours are moved out of it below.
        auto polylines = Qh4::StitchAlgorithms::ExtractAppliquePolylines(*design, true, nullptr);
        const auto curves = Qh4::StitchAlgorithms::ExtractAppliqueQorCurves(*design, true, nullptr);
        // Surplus entries on either side are dropped: 3 polyline pieces against 2 curve pieces
        // give 2 shapes. A piece without common contours still adds an empty shape.
        const size_t pieces = std::min(polylines.size(), curves.size());
        for (size_t p = 0; p < pieces; ++p) {
            Graphics::VectorShape shape;
            const size_t contours = std::min(polylines[p].size(), curves[p].size());
            for (size_t c = 0; c < contours; ++c) {
                const Graphics::VectorCurve curve(curves[p][c].first,
                                                  std::vector<int32_t>(curves[p][c].second.begin(),
                                                                       curves[p][c].second.end()));
                shape.push_back(std::move(polylines[p][c]), curve);
            }
            shapes.push_back(std::move(shape));
        }
    }
    return shapes;
}

int ExportForCutter(IPlatformMethods& methods, EQorEAP_CutterFormat format,
                    const optional<FolderAndFilename>& initial,
                    const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs,
                    const Graphics::VectorWriteUnits& units, bool metricNames)
{
    const optional<FolderAndFilename> location = methods.ShowDialogForExtension(initial, DialogType(format));
    if (!location.has_value())
        return 1;
    // Declared outside the try block so that the last handler can still name the file.
    std::string lastFile;
    try {
        const std::vector<Graphics::VectorShape> shapes = GetShapes(designs);
        std::string folder = Utf16ToUtf8(location->folder);
        if (folder.empty() || folder.back() != '/')
            folder += '/';
        const std::string baseName = GetFilenameNoExtU8(*location);
        // Notes the path before asking the host, so a failure during or after the test is reported
        // under that file's name.
        const Graphics::WriteAplq_FileExists fileExists = [&](const std::string& path) {
            lastFile = path;
            return methods.PathFileExists(Utf8ToUtf16(path));
        };
        const Graphics::WriteAplq_AskOverwrite askOverwrite = [&](const std::string& path) {
            const std::wstring text = methods.GetSaveErrorsWarnings(ErrorsWarnings::AlreadyExists, LastComponent(path));
            // A true answer from the box is taken as Cancel.
            return methods.MessageBoxWarningType_OKCancel(text) ? Graphics::EWriteAplq_OverwriteCallback::Cancel
                                                                : Graphics::EWriteAplq_OverwriteCallback::Overwrite;
        };
        const bool cancelled = Graphics::WriteMultipleAppliques(shapes, WriterFormat(format), units, metricNames,
                                                                folder, baseName, fileExists, askOverwrite);
        return cancelled ? 1 : 2;
    } catch (const Graphics::WriteAplq_BadWriteException& e) {
        methods.MessageBoxError_OK(methods.GetSaveErrorsWarnings(ErrorsWarnings::CannotSave, LastComponent(e.file)));
    } catch (const Graphics::WriteAplq_TooBigForFcm& e) {
        methods.MessageBoxError_OK(
            methods.GetSaveErrorsWarnings(ErrorsWarnings::TooLargeForFcm, LastComponent(e.file)));
    } catch (...) {
        // Say so rather than answer "already reported" with nothing shown.
        const std::wstring name = lastFile.empty() ? location->filename : LastComponent(lastFile);
        methods.MessageBoxError_OK(methods.GetSaveErrorsWarnings(ErrorsWarnings::CannotSave, name));
    }
    return 0;
}

} // namespace QorSoftware::StitchAlgorithms::ExportAppliqueAlgorithm
