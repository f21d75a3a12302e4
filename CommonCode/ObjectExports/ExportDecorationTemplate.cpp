/*
 * Turns a bead decoration into cutting templates and, on request, into stitches that align them.
 * The beads are cloned, split into single beads and optionally grouped by colour; each bead whose
 * description is found and readable then gets a marker outline. The bounds of all markers together
 * give one frame, which is drawn in the files, measured for their names and reused for the
 * alignment stitches. Files depend on the file base and marks on the alignment option, so either
 * can be had without the other. Failures to write leave as exceptions, whereas a null result just
 * carries no marks.
 */
#include "ObjectExports/ExportDecorationTemplate.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/ShapeList.h"
#include "CanFileManager/ShapeListStitchPass.h"
#include "Fundamentals/ArchiverStream.h"
#include "Fundamentals/QorResources/ResourceSearch.h"
#include "Fundamentals/SettingsProvider/Singleton.h"
#include "Fundamentals/TextEncodings.h"
#include "Graphics/Vectors/DxfWriter.h"
#include "Graphics/Vectors/FcmWriter.h"
#include "Graphics/Vectors/MultipleAppliques.h"
#include "Platform/Foundation/AtomicFile.h"
#include "StitchAlgorithms/ExportDecorationTemplate/DecorationTemplate.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>

