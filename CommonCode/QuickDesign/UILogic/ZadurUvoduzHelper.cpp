/*
 * Builds a traced or border design, or its display picture, from the source picture and the
 * settings of one stitch object. Both builders go the same way: try the cache, let PrepareAreas
 * turn the request into parameters, colours and areas, build, then store the result with a copy of
 * its request. InitializeSettings decides which stitch types go with which method and object.
 * Source picture, output size and appliqué settings are not part of a request, so their setters
 * must drop cached results themselves. A source picture and a positive output size have to be set
 * before anything can be built.
 */
#include "QuickDesign/UILogic/ZadurUvoduzHelper.h"

#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/DesignObjects_AppliqueDrawing.h"
#include "CanFileManager/LineObjects.h"
#include "Qh4/Emb/ColourDataConversion.h"
#include "QuickDesign/ImageToStitches/DesignCreation.h"
#include "QuickDesign/UILogic/CorrectShapelist.h"

#include <algorithm>

namespace QorSoftware {

using ShapeListObjects::MyObject;
using ShapeListObjects::ObjectTypes;

namespace {

// The kind is compared before the cast, so an object that reports another kind gives null even if
// its class derives from T.
template <class T>
const T* As(const MyObject& o)
{
    return o.ObjectName() == T::kObjectType ? dynamic_cast<const T*>(&o) : nullptr;
}

// The stitch length of the plain line kinds; none for any other object.
optional<uint32_t> LineLength(const MyObject& o)
{
    if (const auto* r = As<ShapeListObjects::SRunningStitch>(o))
        return r->stitchLength;
    if (const auto* d = As<ShapeListObjects::SDoubleStitch>(o))
        return d->stitchLength;
    if (const auto* t = As<ShapeListObjects::STripleStitch>(o))
        return t->stitchLength;
    return nullopt;
}

// Any further motif setting that affects the design has to be compared here as well; otherwise a
// change to it would be answered with the design made from the old value.
bool SameMotif(const ShapeListObjects::SMotifLine& a, const ShapeListObjects::SMotifLine& b)
{
    return a.fitToLine == b.fitToLine && a.kerning == b.kerning && a.reverse == b.reverse && a.mirror == b.mirror &&
           a.motifWidth == b.motifWidth && a.motifHeight == b.motifHeight && a.isSingleRun == b.isSingleRun &&
           a.stitchLength == b.stitchLength && a.minimumGap == b.minimumGap && a.motifId == b.motifId;
}

// The satin settings of a trace or a border record.
template <class Record>
void TakeSatin(const ShapeListObjects::SSatinLine& satin, Record& record)
{
    record.satinWidth = int32_t(satin.width);
    record.satinDensity = int32_t(satin.density);
    record.satinUnderlay = satin.underlay ? 1 : 0;
}

// The thread as the digitizing reads it: its identity and its colours.
bool SameThread(const Qh4::CEmbThread& a, const Qh4::CEmbThread& b)
{
    return Qh4::Equal_Simple(a, b, true) && a.colours == b.colours;
}

} // namespace

// Decides whether a cached result may be reused, so a doubtful case must answer false: that costs
// a rebuild, while a wrong true would return stitches of other settings. The kinds are compared
// first, so a running and a double line of equal length still differ.
bool CompareCanProperties(const std::shared_ptr<const MyObject>& a, const std::shared_ptr<const MyObject>& b)
{
    if (!a || !b || a->ObjectName() != b->ObjectName())
        return false;
    switch (a->ObjectName()) {
    case ObjectTypes::RunningStitch:
    case ObjectTypes::DoubleStitch:
    case ObjectTypes::TripleStitch: {
        // Both lengths have to be present, since two empty ones would otherwise compare as equal.
        const auto la = LineLength(*a), lb = LineLength(*b);
        return la && lb && *la == *lb;
    }
    case ObjectTypes::MotifLine: {
        const auto* ma = As<ShapeListObjects::SMotifLine>(*a);
        const auto* mb = As<ShapeListObjects::SMotifLine>(*b);
        return ma && mb && SameMotif(*ma, *mb);
    }
    case ObjectTypes::SatinLine: {
        const auto* sa = As<ShapeListObjects::SSatinLine>(*a);
        const auto* sb = As<ShapeListObjects::SSatinLine>(*b);
        return sa && sb && sa->width == sb->width && sa->density == sb->density && sa->underlay == sb->underlay;
    }
    default:
        // The appliqué property record of the property views lives above the engine; no
        // digitizing request takes it, so it never answers a cached result.
        return false;
    }
}

// The sensitivity is compared as it was passed in. InitializeSettings treats 0 and 7 alike, yet a
// result made with 0 does not answer a request with 7; it is just built again. An object of a kind
// that CompareCanProperties does not know never matches, not even against its own clone.
bool CZadurUvoduzHelper::Request::Answers(int32_t m, int32_t kind, const Qh4::CEmbThread& t, int32_t sensitivity,
                                          const StitchObject& object) const
{
    return method == m && stitchType == kind && SameThread(thread, t) && areaSensivity == sensitivity &&
           CompareCanProperties(stitchParams, object);
}

CZadurUvoduzHelper::CZadurUvoduzHelper() = default;

void CZadurUvoduzHelper::SetSourceImage(const Graphics::CColourMap32bit* picture, CommonTypes::SizeI outputSize)
{
    // Works on its own clone, so the caller may change or free its picture afterwards. A null
    // picture clears the source, after which both builders return null for lack of one.
    m_SourceImage = picture ? std::shared_ptr<Graphics::CColourMap32bit>(picture->Clone()) : nullptr;
    // Also drops both cached results, which were made from the former picture; this is needed even
    // when the size stays the same.
    SetOutputSize(outputSize);
}

void CZadurUvoduzHelper::SetOutputSize(CommonTypes::SizeI size)
{
    m_outputSize = size;
    m_OutputImage.reset();
    m_OutputDesign.reset();
}

void CZadurUvoduzHelper::SetBorderApplique(bool hasApplique, const Qh4::AppliqueData& data)
{
    // Goes through a drawing object because Convert works on that type; CopyProperties then moves
    // the settings into m_applique. GetAppliqueData takes the same path backwards.
    ShapeListObjects::SAppliqueDrawing drawing;
    ShapeListObjects::Convert(data, drawing);
    m_bHasApplique = hasApplique;
    m_applique.CopyProperties(&drawing);
    // A request holds no appliqué settings, so without this a border design made with the former
    // ones would still be returned. The other appliqué setters reset it for the same reason.
    m_OutputDesign.reset();
}

Qh4::AppliqueData CZadurUvoduzHelper::GetAppliqueData() const
{
    Qh4::AppliqueData record;
    ShapeListObjects::SAppliqueDrawing drawing;
    drawing.CopyProperties(&m_applique);
    ShapeListObjects::Convert(drawing, record);
    return record;
}

void CZadurUvoduzHelper::SetBorderAppliqueMethod(uint8_t method)
{
    m_applique.SetAppliqueMethod(method);
    m_OutputDesign.reset();
}

uint8_t CZadurUvoduzHelper::GetBorderAppliqueMethod() const { return m_applique.GetAppliqueMethod(); }

void CZadurUvoduzHelper::SetBorderAppliquePieceMargin(int margin)
{
    // Clamped before the narrowing cast: 40000 is stored as 32767, where the cast alone would turn
    // it into -25536.
    m_applique.SetAppliquePieceMargin(int16_t(std::clamp(margin, int(INT16_MIN), int(INT16_MAX))));
    m_OutputDesign.reset();
}

int CZadurUvoduzHelper::GetBorderAppliquePieceMargin() const { return m_applique.GetAppliquePieceMargin(); }

void CZadurUvoduzHelper::SetBorderAppliqueMatchPlacementLine(bool match)
{
    m_applique.SetAppliqueMatchPlacementLine(match);
    m_OutputDesign.reset();
}

bool CZadurUvoduzHelper::GetBorderAppliqueMatchPlacementLine() const
{
    return m_applique.GetAppliqueMatchPlacementLine();
}

// Translates a request into preferences and parameters, and refuses combinations that do not fit:
// the object has to be of the kind the stitch type names, and types 3 to 5 need the border method.
// On false the preferences may already be partly written, so the caller must not use them. Without
// a source picture it still succeeds, but leaves the sizing in the parameters as it was.
bool CZadurUvoduzHelper::InitializeSettings(int32_t method, int32_t stitchType, const Qh4::CEmbThread& thread,
                                            int32_t areaSensivity, const StitchObject& object,
                                            ImageOptions::CBackgroundOptions& background,
                                            ImageOptions::CPictureOptions& options, CITCParameters& parameters,
                                            StitchParameters::CQuickDesignPreferences& preferences) const
{
    if (!object || (method != Trace && method != Border))
        return false;
    const bool trace = method == Trace;
    // Both records get the colour, although only the one of the chosen method is set up further
    // down.
    preferences.trace.colour = preferences.border.colour = Qh4::ConvertEmbThreadToColourData(thread);
    auto& t = preferences.trace;
    auto& b = preferences.border;
    const optional<uint32_t> length = LineLength(*object);
    const bool isDouble = As<ShapeListObjects::SDoubleStitch>(*object) != nullptr;
    switch (stitchType) {
    case DoubleLine:
    case SecondTrace:
        // The isDouble test also guarantees that length holds a value when it is read below. The
        // running and triple cases rely on their own object tests in the same way.
        if (!isDouble || (stitchType == SecondTrace && !trace))
            return false;
        if (trace) {
            // The two trace kinds take the same double stitch object and differ only in this type:
            // 0 gives Light, 1 gives Heavy.
            t.type = stitchType == DoubleLine ? StitchParameters::Trace::Light : StitchParameters::Trace::Heavy;
            t.runLength = int32_t(*length);
        } else {
            b.type = StitchParameters::Border::Double;
            b.doubleLength = int32_t(*length);
        }
        break;
    case SatinLine: {
        const auto* satin = As<ShapeListObjects::SSatinLine>(*object);
        if (!satin)
            return false;
        if (trace) {
            t.type = StitchParameters::Trace::ConstantWidthSatin;
            TakeSatin(*satin, t);
        } else {
            b.type = StitchParameters::Border::Satin;
            TakeSatin(*satin, b);
        }
        break;
    }
    case RunningLine:
        if (trace || !As<ShapeListObjects::SRunningStitch>(*object))
            return false;
        b.type = StitchParameters::Border::Running;
        b.runningLength = int32_t(*length);
        break;
    case TripleLine:
        if (trace || !As<ShapeListObjects::STripleStitch>(*object))
            return false;
        b.type = StitchParameters::Border::Triple;
        b.tripleLength = int32_t(*length);
        break;
    case MotifLine: {
        const auto* motif = As<ShapeListObjects::SMotifLine>(*object);
        if (trace || !motif)
            return false;
        b.type = StitchParameters::Border::Motif;
        motif->GetParameters(b.motif);
        break;
    }
    default:
        return false;
    }
    if (!trace) {
        b.applique.enabled = m_bHasApplique;
        b.applique.prototype = m_applique;
    }
    background.backgroundColour = 0xFFFFFFFFu;
    background.backgroundMode = 2;
    // Anything but 1 or 2 becomes 0, so 3 or -1 acts like 0.
    options.areaSensitivity = areaSensivity == 1 || areaSensivity == 2 ? areaSensivity : 0;
    if (m_SourceImage) {
        StitchParameters::StitchSizing sizing;
        sizing.fitToBox = true;
        // The box is the requested output size, which is why SetOutputSize has to drop both cached
        // results.
        sizing.boxWidth = m_outputSize.width;
        sizing.boxHeight = m_outputSize.height;
        QuickDesignCreation::SetStitchSizingParameters(sizing, *m_SourceImage, parameters);
    }
    parameters.quickType = trace ? 1 : 2;
    // Runs last, when the type, lengths, satin or motif values and appliqué of the chosen record
    // are complete.
    if (trace)
        t.SetupParameters(parameters);
    else
        b.SetupParameters(parameters);
    return true;
}

// The shared first half of both builders. It is const and leaves the caches alone, so a refused
// request does no harm to stored results.
bool CZadurUvoduzHelper::PrepareAreas(int32_t method, int32_t stitchType, const Qh4::CEmbThread& thread,
                                      int32_t areaSensivity, const StitchObject& object, CITCParameters& parameters,
                                      StitchParameters::CQuickDesignPreferences& preferences,
                                      std::vector<ColourData>& colours, ImageAreaList& areas) const
{
    // Checked here because InitializeSettings accepts a missing picture, while the area step below
    // dereferences it.
    if (!m_SourceImage || m_outputSize.width <= 0 || m_outputSize.height <= 0)
        return false;
    ImageOptions::CBackgroundOptions background;
    ImageOptions::CPictureOptions options;
    if (!InitializeSettings(method, stitchType, thread, areaSensivity, object, background, options, parameters,
                            preferences))
        return false;
    return QuickDesignCreation::SetupImageAreasForExpressTypes(*m_SourceImage, options, preferences, parameters,
                                                               colours, areas);
}

CZadurUvoduzHelper::Request CZadurUvoduzHelper::MakeRequest(int32_t method, int32_t stitchType,
                                                            const Qh4::CEmbThread& thread, int32_t areaSensivity,
                                                            const StitchObject& object) const
{
    // Clones the stitch object: if the caller went on editing a shared one, the stored request
    // would change with it and seem to match settings the result was not made from. The object
    // must not be null, which holds because PrepareAreas has refused null before either builder
    // gets here.
    return {method, stitchType, thread, areaSensivity, StitchObject(object->Clone())};
}

// Returns the cached pointer itself, so callers with the same request share one design.
std::shared_ptr<Qh4::IEmbSubDesign> CZadurUvoduzHelper::ZadurUvoduzDesign(
    int32_t method, int32_t stitchType, const Qh4::CEmbThread& thread, int32_t areaSensivity,
    const StitchObject& object, ShapeListObjects::CShapeList* list, const optional<CommonTypes::SizeI>& size)
{
    // A list can be filled only by a real build, so asking for one skips the cache even if the
    // settings match.
    if (!list && m_OutputDesign && m_designRequest.Answers(method, stitchType, thread, areaSensivity, object))
        return m_OutputDesign;
    // A result of other settings never stands in for this request.
    const auto none = [&] { return std::shared_ptr<Qh4::IEmbSubDesign>(); };
    // Getting here with a design in the cache means that it did not match or that a list was asked
    // for. The picture is dropped, but the old design and its request stay until a new build
    // succeeds, so the earlier request can still be answered after a failure.
    if (m_OutputDesign)
        m_OutputImage.reset();
    CITCParameters parameters;
    StitchParameters::CQuickDesignPreferences preferences;
    std::vector<ColourData> colours;
    ImageAreaList areas;
    if (!PrepareAreas(method, stitchType, thread, areaSensivity, object, parameters, preferences, colours, areas))
        return none();
    auto design = std::make_shared<Qh4::CEmbSubDesign>();
    QuickDesignCreation::Transform transform;
    const StitchParameters::TiesAndTrims tiesAndTrims{true, 10};
    if (!QuickDesignCreation::CreateQuickTraceAppliqueBorder(*m_SourceImage, parameters, tiesAndTrims, &preferences,
                                                             areas, colours, transform, list, design.get())
             .ok)
        return none();
    // Has to follow the build, which fills in both the shapes and the transform that maps them
    // back to picture pixels.
    if (list && size)
        QuickDesign::CorrectShapelistForHoopSize(*list, *size, *m_SourceImage, transform);
    m_OutputDesign = std::move(design);
    // Stored only after success and together with the result, so the request describes the design
    // that is held.
    m_designRequest = MakeRequest(method, stitchType, thread, areaSensivity, object);
    return m_OutputDesign;
}

std::shared_ptr<Graphics::CColourMap32bit> CZadurUvoduzHelper::ZadurUvoduzImage(int32_t method, int32_t stitchType,
                                                                                 const Qh4::CEmbThread& thread,
                                                                                 int32_t areaSensivity,
                                                                                 const StitchObject& object)
{
    if (m_OutputImage && m_imageRequest.Answers(method, stitchType, thread, areaSensivity, object))
        return m_OutputImage;
    // The mirror of the design builder: a picture that does not match takes the cached design with
    // it, while the picture itself stays until it is replaced.
    if (m_OutputImage)
        m_OutputDesign.reset();
    CITCParameters parameters;
    StitchParameters::CQuickDesignPreferences preferences;
    std::vector<ColourData> colours;
    ImageAreaList areas;
    if (!PrepareAreas(method, stitchType, thread, areaSensivity, object, parameters, preferences, colours, areas))
        return nullptr;
    // A thread without colours is drawn with colour word 0.
    const uint32_t threadColour = thread.colours.empty() ? 0u : thread.colours.front().rgb;
    std::shared_ptr<Graphics::CColourMap32bit> picture =
        QuickDesignCreation::CreateDisplayBitmap(*m_SourceImage, threadColour, areas, colours, parameters);
    if (!picture)
        return nullptr;
    m_OutputImage = std::move(picture);
    m_imageRequest = MakeRequest(method, stitchType, thread, areaSensivity, object);
    return m_OutputImage;
}

} // namespace QorSoftware
