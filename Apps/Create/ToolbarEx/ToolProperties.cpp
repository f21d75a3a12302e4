#include "Apps/Create/ToolbarEx/ToolProperties.h"

#include "Apps/Create/Doc/DezudizovDocument.h"
#include "Apps/Create/Tools/AllTools.h"
#include "CanFileManager/MyObject.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/QORShapePopover.h"
#include "VodApp/Drawing/GraphicsContext.h"

namespace QorSoftware::Create {

using namespace QorPlatform;
using Foundation::Value;

namespace {
constexpr float kShapePictureSide = 24;
constexpr const char* kNoFill = "No Fill";
constexpr const char* kNoLine = "No Line";

ToolProperties::ImagePtr ToolPicture(const char* name) { return VodApp::Drawing::NamedPlatformImage(name); }

ToolProperties::ImagePtr ObjectPictureForType(int32_t type)
{
    for (const auto& row : ToolProperties::objectPictures())
        if (row.type == type)
            return ToolPicture(row.image);
    return nullptr;
}

const ToolInfo<ButtonDefs>* ToolKeyRow(const std::string& key)
{
    for (const auto& row : ToolProperties::toolIdentifiers())
        if (key == row.key)
            return &row;
    return nullptr;
}

// Pictures bind as the model's image values.
Value ToolImageValue(const ToolProperties::ImagePtr& image)
{
    return image ? Value(Foundation::Make<AppKit::ImageValue>(image)) : Value();
}

std::string ObjectTypeName(int32_t type)
{
    return ShapeListObjects::MyObject::GetFilmstripName(ShapeListObjects::ObjectTypes(uint32_t(type)), true);
}
} // namespace

const std::vector<ObjectInfo>& ToolProperties::objectPictures()
{
    static const std::vector<ObjectInfo> rows{
        {"ObjectFillPattern", 18},    {"ObjectFillMotif", 19},    {"ObjectFillRadial", 22},
        {"ObjectFillStipple", 21},    {"ObjectFillShape", 24},    {"ObjectFillContour", 25},
        {"ObjectFillCrosshatch", 33}, {"ObjectFillCurvedCrosshatch", 42}, {"ObjectFillWave", 40},
        {"ObjectFillEcho", 41},       {"ObjectFillSpiral", 23},   {"ObjectFillSatin", 13},
        {"ObjectLineRunning", 3},     {"ObjectLineDouble", 4},    {"ObjectLineTriple", 5},
        {"ObjectLineMotif", 6},       {"ObjectLineSatin", 16},    {"ObjectLineZigzag", 39},
    };
    return rows;
}

const std::vector<ToolInfo<ButtonDefs>>& ToolProperties::toolIdentifiers()
{
    static const std::vector<ToolInfo<ButtonDefs>> rows{
        {"toolIsRurorIdarud", ToolRurorIdarud},
        {"toolIsRurorIdarudAutoHole", ToolRurorIdarudAutoHole},
        {"toolIsQuickSatin", ToolQuickSatin},
        {"toolIsQuickSatinMulti", ToolQuickSatinMulti},
        {"toolIsPickColor", ToolPickColor},
        {"toolIsVadadAderPrecise", ToolPointVadadader},
        {"toolIsVadadAderFreehand", ToolFreehandVadadader},
        {"toolIsEmbossFreehand", ToolFreehandEmboss},
        {"toolIsEmbossPrecise", ToolPointEmboss},
        {"toolIsDoubleTrace", ToolDoubleTrace},
        {"toolIsQuadTrace", ToolQuadTrace},
        {"toolIsSatinTrace", ToolSatinTrace},
        {"toolIsMotifTrace", ToolMotifTrace},
        {"toolIsAutoHole", ToolRurorIdarudHole},
        {"toolIsAlignment", ToolAlignment},
        {"toolIsSingleStitch", ToolSingleStitch},
        {"toolIsPointArea", ToolPointArea},
        {"toolIsPointHole", ToolPointHole},
        {"toolIsPointEmboss", ToolPointEmboss},
        {"toolIsPointVadadader", ToolPointVadadader},
        {"toolIsPointSatinArea", ToolPointSatinArea},
        {"toolIsPointSatinColumn", ToolPointSatinColumn},
        {"toolIsPointFeather", ToolPointFeather},
        {"toolIsPointRichelieu", ToolPointRichelieu},
        {"toolIsPointTaperedMotifs", ToolPointTaperedMotifs},
        {"toolIsFreehandArea", ToolFreehandArea},
        {"toolIsFreehandHole", ToolFreehandHole},
        {"toolIsFreehandEmboss", ToolFreehandEmboss},
        {"toolIsFreehandVadadader", ToolFreehandVadadader},
        {"toolIsFreehandSatinArea", ToolFreehandSatinArea},
        {"toolIsSelectionSinglePoint", ToolSelectionSinglePoint},
        {"toolIsInsertPoints", ToolInsertPoints},
        {"toolIsDeletePoints", ToolDeletePoints},
        {"toolIsSelectBlock", ToolSelectBlock},
        {"toolIsSelectFreehand", ToolSelectFreehand},
        {"toolIsSelectPoint", ToolSelectPoint},
        {"toolIsLengthOfArea", ToolLengthOfArea},
        {"toolIsDeleteHole", ToolDeleteHole},
        {"toolIsDeleteEmbossLine", ToolDeleteEmbossLine},
        {"toolIsDeleteVadadaderLine", ToolDeleteVadadaderLine},
        {"toolIsConvertVBCSymmetric", ToolConvertVBCSymmetric},
        {"toolIsConvertVBCSmooth", ToolConvertVBCSmooth},
        {"toolIsConvertVBCCorner", ToolConvertVBCCorner},
    };
    return rows;
}

const std::vector<std::string>& ToolProperties::selectModeKeys()
{
    static const std::vector<std::string> keys{"selectModeIsAddTo", "selectModeIsRemoveFrom", "selectModeIsReplace"};
    return keys;
}

void ToolProperties::Describe(Foundation::ClassBuilder<ToolProperties>& c)
{
    c.Property("selectMode", &ToolProperties::selectMode, &ToolProperties::setSelectMode)
        .Property("areaFillType", &ToolProperties::areaFillType, &ToolProperties::setAreaFillType)
        .Property("areaLineType", &ToolProperties::areaLineType, &ToolProperties::setAreaLineType)
        .Property("areaAppliqueIsOn", &ToolProperties::areaAppliqueIsOn, &ToolProperties::setAreaAppliqueIsOn)
        .Property("selectedShape", &ToolProperties::selectedShape, &ToolProperties::setSelectedShape)
        .Property("areaFillIsOn", &ToolProperties::areaFillIsOn, &ToolProperties::setAreaFillIsOn)
        .Property("areaLineIsOn", &ToolProperties::areaLineIsOn, &ToolProperties::setAreaLineIsOn)
        .Property("imageForFillType", [](const ToolProperties& p) { return ToolImageValue(p.imageForFillType()); })
        .Property("imageForLineType", [](const ToolProperties& p) { return ToolImageValue(p.imageForLineType()); })
        .Property("imageForCurrentShape", [](const ToolProperties& p) { return ToolImageValue(p.imageForCurrentShape()); })
        .Property("imageForTraceGroup", [](const ToolProperties& p) { return ToolImageValue(p.imageForTraceGroup()); })
        .Property("imageForEmbossGroup", [](const ToolProperties& p) { return ToolImageValue(p.imageForEmbossGroup()); })
        .Property("imageForVadadaderGroup", [](const ToolProperties& p) { return ToolImageValue(p.imageForVadadaderGroup()); })
        .Property("imageForDeleteLineGroup", [](const ToolProperties& p) { return ToolImageValue(p.imageForDeleteLineGroup()); })
        .Property("nameForFillType", &ToolProperties::nameForFillType)
        .Property("nameForLineType", &ToolProperties::nameForLineType)
        .Property("shapePopover", &ToolProperties::shapePopover)
        .Property("isBezierMode", &ToolProperties::isBezierMode, &ToolProperties::setIsBezierMode)
        .Property(
            "selectModeIsAddTo", [](const ToolProperties& p) { return p.m_selectMode == 1; },
            [](ToolProperties&, bool) {})
        .Property(
            "selectModeIsRemoveFrom", [](const ToolProperties& p) { return p.m_selectMode == 2; },
            [](ToolProperties&, bool) {})
        .Property(
            "selectModeIsReplace", [](const ToolProperties& p) { return p.m_selectMode == 0; },
            [](ToolProperties&, bool) {});
    c.Method("bumpToolIs", [](ToolProperties& p, const Value&) {
        p.m_refreshPending = false;
        p.bumpToolIs();
    });
}

// Set in this order so that the at-least-one rule runs as each switch is set.
ToolProperties::ToolProperties()
{
    m_shapePopover = Foundation::Make<QORShapePopover>();
    setAreaFillType(18);
    setAreaLineType(16);
    setSelectedShape(0);
    setAreaAppliqueIsOn(0);
    setAreaFillIsOn(1);
    setAreaLineIsOn(1);
    m_imageForTraceGroup = ToolPicture("ButtonTrace");
    m_imageForEmbossGroup = ToolPicture("ButtonEmbossLine");
    m_imageForVadadaderGroup = ToolPicture("ButtonVadadAderLine");
    m_imageForDeleteLineGroup = ToolPicture("ButtonDeleteLine");
}

ToolProperties::~ToolProperties()
{
    if (auto cleanup = std::move(m_allToolsObserverCleanup))
        cleanup();
}

void ToolProperties::setAllTools(const std::shared_ptr<AllTools>& tools)
{
    if (auto cleanup = std::move(m_allToolsObserverCleanup)) {
        m_allToolsObserverCleanup = nullptr;
        cleanup();
    }
    {
        Foundation::KeyValueChange change(*this, "allTools");
        m_allTools = tools;
    }
    if (!tools)
        return;
    std::weak_ptr<ToolProperties> weak = std::static_pointer_cast<ToolProperties>(shared_from_this());
    auto token = std::make_shared<Foundation::ObservationToken>(
        Foundation::Observe(tools, "actionToolTag", 0, [weak](const Foundation::ObservedChange& change) {
            if (change.isPrior)
                return;
            if (auto self = weak.lock())
                self->bumpToolIs();
        }));
    m_allToolsObserverCleanup = [token] { token->Cancel(); };
}

void ToolProperties::setDoc(const std::shared_ptr<DezudizovDocument>& doc)
{
    if (doc == m_doc.lock())
        return;
    {
        Foundation::KeyValueChange change(*this, "doc");
        m_doc = doc;
    }
    docWasBumped();
}

void ToolProperties::docWasBumped()
{
    WillChangeValueForKey("isBezierMode");
    DidChangeValueForKey("isBezierMode");
}

void ToolProperties::setSelectMode(int32_t mode)
{
    Foundation::KeyValueChange change(*this, "selectMode");
    for (const auto& key : selectModeKeys())
        WillChangeValueForKey(key);
    m_selectMode = mode;
    for (const auto& key : selectModeKeys())
        DidChangeValueForKey(key);
}

void ToolProperties::applyAtLeastOneRule(int reason)
{
    if (m_areaLineIsOn || m_areaFillIsOn || m_areaAppliqueIsOn)
        return;
    if (reason == 1)
        setAreaFillIsOn(1);
    else
        setAreaLineIsOn(1);
}

void ToolProperties::setAreaFillIsOn(int32_t on)
{
    Foundation::SetObserved(*this, "areaFillIsOn", m_areaFillIsOn, on);
    if (on == 0)
        applyAtLeastOneRule(0);
    refreshNameForFillType();
}

void ToolProperties::setAreaLineIsOn(int32_t on)
{
    Foundation::SetObserved(*this, "areaLineIsOn", m_areaLineIsOn, on);
    if (on == 0)
        applyAtLeastOneRule(1);
    refreshNameForLineType();
}

void ToolProperties::setAreaAppliqueIsOn(int32_t on)
{
    Foundation::SetObserved(*this, "areaAppliqueIsOn", m_areaAppliqueIsOn, on);
    if (on == 0)
        applyAtLeastOneRule(2);
}

void ToolProperties::setAreaFillType(int32_t type)
{
    Foundation::SetObserved(*this, "areaFillType", m_areaFillType, type);
    if (auto picture = ObjectPictureForType(type))
        Foundation::SetObserved(*this, "imageForFillType", m_imageForFillType, std::move(picture));
    refreshNameForFillType();
}

void ToolProperties::setAreaLineType(int32_t type)
{
    Foundation::SetObserved(*this, "areaLineType", m_areaLineType, type);
    if (auto picture = ObjectPictureForType(type))
        Foundation::SetObserved(*this, "imageForLineType", m_imageForLineType, std::move(picture));
    refreshNameForLineType();
}

void ToolProperties::refreshNameForFillType()
{
    Foundation::SetObserved(*this, "nameForFillType", m_nameForFillType,
                            m_areaFillIsOn ? ObjectTypeName(m_areaFillType) : std::string(kNoFill));
}

void ToolProperties::refreshNameForLineType()
{
    Foundation::SetObserved(*this, "nameForLineType", m_nameForLineType,
                            m_areaLineIsOn ? ObjectTypeName(m_areaLineType) : std::string(kNoLine));
}

void ToolProperties::setSelectedShape(int32_t shape)
{
    Foundation::SetObserved(*this, "selectedShape", m_selectedShape, shape);
    // A shape past the gallery has no picture: the previous one stays.
    if (auto picture = m_shapePopover ? m_shapePopover->shapeImageWithIndex(shape, kShapePictureSide, kShapePictureSide)
                                      : nullptr)
        Foundation::SetObserved(*this, "imageForCurrentShape", m_imageForCurrentShape, std::move(picture));
}

bool ToolProperties::isBezierMode() const
{
    auto d = m_doc.lock();
    auto tools = d ? d->allTools() : nullptr;
    return tools && tools->isBezierMode();
}

void ToolProperties::setIsBezierMode(bool on)
{
    Foundation::KeyValueChange change(*this, "isBezierMode");
    auto d = m_doc.lock();
    if (auto tools = d ? d->allTools() : nullptr)
        tools->setIsBezierMode(on);
}

void ToolProperties::bumpAllProperties()
{
    for (const char* key : {"areaFillType", "areaLineType", "selectedShape", "nameForFillType", "nameForLineType"}) {
        WillChangeValueForKey(key);
        DidChangeValueForKey(key);
    }
    if (auto picture = ObjectPictureForType(m_areaFillType))
        Foundation::SetObserved(*this, "imageForFillType", m_imageForFillType, std::move(picture));
    if (auto picture = ObjectPictureForType(m_areaLineType))
        Foundation::SetObserved(*this, "imageForLineType", m_imageForLineType, std::move(picture));
}

void ToolProperties::bumpToolIs()
{
    for (const auto& row : toolIdentifiers()) {
        WillChangeValueForKey(row.key);
        DidChangeValueForKey(row.key);
    }
}

Value ToolProperties::ValueForUndefinedKey(const std::string& key)
{
    if (const auto* row = ToolKeyRow(key)) {
        auto tools = m_allTools.lock();
        return Value(tools && uint32_t(tools->actionToolTag()) == uint32_t(row->tag));
    }
    return Object::ValueForUndefinedKey(key);
}

void ToolProperties::SetValueForUndefinedKey(const Value& value, const std::string& key)
{
    const auto* row = ToolKeyRow(key);
    if (!row)
        return Object::SetValueForUndefinedKey(value, key);
    // The value is not read: writing false selects the tool too, and the refresh shows
    // every bound control the actual state again.
    if (auto d = m_doc.lock())
        d->setCurrentToolByTag(int32_t(row->tag));
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    Foundation::PerformAfterDelay(shared_from_this(), Foundation::Sel("bumpToolIs"), Value(), kToolKeyRefreshDelay);
}

} // namespace QorSoftware::Create