namespace QorSoftware::StitchAlgorithmsQh4 {

using CommonTypes::PointF;
using Graphics::VectorShape;
using Graphics::VectorWriteUnits;
using Qh4::RecreationParams::BeadsElement;
using Qh4::RecreationParams::CEmbBeadParam;

namespace {

using DecorationsCache = std::map<std::string, std::unique_ptr<QorResources::IItem>>;

// Filled once from the installed decorations; never refreshed while the process runs.
const DecorationsCache& GetDecorationsCache()
{
    static DecorationsCache cache;
    static std::once_flag once;
    // An empty folder setting also counts as the one fill: the lambda returns normally, and the
    // cache stays empty for the rest of the process. Only an exception leaving the lambda would
    // let a later call try again.
    std::call_once(once, [] {
        std::string folder;
        {
            // The path is copied into a string inside this block, so the settings lock is released
            // before the folder is searched.
            SettingsProvider::Singleton::Lock settings;
            if (SettingsProvider::ISettingsProvider* provider = settings.get())
                if (const wchar_t* path = provider->GetSystemFilePathW("BeadsSystemRootFolder"))
                    folder = Utf16ToUtf8(path);
        }
        if (folder.empty())
            return;
        for (auto& item : QorResources::EnumerateItemsByKnownTypes(folder, {QorResources::KnownTypes::Bead}, true, true))
            if (item) {
                const std::string uuid = item->GetUUID();
                // With two items of the same UUID the first one found stays, because emplace
                // leaves an existing key alone.
                cache.emplace(uuid, std::move(item));
            }
    });
    return cache;
}

// A running stitch of 8 mm along the frame in the marks' thread, sewn by the shape
// list's final pass; null when the pass gives no stitch.
std::unique_ptr<Qh4::IEmbSubDesign> OutlineMarks(std::unique_ptr<Qh4::CEmbSubDesign> marks,
                                                 const CommonTypes::PointI (&corners)[4],
                                                 const Qh4::CEmbThread& thread)
{
    namespace SLO = ShapeListObjects;
    SLO::CShapeList list;
    list.push_back(std::unique_ptr<SLO::MyObject>(std::make_unique<SLO::SColourStitch>(corners[0], thread)));
    // The first corner is repeated at the end so that the line closes the frame. All five points
    // are corner points, which keeps the turns sharp.
    const CommonTypes::PointI frame[5] = {corners[0], corners[1], corners[2], corners[3], corners[0]};
    const SLO::ECurvePointType kinds[5] = {SLO::ECurvePointType::CornerPoint, SLO::ECurvePointType::CornerPoint,
                                           SLO::ECurvePointType::CornerPoint, SLO::ECurvePointType::CornerPoint,
                                           SLO::ECurvePointType::CornerPoint};
    // Lengths are in tenths of a millimetre, so 80 is the 8 mm stitch.
    list.push_back(std::unique_ptr<SLO::MyObject>(
        std::make_unique<SLO::SRunningStitch>(frame, SLO::PointTypeView(kinds), 5, uint32_t(80))));
    SLO::CreateStitchesParams params;
    params.autoTies = false;
    params.minGap = SLO::MinGapForTieTrims(16777216);
    params.feltingNeedleLength = SLO::DefaultFeltingNeedleLength();
    params.scale.sx = params.scale.sy = 1.0f;
    list.CreateStitchesFinal(params, *marks);
    if (marks->GetStitchCount() == 0)
        return nullptr;
    return marks;
}

Json::CShNode InstalledDecoration(const std::string& uuid)
{
    // The cache owns the items, and an unknown UUID gives an empty node, which the export takes as
    // a bead without a marker.
    const DecorationsCache& cache = GetDecorationsCache();
    const auto it = cache.find(uuid);
    return it != cache.end() ? it->second->GetJsonNode() : Json::CShNode();
}

// Decides between mm and inches for the sizes in the file name. FCM goes by its own two fields and
// is metric when its units are not set. SVG and DXF go by their write units; units of points
// settle nothing, so the caller's flag decides then.
bool MetricNames(const ExportDecorationTemplateData& data, bool metricNamesForPoints)
{
    if (data.fileFormat == 2)
        return !data.fcmUnitsSet || data.fcmMetric;
    if (data.fileFormat == 0 || data.fileFormat == 1) {
        if (data.units.unit == VectorWriteUnits::Millimetres)
            return true;
        if (data.units.unit == VectorWriteUnits::Inches)
            return false;
    }
    return metricNamesForPoints;
}

// Builds the whole file in memory, so a failure here is thrown before anything on disk is touched.
// The shapes are taken by value because the DXF and FCM branches reorder them in place.
std::vector<uint8_t> TemplateBytes(const ExportDecorationTemplateData& data, std::vector<VectorShape> shapes,
                                   const CommonTypes::RectF& frame, const std::string& path,
                                   const std::wstring& widePath)
{
    Archivers::MemoryStreamRW stream;
    bool ok = false;
    if (data.fileFormat == 0) {
        // SVG is written as one shape holding the polygons of all markers and the frame, so the
        // biggest outline, normally the frame, ends up last of all. The other two formats order
        // the outlines within each shape only.
        VectorShape all;
        for (const VectorShape& shape : shapes)
            for (const auto& polygon : shape.polygons)
                all.polygons.push_back(polygon);
        all.MakeBiggestAreaLast();
        Graphics::VectorRenderParameters style;
        style.hasFill = false;
        style.hasStroke = true;
        style.strokeColour = Graphics::ARGB{255, 0, 0, 0};
        style.strokeWidth = 2;
        ok = Graphics::WriteSVG(all, stream, data.units, style, frame);
    } else if (data.fileFormat == 1) {
        for (VectorShape& shape : shapes)
            shape.MakeBiggestAreaLast();
        ok = Graphics::WriteDXF(shapes, stream, data.units);
    } else {
        std::vector<std::vector<PointF>> outlines;
        std::vector<std::vector<int32_t>> kinds;
        for (VectorShape& shape : shapes) {
            shape.MakeBiggestAreaLast();
            // Curve points are preferred where a marker has them. The frame has none, so its
            // polygon is used with kind 1 for every point, the same kind that rectangular markers
            // give their points.
            if (shape.curves.has_value()) {
                for (const auto& curve : *shape.curves) {
                    outlines.push_back(curve.first);
                    kinds.push_back(curve.second);
                }
            } else {
                for (const auto& polygon : shape.polygons) {
                    outlines.push_back(polygon);
                    kinds.emplace_back(polygon.size(), 1);
                }
            }
        }
        // The outlines are shifted and checked together, before writing, so one outline out of
        // range rejects the whole file.
        if (!Graphics::OffsetAndCheckFCMPoints(outlines))
            throw ExportDecorationTemplateException(widePath, ExportDecorationTemplateException::TooBigForFcm);
        const auto slash = path.find_last_of('/');
        // The name stored in the file is the last part of the path, extension included; the fixed
        // name serves a path without a slash.
        const std::string name = slash == std::string::npos ? "ExportDecorationTemplate" : path.substr(slash + 1);
        Graphics::FCMPointSource source;
        source.floatPointLists = &outlines;
        ok = Graphics::WriteFCM(source, kinds, stream, name);
    }
    if (!ok)
        throw ExportDecorationTemplateException(widePath, ExportDecorationTemplateException::CannotWrite);
    return std::move(stream.GetBytes());
}

// Halves go away from zero on both sides: 2.5 becomes 3 and -2.5 becomes -3. A plain int(v + 0.5f)
// would turn -2.5 into -2 and make the frame uneven around the origin.
int RoundHalfAway(float v)
{
    return v > 0 ? int(v + 0.5f) : -int(0.5f - v);
}

} // namespace

std::unique_ptr<Qh4::IEmbSubDesign> ExportDecorationTemplate(const ExportDecorationTemplateData& data,
                                                             bool metricNamesForPoints, const CEmbBeadParam& beads,
                                                             const optional<std::wstring>& fileBase,
                                                             const DecorationReplaceCallback& replace)
{
    return ExportDecorationTemplate(data, metricNamesForPoints, beads, fileBase, replace, InstalledDecoration);
}

std::unique_ptr<Qh4::IEmbSubDesign> ExportDecorationTemplate(const ExportDecorationTemplateData& data,
                                                             bool metricNamesForPoints, const CEmbBeadParam& beads,
                                                             const optional<std::wstring>& fileBase,
                                                             const DecorationReplaceCallback& replace,
                                                             const DecorationLookup& lookup)
{
    // Work goes on in a clone because both the conversion to single beads and the division into
    // colour groups change the record they are given.
    std::shared_ptr<CEmbBeadParam> copy(dynamic_cast<CEmbBeadParam*>(beads.Clone().release()));
    if (!copy)
        return nullptr;
    copy->ConvertToSingleBeads();
    std::vector<std::vector<BeadsElement>> groups;
    if (data.separateTemplatesByColor)
        groups = DivideDecorationIntoColourGroups(copy);
    else
        groups.push_back(copy->elements);

    // Markers are kept per group, but the bounds run over all groups. Every colour file therefore
    // gets the same frame, and the cut templates line up with one another.
    std::vector<std::vector<VectorShape>> markers(groups.size());
    Graphics::VectorBounds bounds;
    for (size_t g = 0; g < groups.size(); ++g)
        for (const BeadsElement& bead : groups[g]) {
            const Json::CShNode description = lookup ? lookup(bead.BeadType) : Json::CShNode();
            if (!description)
                continue;
            if (auto marker = MakeDecorationMarker(description, bead)) {
                for (const PointF& p : marker->polygons[0])
                    bounds.Add(p);
                markers[g].push_back(std::move(*marker));
            }
        }
    // The frame lies 100 units, or 10 mm, outside the markers on each side. Markers from -12 to
    // 412 give a left edge of -112 and a width of 424 + 200 = 624, which is written as 63 in a
    // metric file name.
    const float x0 = bounds.left - 100, y0 = bounds.top - 100;
    const float w = bounds.width + 200, h = bounds.height + 200;
    const PointF q[4] = {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}};

