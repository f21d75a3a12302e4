#pragma once
// The lettering element: text set in an embroidery font, or one design picked from a
// super-design, frame or flourish set, kept as the lettering engine's input (letter
// parameters with the envelope tracker, and the stitch properties the letters take)
// beside the stitches the engine made from it. Changes of text, font or layout are
// followed by a new stitch generation.
#include "EmbroideryEditing/DesignElements/Embroidery.h"
#include "EmbroideryEditing/DesignElements/ElementInterfaces.h"
#include "FontDataManager/FontDatabaseTracker.h"
#include "Fundamentals/QorResources/QorResourceItem.h"
#include "Lettering/LetterLib/EnvelopeValue.h"
#include "Lettering/LetterLib/LetterLib.h"
#include "Localization/StringID.h"
#include "Qh4/Emb/RecreationParams/EmbRecreationParameters.h"
#include "Qh4/IO/StreamArchiver.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

namespace LetterTracker {
struct Operation;
}

// What the lettering dialogs and commands exchange with a lettering element.
struct LetteringProperties {
    LetterLib::EnvelopeValue envelope;
    std::wstring fontUUID;
    std::wstring letters;
    // 0.1 mm.
    int32_t letterSize = 0;
    // Percent.
    int32_t height = 0;
    int32_t width = 0;
    // mm.
    float lineSpacing = 0;
    int32_t letterGap = 0;
    int32_t alignment = 0;
    int32_t connection = 0;
    bool reverseLetters = false;
    // Set for a wavy-line envelope, whose stepped state is then in stepped.
    bool hasStepSetting = false;
    bool stepped = false;
    bool colourSort = false;
    // Whole degrees, 0 to 359.
    int32_t rotation = 0;
    std::shared_ptr<ShapeListObjects::CShapeList> stitchProperties = std::make_shared<ShapeListObjects::CShapeList>();
};

class CLettering;

template <>
bool TDesignColourHighlightImpl<CLettering>::DesignColourHighLightOn(IDrawContext& context, int colourIndex);
template <>
bool TDesignColourHighlightImpl<CLettering>::DesignColourHighLightOff();

