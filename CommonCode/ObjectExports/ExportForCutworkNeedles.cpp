/*
 * Finds the appliqué pieces in a set of sub-designs, makes a design for each that cuts its contour
 * with cutwork needles, and saves each design to its own file. The user picks the place first;
 * then all pieces are cut in memory, and saving starts only if none of them failed. The area
 * objects factory has to be installed before the call, since the outline and holes of a piece are
 * sewn through it and the shape list's final pass. Problems are reported through the platform
 * methods and the return code.
 */
#include "ObjectExports/ExportForCutworkNeedles.h"

#include "CanFileManager/AreaObjectsFactory.h"
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/ShapeList.h"
#include "CanFileManager/ShapeListStitchPass.h"
#include "Fundamentals/TextEncodings.h"
#include "Maths/Rounding.h"
#include "Qh4/Emb/AppliqueData.h"
#include "Qh4/Emb/EmbIO.h"
#include "Qh4/Emb/LegacyDesignConversion.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "StitchFormats/FormatTable.h"
#include "StitchList/SimpleDesign.h"
#include "StitchFormats/Vp3/Vp3ReadWrite.h"

#include <cstdio>
#include <cstdlib>

namespace QorSoftware::StitchAlgorithms::ExportAppliqueAlgorithm {

using CommonTypes::PointI;
using Maths::RoundHalfAwayFromZero;

namespace {

namespace SLO = ShapeListObjects;

// The cut design of one piece; null when the area objects cannot be made.
std::unique_ptr<Qh4::CEmbSubDesign> CutDesign(const Qh4::AppliqueData& piece, EQorEAP_CutworkMethodNeedleCount method,
                                              bool leaveTabs, int tabDistance)
{
    SLO::IAreaObjectsFactory* factory = SLO::GetAreaObjectsFactory();
    if (!factory)
        return nullptr;
    auto fill = factory->MakeFillStitch();
    if (!fill)
        return nullptr;
    // The point is provisional: it moves to the first outline point below, so the colour change
    // lies where the contour starts.
    auto colour = std::make_unique<SLO::SColourStitch>(PointI{0, 0}, Qh4::MakeSoldierBlue());
    // The first contour is the outline and the rest are holes. Points and kinds grow in step,
    // because ModifyPointGroup gets two bare arrays with a single count.
    for (size_t i = 0; i < piece.shapes.size(); ++i) {
        const auto& contour = piece.shapes[i];
        std::vector<PointI> points;
        std::vector<int32_t> kinds;
        for (const auto& p : contour) {
            points.push_back({RoundHalfAwayFromZero(p.point.x), RoundHalfAwayFromZero(p.point.y)});
            kinds.push_back(int32_t(p.corner ? SLO::ECurvePointType::CornerPoint : SLO::ECurvePointType::CurvePoint));
        }
        if (i == 0 && !points.empty())
            colour->point = points.front();
        fill->ModifyPointGroup(i == 0 ? "outline" : "hole", points.data(), SLO::PointTypeView(kinds.data()),
                               int32_t(points.size()), SLO::EModifyPointGroupOperation::Add);
    }
    SLO::SRunningStitch line;
    line.isCutworkNeedle = true;
    // Type 1 stands for the four-needle method; every other method gives 0.
    line.cutworkType = method == EQorEAP_CutworkMethodNeedleCount::needles4 ? 1 : 0;
    line.cutworkTabDistance = tabDistance;
    line.cutworkLeaveTabs = leaveTabs;
    // The object is marked dirty only when the length really changes. In tenths of a millimetre, 3
    // is a stitch of 0.3 mm.
    if (line.stitchLength != 3) {
        line.stitchLength = 3;
        line.SetDirty(true);
    }
    auto area = factory->MakeArea(fill->Clone(), false, line.Clone(), true, true);
    if (!area)
        return nullptr;

    SLO::CShapeList list;
    // The colour change has to come before the area, so that the area is sewn in its thread.
    list.push_back(std::unique_ptr<SLO::MyObject>(std::move(colour)));
    list.push_back(area->Clone());

    SLO::CreateStitchesParams params;
    params.autoTies = true;
    params.minGap = SLO::MinGapForTieTrims(16777216);
    params.removeRedundantColours = false;
    params.feltingNeedleLength = SLO::DefaultFeltingNeedleLength();
    params.scale.sx = params.scale.sy = 1.0f;
    auto design = std::make_unique<Qh4::CEmbSubDesign>();
    list.CreateStitchesFinal(params, *design);

    // Moves the design so that its stitches are centred on the origin; inverted bounds leave it
    // where it is.
    const CommonTypes::RectI b = Qh4::GetBounds(*design, Qh4::EGetBounds::Stitches);
    if (!Qh4::IsInvertedRect(b)) {
        // The sum of two opposite edges is twice the centre. It is formed in 64 bits because two
        // large coordinates could overflow an int.
        const int64_t sx = int64_t(b.left) + b.right, sy = int64_t(b.top) + b.bottom;
        // A sum of at most 1 either way is as close as whole units allow. With left 10 and right
        // 31 the sum is 41, the shift is -20, and the new edges -10 and 11 add up to 1.
        if (std::llabs(sx) > 1 || std::llabs(sy) > 1) {
            Maths::AffineTransform t;
            t.m4 = float(-(sx / 2));
            t.m5 = float(-(sy / 2));
            Qh4::StitchAlgorithms::Transform(*design, t);
        }
    }
    return design;
}

// The VP3 writer takes a plain design, so the sub-design is converted first. The writer reports
// success as 0, which is turned into true here.
bool SaveVp3(const std::wstring& path, const Qh4::IEmbSubDesign& design)
{
    CSimpleDesign simple;
    Qh4::Convert_EmbSubDesignToIDesign(design, simple);
    Vp3Lib::CVP3ReadWrite writer;
    return writer.WriteToFile(Vp3Lib::CDesignHolder(simple), path.c_str(), PointI{0, 0}, true) == 0;
}

// k counts from 1. A single piece keeps the bare name, while several give base_01, base_02 and so
// on; from 100 on the number simply grows to three digits.
std::string NameOf(const std::string& base, size_t k, size_t count, const char* extension)
{
    if (count < 2)
        return base + extension;
    char number[32];
    std::snprintf(number, sizeof number, "_%02zu", k);
    return base + number + extension;
}

} // namespace

CutworkDesigns MakeCutworkDesigns(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs,
                                  EQorEAP_CutworkMethodNeedleCount method, bool leaveTabs, int tabDistance)
{
    CutworkDesigns out;
    // A missing factory matters only once a piece turns up: designs without appliqué pieces still
    // give a complete, empty result.
    const bool canSew = SLO::GetAreaObjectsFactory() != nullptr;
    for (const auto& design : designs) {
        if (!design)
            continue;
        design->VisitStitches([&](const Qh4::CEmbStitch& stitch, unsigned, unsigned) {
            const auto* piece = stitch.stitchType == Qh4::EmbStitchType::Applique
                                    ? dynamic_cast<const Qh4::AppliqueData*>(stitch.GetEmbStitchData())
                                    : nullptr;
            // Stitches of other types and pieces without a contour are passed over and do not make
            // the result incomplete. A piece that could not be cut does, but the visit goes on
            // with the remaining ones.
            if (piece && !piece->shapes.empty()) {
                auto cut = canSew ? CutDesign(*piece, method, leaveTabs, tabDistance) : nullptr;
                if (cut)
                    out.designs.push_back(std::move(cut));
                else
                    out.complete = false;
            }
            return Qh4::IEmbSubDesign::VisitContinuation::Continue;
        });
    }
    return out;
}

int ExportForCutworkNeedles(IPlatformMethods& methods, const optional<FolderAndFilename>& initial,
                            const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs,
                            EQorEAP_CutworkMethodNeedleCount method, bool leaveTabs, int tabDistance,
                            EQorEAP_CutworkFileFormat format)
{
    const bool vp3 = format == EQorEAP_CutworkFileFormat::vp3;
    // The user is asked before any cutting is done, so a cancelled dialog costs nothing.
    const optional<FolderAndFilename> location =
        methods.ShowDialogForExtension(initial, vp3 ? FileTypeExtension::vp3 : FileTypeExtension::qh4);
    if (!location.has_value())
        return 1;
    CutworkDesigns cut = MakeCutworkDesigns(designs, method, leaveTabs, tabDistance);
    // Pieces that cannot be sewn here are a failure, not an empty success.
    if (!cut.complete) {
        methods.MessageBoxError_OK(methods.GetSaveErrorsWarnings(ErrorsWarnings::CannotSave, location->filename));
        return 0;
    }
    // With no pieces at all the result is 2, although no file was written.
    if (cut.designs.empty())
        return 2;

    const std::string base = GetFilenameNoExtU8(*location);
    const std::string extension =
        "." + std::string(StitchFormats::FindFormatRow(vp3 ? StitchFormats::Vp3 : StitchFormats::Qh4)->UsualEnding());
    std::wstring folder = location->folder;
    // Names are appended directly to the folder, so it needs a closing slash; an empty folder is
    // left empty, or the path would start at the root.
    if (!folder.empty() && folder.back() != L'/')
        folder += L'/';
    bool asked = false;
    for (size_t k = 0; k < cut.designs.size(); ++k) {
        const std::wstring name = Utf8ToUtf16(NameOf(base, k + 1, cut.designs.size(), extension.c_str()));
        const std::wstring path = folder + name;
        if (!asked && methods.PathFileExists(path)) {
            // A true answer means cancel. The question comes once, at the first existing file, and
            // files saved before it stay in place.
            if (methods.MessageBoxWarningType_OKCancel(methods.GetSaveErrorsWarnings(ErrorsWarnings::AlreadyExists, name)))
                return 1;
            asked = true;
        }
        // The first failed save ends the export, and the files already written are kept.
        const bool saved = vp3 ? SaveVp3(path, *cut.designs[k]) : bool(Qh4::EmbIO::Save(path, *cut.designs[k]));
        if (!saved) {
            methods.MessageBoxError_OK(methods.GetSaveErrorsWarnings(ErrorsWarnings::CannotSave, name));
            return 0;
        }
    }
    return 2;
}

} // namespace QorSoftware::StitchAlgorithms::ExportAppliqueAlgorithm