    // Without any marker there is no frame to draw: nothing is written.
    if (fileBase.has_value() && bounds.any) {
        // Without a callback the export ends here, before any file and also before the alignment
        // marks.
        if (!replace)
            return nullptr;
        const bool metric = MetricNames(data, metricNamesForPoints);
        const std::string extension = data.fileFormat == 0 ? ".svg" : data.fileFormat == 1 ? ".dxf" : ".fcm";
        const std::string suffix = data.fileFormat == 0 && data.units.unit == VectorWriteUnits::Points ? "_pts" : "";
        bool asked = false;
        for (size_t g = 0; g < groups.size(); ++g) {
            std::string path = Utf16ToUtf8(*fileBase);
            // Colour numbers start at 1, in group order: base_Color1_63x53mm.svg, or
            // base_63x53mm.svg for a single template.
            path += data.separateTemplatesByColor ? "_Color" + std::to_string(g + 1) + "_" : "_";
            path += Graphics::AppliqueSizeText(w, metric) + "x" + Graphics::AppliqueSizeText(h, metric) +
                    (metric ? "mm" : "in") + suffix + extension;
            const std::wstring widePath = Utf8ToUtf16(path);
            std::error_code error;
            // Only the first existing file raises the question, and a yes covers the later ones.
            // The overload with an error code reports a failed check as "does not exist" and does
            // not throw.
            if (!asked && std::filesystem::exists(std::filesystem::path(path), error)) {
                asked = true;
                if (!replace(widePath))
                    throw ExportDecorationTemplateException(widePath, ExportDecorationTemplateException::Declined);
            }
            // A group whose beads all lack markers still gets a file, holding just the frame.
            std::vector<VectorShape> shapes = markers[g];
            shapes.push_back(VectorShape::FromSinglePolyline({q[0], q[1], q[2], q[3], q[0]}));
            const std::vector<uint8_t> bytes = TemplateBytes(data, std::move(shapes), {x0, y0, w, h}, path, widePath);
            // The old file stays until the new one is complete.
            if (!QorPlatform::Foundation::WriteFileAtomically(path, bytes))
                throw ExportDecorationTemplateException(widePath, ExportDecorationTemplateException::CannotWrite);
        }
    }

    // Reached with or without files. Without markers the frame has no meaningful position, so no
    // marks are made even when they are asked for.
    if ((data.alignmentOption != 1 && data.alignmentOption != 2) || !data.makeAlignmentStitches || !bounds.any)
        return nullptr;
    auto marks = std::make_unique<Qh4::CEmbSubDesign>();
    marks->SetType(Qh4::EmbSubDesignType::AlignmentLast);
    CommonTypes::PointI corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = {RoundHalfAway(q[i].x), RoundHalfAway(q[i].y)};
    if (data.alignmentOption == 2)
        return OutlineMarks(std::move(marks), corners, data.thread);
    marks->AddColourStitch(data.thread, corners[0], true, true);
    // The signs turn both legs of each corner inwards. At the second corner, (512, -112), they
    // lead to (512, -32) and (432, -112).
    const int legs[4][2] = {{80, 80}, {-80, 80}, {-80, -80}, {80, -80}}; // x leg, y leg into the frame
    for (int i = 0; i < 4; ++i) {
        const CommonTypes::PointI c = corners[i];
        // Going back to the corner after each leg sews an L and ends where it began. With the
        // colour change this makes 1 + 4 * 5 = 21 stitches.
        const CommonTypes::PointI path[5] = {
            c, {c.x, c.y + legs[i][1]}, c, {c.x + legs[i][0], c.y}, c};
        for (const auto& p : path)
            marks->AddStitch(Qh4::CEmbStitch(p, Qh4::EmbStitchType::Stitch, true, true));
    }
    return marks;
}

} // namespace QorSoftware::StitchAlgorithmsQh4
