#pragma once
// Settings from an object panel copied onto matching visible objects of the list, the
// conversion of continuous satin columns into satin areas, and the modify block that
// scales and turns the selection or the whole design about its centre.
#include "VodApp/VodList.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4Values/EmbThread.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace QorSoftware::VodApp {

// Other values touch nothing.
enum class EditMode : int32_t { Selected = 0, SelectedOfSameKind = 1, AllOfSameKind = 2 };

// Each answers true when a visible entry matched and was changed (one checkpoint, one
// ObjectsChanged); a template of the wrong kind changes nothing.
bool AdjustSatinLikeObjectsToProperty(CVodList& list, const MyObject& templ, uint32_t originalSubType, EditMode mode);
bool AdjustAreasToProperty(CVodList& list, const MyObject& templ, uint32_t originalSubType, EditMode mode);
bool AdjustObjectToProperty(CVodList& list, const MyObject& templ, EditMode mode);
// Also marks the colour block of every changed entry dirty.
bool AdjustSelectedColours(CVodList& list, const Qh4::CEmbThread& thread, EditMode mode);
// True only when a column was replaced; columns that do not convert stay, and take no
// undo step of their own.
bool ConvertContinuousSatinToSatinArea(CVodList& list, EditMode mode, const MyObject& areaTemplate);

class IModifyBlock {
public:
    virtual ~IModifyBlock() = default;
    virtual CommonTypes::RectI GetDesignRect() const = 0;
    virtual bool HasSelection() const = 0;
    virtual void SetOriginForRotate(QorSoftware::optional<CommonTypes::PointI> origin) = 0;
    // 0 nothing done, 1 the whole list transformed, 2 the selection.
    virtual int32_t Apply(QorSoftware::optional<std::pair<float, float>> scale,
                          QorSoftware::optional<float> angleDegrees) = 0;
};

using DesignMaker = std::function<std::unique_ptr<Qh4::CEmbSubDesign>(const CVodList&)>;

class CModifyBlock : public IModifyBlock {
public:
    // A null list makes every operation a no-op.
    CModifyBlock(CVodList* list, DesignMaker makeDesign);
    // The selection's stitch bounds, else the made design's, else (-5, -5, 5, 5).
    void Init();

    CommonTypes::RectI GetDesignRect() const override { return m_designRect; }
    bool HasSelection() const override { return m_hasSelection; }
    // Recorded only: Apply turns about the design rectangle's centre.
    void SetOriginForRotate(QorSoftware::optional<CommonTypes::PointI> origin) override { m_origin = origin; }
    // Takes no checkpoint of its own and does not notify.
    int32_t Apply(QorSoftware::optional<std::pair<float, float>> scale,
                  QorSoftware::optional<float> angleDegrees) override;

private:
    CVodList* m_list;
    CommonTypes::RectI m_designRect{0, 0, 1, 1};
    bool m_hasSelection = false;
    QorSoftware::optional<CommonTypes::PointI> m_origin;
    DesignMaker m_makeDesign;
};

std::unique_ptr<IModifyBlock> MakeModifyBlock(CVodList& list, DesignMaker makeDesign);

// The degrees-to-radians factor of the modify block, a little above pi / 180.
inline constexpr double kModifyBlockDegreesToRadians = 0.017453292522222223;

} // namespace QorSoftware::VodApp