class QOR_ELEMENT_VISIBLE CLettering : public IDesignElement,
                                       public IRotatableDesignElement,
                                       public IMovableDesignElement,
                                       public IResizableDesignElement,
                                       public IEmbTextElement,
                                       public IDesignInfoElement,
                                       public IContextMenuSupport,
                                       public TDesignColourHighlightImpl<CLettering>,
                                       public std::enable_shared_from_this<CLettering> {
public:
    enum shapeTypeContained : int32_t { FontLettering = 0, SuperDesign = 1, Frame = 2, Flourish = 3 };

    CLettering();
    ~CLettering() override;
    static std::unique_ptr<CLettering> CreateElement() { return std::make_unique<CLettering>(); }

    // Identity and state.
    uint64_t UniqueID() const override { return uniqueId; }
    void RenewUniqueID() override { uniqueId = GenerateUniqueID(); }
    std::unique_ptr<IBaseElement> Clone(bool deep) const override;
    Maths::AffineTransform GetTransform() const override;
    std::string GroupID() override { return groupId; }
    void SetGroupID(std::string id) override { groupId = std::move(id); }
    bool IsSelected(EIsSelectedGet) override { return selected; }
    void SetSelected(bool value) override;
    bool IsEnabled() override { return enabled; }
    void SetEnabled(bool value) override { enabled = value; }
    EInHoop IsInHoop() override { return inHoop; }
    void SetInHoop(EInHoop state) override { inHoop = state; }
    Qh4::EmbHoopSide GetHoopSide() const override { return hoopSide; }
    void SetHoopSide(Qh4::EmbHoopSide side) override { hoopSide = side; }

    // Drawing and handles.
    bool Draw(IDrawContext& context) override;
    void DrawOverViewDesign(IDrawContext& context) override;
    // Makes the cached picture again from the mirrored, recoloured stitches; false when the
    // context gives none.
    bool GenerateBitmap(IDrawContext& context);
    void InvalidatePreviewImage() override {}
    // Drops the cached picture and makes the stitches again; a failure is not reported.
    void UpdateElement() override;
    BaseElementDrawFunction MakeDrawDesignFn(IDrawContext& context) override;
    // The envelope, when its tracker draws itself: square handles in the hoop.
    void DrawTracker(IDrawContext& context, float zoom) override;
    void DrawRotateTracker(IDrawContext& context, float zoom) override;
    ExtendedEnum GetTrackerPoints(CommonTypes::PointI point, float zoom, bool testHandles) override;
    CommonTypes::PointI GetHitPoint(ExtendedEnum handle) override;
    ExtendedEnum AdjustTrackerForCursorDisplay(ExtendedEnum handle, bool a, bool b) override;
    Maths::AffineTransform GetTranslate() const;
    // The bounds of a block envelope's top and bottom points as placed; absent for any other.
    optional<CommonTypes::RectI> GetTrackerRectangleForAlignment();

    // The design.
    std::shared_ptr<Qh4::IEmbSubDesign> GetSourceDesign() override { return finishedDesign ? finishedDesign : stitches; }
    CommonTypes::RectI GetRealSizeDesignRectangle() override;
    CommonTypes::RectI GetDisplayStitchesRectangle() override;
    CommonTypes::RectI GetUnderlyingDesignRectangle() override;
    std::shared_ptr<Qh4::IEmbSubDesign> GetTemporaryFinishedDesign() override;
    uint32_t GetNbOfApplique() override;
    bool CanEditApplique() override { return false; }
    CreateFinishedElementWarnings CreateFinishedElement() override
    {
        CreateFinishedLettering();
        return {};
    }
    // The finished form (LetteringFinished.cpp): the stitches mirrored, turned, placed and
    // recoloured, made anew on every call of GetTemporaryFinishedDesign; the element is unchanged.
    void FlipStitches(Qh4::IEmbSubDesign& design);
    // Keeps the finished form with the record attached as the element's design; the placement,
    // flips and colours then live only in it.
    void CreateFinishedLettering();
    // A frame fitted around the design with a margin, scaled and placed on it; false when
    // the engine cannot fit it. With a cut line, the engine's preparation part and the frame
    // are handed back apart when both outputs are given, instead of being made again.
    bool FitFrameAroundDesign(Qh4::IEmbSubDesign& design, int margin);
    bool FitFrameAroundDesignWithCutLine(const Qh4::IEmbSubDesign& design, int margin,
                                         std::vector<CommonTypes::PointI>* cutLine,
                                         std::shared_ptr<Qh4::IEmbSubDesign>* firstPart,
                                         std::shared_ptr<Qh4::IEmbSubDesign>* secondPart);
    // Rebuilds the element from a lettering or super-design record (LetteringRecords.cpp);
    // a damaged or foreign record is refused with the element as it was.
    bool SetRecreationParameters(std::shared_ptr<const libQh4::RecreationParameters> record) override;
    // Null for a font lettering without a base tracker.
    std::shared_ptr<const libQh4::RecreationParameters> GetRecreationParameters() const override;
    // Null when the bytes are damaged or hold more objects than a record may.
    static std::unique_ptr<ShapeListObjects::CShapeList> ReadStitchProperties(const std::vector<uint8_t>& bytes);

    // Flips and texts.
    bool IsFlipLeftRight() override { return flipLeftRight; }
    bool IsFlipTopBottom() override { return flipTopBottom; }
    void SetFlipLeftRight(bool flip) override
    {
        flipLeftRight = flip;
        cachedBitmap.reset();
    }
    void SetFlipTopBottom(bool flip) override
    {
        flipTopBottom = flip;
        cachedBitmap.reset();
    }
    bool IsSettingsEditable() const override { return true; }
    std::wstring GetDesignNotes() const override { return designNotes; }
    std::wstring GetDesignSettings() const override { return designSettings; }
    void SetDesignNotes(std::wstring notes) override { designNotes = std::move(notes); }
    void SetDesignSettings(std::wstring settings) override { designSettings = std::move(settings); }
    void CreateNotesForSaving() override {}

    // Placement, through the envelope tracker.
    Maths::AffineTransform GetRotate() const override;
    CommonTypes::PointF GetRotatePoint() override;
    bool CalculateRotation(float angle, CommonTypes::PointF* pivot) override;
    bool CalculateRotationEnd() override
    {
        cachedBitmap.reset();
        ResetRotationPoint(false);
        return true;
    }
    void SetRotateAngle(float angle, CommonTypes::PointF* pivot) override;
    void ResetRotationPoint(bool force) override;
    void OffsetRotatePoint(float dx, float dy) override;
    void ScaleOperation(int x, int y, ExtendedEnum handle, bool proportional, bool fromCentre) override;
    bool ScaleOperation(float factor) override;
    void ScaleOperation(CommonTypes::PointF anchor, float sx, float sy) override;
    void EndScaleOp() override;
    void FlipLeftToRight(bool leftToRight) override;
    Maths::AffineTransform GetScale() override;
    void SetScale(float sx, float sy) override;
    bool IsProportionalOnly() override { return false; }
    void Offset(float dx, float dy, bool flag) override;
    void SetPosition(float x, float y) override;
    CommonTypes::PointF GetPosition() override;

    // Colours: the user's choices are overrides beside the engine's threads.
    uint64_t GetColourCount() override { return stitches->GetColourCount(); }
    uint64_t GetStitchCount() override { return stitches->GetStitchCount(); }
    Qh4::CEmbThread GetColour(unsigned long index) override;
    void SetColour(unsigned long index, const Qh4::CEmbThread& thread) override { colourOverrides[index] = thread; }
    const std::map<uint64_t, Qh4::CEmbThread>& ColourOverrides() const { return colourOverrides; }

    // The context menu (LetteringMenu.cpp); always true.
    bool BuildContextMenu(CContextMenuBuilder& builder, bool grouped) override;
    // The block envelope's handle menu; false when the envelope offers none.
    bool BuildHandlesContextMenu(CContextMenuBuilder& builder);
    bool LaunchCommand(CEmbroideryViewBase* view, optional<ContextMenuCommand> command,
                       std::shared_ptr<void> userData) override;

    // Letter parameters; none of these makes new stitches.
    void SetLetters(std::wstring letters) { letterParameters->letters = std::move(letters); }
    void SetLetterSize(int size) { letterParameters->letterSize = size; }
    void SetLetterHeight(double height) { letterParameters->letterHeight = height; }
    void SetLetterWidth(double width) { letterParameters->letterWidth = width; }
    void SetLineSpacing(double spacing) { letterParameters->lineSpacing = spacing; }
    void SetLetterGap(int gap) { letterParameters->letterGap = gap; }
    void SetAlignment(LetterLib::HAlignment alignment) { letterParameters->alignment = alignment; }
    void SetDivivirion(int connection) { letterParameters->connection = connection; }
    void SetReverseLetter(bool reverse) { letterParameters->reverse = reverse; }
    // n >= 0 picks design n + 1 of a set; a negative n picks none.
    void SetRefChar(int n);
    void SetColorSort(bool value);
    bool GetColorSort() const { return colourSort; }
    void GetLetterProperties(LetteringProperties& properties) const;
    // False when a new font is not found (the other properties still apply) or no
    // stitches could be made.
    bool SetLetterProperties(const LetteringProperties& properties);
    void CreateOverviewBitmap(int, int, std::vector<unsigned int>&) {}
    const LetterLib::LetterParameters& GetLetterParameters() const { return *letterParameters; }
    const ShapeListObjects::CShapeList& GetStitchProperties() const { return *stitchProperties; }
    shapeTypeContained GetShapeType() const { return shapeType; }
    int32_t GetDesignNumber() const { return designNumber; }
    const std::wstring& GetResourceUUID() const { return resourceUUID; }
    const std::wstring& GetFontFilePath() const { return fontFilePath; }
    const std::vector<std::wstring>& GetStyleNames() const { return styleNames; }
    bool IsRefitTracker() const { return refitTracker; }
    // Set: the next generation fits the envelope to the letters again.
    void SetRefitTracker(bool refit) { refitTracker = refit; }

    // The envelope (LetteringEnvelope.cpp).
    // An envelope kind outside the table is refused: the element keeps the envelope it has.
    bool SetLetterEnvelope(LetterLib::EnvelopeValue value);
    const LetterLib::EnvelopeValue& GetLetterEnvelope() const { return envelope; }
    int32_t GetTrackerKind() const { return trackerKind; }
    const std::shared_ptr<LetterLib::IBaseTracker>& GetTracker() const { return letterParameters->tracker; }
    // The handle-menu entries of a block envelope; empty for any other envelope.
    std::vector<LetterTracker::Operation> GetTrackerOperations() const;
    void SetStepTracker(bool stepped);

    // Fonts and stitches (LetteringStitches.cpp).
    // False when the item is not found, has no file, or names its styles out of order.
    bool SetUUID(std::wstring uuid, shapeTypeContained type);
    void SetFont(std::wstring path);
    // False, with the stitches as they were, when the font cannot be opened or the
    // engine cannot lay out the text.
    bool MakeStitches();
    void InvalidateFontDatabase();
    long GetBaseLine();
    static optional<int> GetMinLetterSize(std::wstring path, ShapeListObjects::CShapeList& properties, unsigned int glyph);
    // A copy of the objects; null leaves none.
    void SetShapeListProperties(const ShapeListObjects::CShapeList* list);
    void SetCircleTextAroundDesign(CommonTypes::PointI centre, CommonTypes::PointI radiusPoint0,
                                   CommonTypes::PointI radiusPoint1);

    // The settings summary (LetteringSummary.cpp); empty when the resource item is not found.
    std::wstring AddToSettings() const;

private:
    friend class TDesignColourHighlightImpl<CLettering>;

    // Opens the font file unless the letter parameters hold a valid one.
    bool OpenFont();
    // The letters' box at scale 1, centred on the origin; empty when the layout fails.
    CommonTypes::RectI ReferenceBox(LetterLib::CLetterLib& engine, Qh4::IEmbSubDesign& scratch);
    void PlaceFromRecord(libQh4::Qh4PointF position, uint16_t rotation,
                         const std::vector<Qh4::RecreationParams::ThreadReplacement>& replacements);

    uint64_t uniqueId;
    std::shared_ptr<CFontDatabaseTracker> fontDbTracker;
    int32_t designNumber = 0;
    LetterLib::EnvelopeValue envelope;
    EInHoop inHoop = InHoop;
    bool selected = false;
    bool enabled = true;
    bool colourSort = false;
    std::wstring designNotes;
    std::wstring designSettings;
    std::unique_ptr<ICachedImage> cachedBitmap;
    bool rotationPointMoved = false;
    bool refitTracker = true;
    int32_t trackerKind = 0;
    std::shared_ptr<Qh4::IEmbSubDesign> stitches;
    std::shared_ptr<Qh4::IEmbSubDesign> finishedDesign;
    shapeTypeContained shapeType = FontLettering;
    std::unique_ptr<ShapeListObjects::CShapeList> stitchProperties;
    std::unique_ptr<LetterLib::LetterParameters> letterParameters;
    std::wstring resourceUUID;
    std::map<uint64_t, Qh4::CEmbThread> colourOverrides;
    Maths::AffineTransform postTransform;
    Maths::AffineTransform preTransform;
    bool flipLeftRight = false;
    bool flipTopBottom = false;
    std::vector<std::wstring> styleNames;
    std::string groupId;
    std::wstring fontFilePath;
    Qh4::EmbHoopSide hoopSide = Qh4::EmbHoopSide::First;
};

// The font file of a font, super-design, frame or flourish item; false without one.
bool GetFontPathByQorRes(const QorResources::IItem* item, std::wstring& path);

// The editing tools' anchor numbers to LetterLib's (1 for a tool outside the table) and
// back (0 for a LetterLib anchor outside it); the point handle keeps its extra value.
ExtendedEnum ConvertAnchor(ExtendedEnum tool);
ExtendedEnum ConvertAnchorToTool(ExtendedEnum anchor);

// The resource item of a lettering's font or set, searched in the type's root folders.
std::unique_ptr<QorResources::IItem> GetQorResItemByUUID(std::wstring uuid, CLettering::shapeTypeContained type);

// The envelope tables.
namespace LetteringEnvelope {

inline constexpr uint32_t kEnvelopeKindCount = 23;
inline constexpr int32_t kBlockStyleCount = 29;

struct EnvelopeKindInfo {
    Localization::StringID name;
    bool hasName;
    int32_t layoutKind;
    uint32_t trackerKind;
    // The style given to the new tracker; -1 when none.
    int32_t style;
};
// Kind 22 takes its name from the block style.
const EnvelopeKindInfo& KindInfo(uint32_t kind);
// The English text (through the localised table) of an envelope; empty for kind 21 and
// for block styles without a name.
std::wstring EnvelopeName(const LetterLib::EnvelopeValue& value);
// The name of a block style; empty outside 0 to 28.
std::wstring BlockStyleName(int32_t style);

} // namespace LetteringEnvelope

} // namespace QorSoftware::EmbroideryEditing
