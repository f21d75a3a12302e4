#include "Seamio/DesignElements/SDE_TextDesign.h"

#include <algorithm>
#include <climits>

#include "Seamio/DesignElements/SDE_DesignNotificationSilencer.h"
#include "Seamio/DesignElements/SDE_Factory.h"
#include "Seamio/Interfaces/ifcSDCharacterDesign.h"
#include "Seamio/Interfaces/ifcSDFont.h"
#include "Seamio/Interfaces/ifcSDNormalDesign.h"
#include "Seamio/Services/FloatingPointUtility.h"
#include "Seamio/Services/MathUtil.h"
#include "Seamio/Shapes/SDE_IfcEmbroideryShape.h"

namespace {
// Under these user ids the shape is the text's own straight line.
constexpr unsigned int kNoShapeChosen = 0;
constexpr unsigned int kOwnLine = 31;

bool isCharacter(SDE_Design* design)
{
    ifcSDNormalDesign* normal = design->GetNormalDesignIfc();
    return normal && normal->GetCharacterDesignIfc();
}
} // namespace

SDE_TextDesign::SDE_TextDesign(RCPtr<SharedMutex> mutex) : SDE_CompositeDesign(mutex)
{
    if (SDE_IfcEmbroideryShape* shape = getItsSDE_IfcEmbroideryShape()) {
        // the characters stand on the line
        shape->SetAlignmentHeight(SD_ALIGNMENT_HEIGHT_BOTTOM);
        shape->SetUserId(kNoShapeChosen);
        shape->SetType(static_cast<ifcSDEmbroideryShape::Shape_T>(0));
    }
}

SDE_TextDesign::SDE_TextDesign(SDE_TextDesign const* source)
    : SDE_CompositeDesign(source), ifcSDTextDesignCreate(*source), lineOffset(source->lineOffset),
      fontUniqueValue(source->fontUniqueValue), fontName(source->fontName), text(source->text)
{
}

ifcSDDesign* SDE_TextDesign::Clone() { return SDE_Factory::Complete(new SDE_TextDesign(this)); }

int SDE_TextDesign::AddChildDesign(ifcSDDesign* design)
{
    if (!design) return 0;
    const int added = SDE_CompositeDesign::AddChildDesign(design);
    if (added) text.push_back({design->GetNodeId(), kUnknownUnicode});
    return added;
}

int SDE_TextDesign::MoveChildsLayer(std::vector<unsigned short> const& nodeIds, SDE_LAYER_DIRECTION direction)
{
    const int moved = SDE_CompositeDesign::MoveChildsLayer(nodeIds, direction);
    if (moved == 0) updateTextToMatchChildDesigns();
    return moved;
}

void SDE_TextDesign::GetFont(ifcSDFontUniqueVal& id, OMString& name) const
{
    id = fontUniqueValue;
    name = fontName;
}

void SDE_TextDesign::SetFont(ifcSDFontUniqueVal const& id, OMString const& name)
{
    fontUniqueValue = id;
    fontName = name;
}

void SDE_TextDesign::GetText(std::vector<SD_DESIGN_CHARACTER>& out) const
{
    out.clear();
    std::size_t i = 0;
    for (SDE_Design* child : itsChildDesign) {
        if (i >= text.size()) break;
        if (!isCharacter(child)) continue;
        out.push_back({child->GetNodeId(), text[i].unicode});
        ++i;
    }
}

void SDE_TextDesign::dropChild(std::size_t index)
{
    SDE_Design* child = itsChildDesign[index];
    itsChildDesign.erase(itsChildDesign.begin() + static_cast<std::ptrdiff_t>(index));
    numInTreeDirty = true;
    child->SetParent(nullptr);
    delete child;
}

void SDE_TextDesign::SetText(std::vector<SD_DESIGN_CHARACTER>& entries, ifcSDFont const* font)
{
    QORGuard guard(modelMutex());
    SDE_DesignNotificationSilencer silencer(this);
    unsigned int mask = 0;
    text.clear();
    std::size_t cursor = 0;
    if (!font) {
        // new unicodes for the children, paired by position
        for (SD_DESIGN_CHARACTER const& entry : entries) {
            if (cursor >= itsChildDesign.size()) break;
            text.push_back({itsChildDesign[cursor]->GetNodeId(), entry.unicode});
            ++cursor;
            mask |= kChildDesignsAdded;
        }
    } else {
        // A font hands out fresh copies; asking for one changes nothing the caller sees.
        auto* source = const_cast<ifcSDFont*>(font);
        for (SD_DESIGN_CHARACTER const& entry : entries) {
            if (entry.nodeId == 0) {
                ifcSDDesign* made = nullptr;
                if (!source->GetFontChar(entry.unicode, made) || !made) continue;
                SDE_Design* child = SDE_Design::FromInterface(made);
                if (!child || child->getItsParentDesign()) {
                    // not a design this text can hold
                    if (!child) delete made;
                    continue;
                }
                numInTreeDirty = true;
                child->SetParent(this);
                SD_DESIGN_SETTING settings = GetSettings();
                settings.Position = Coordinate_T<int>(0, 0);
                AffineTransform transform;
                GetTransform(transform);
                float m00, m01, m10, m11, tx, ty;
                transform.GetTransform(m00, m01, m10, m11, tx, ty);
                transform.SetTransform(m00, m01, m10, m11, 0.0f, 0.0f);
                child->SetSetUp(settings, transform);
                itsChildDesign.insert(itsChildDesign.begin() + static_cast<std::ptrdiff_t>(cursor), child);
                text.push_back({child->GetNodeId(), entry.unicode});
                ++cursor;
                mask |= kChildDesignsAdded;
                continue;
            }
            std::size_t at = cursor;
            while (at < itsChildDesign.size() && itsChildDesign[at]->GetNodeId() != entry.nodeId) ++at;
            // An id of no child from here on changes nothing.
            if (at == itsChildDesign.size()) continue;
            // The children passed over are no longer shown: they go, rather
            // than staying alive with no owner.
            for (; cursor < at; --at) {
                dropChild(cursor);
                mask |= kChildDesignRemoved;
            }
            text.push_back({entry.nodeId, entry.unicode});
            ++cursor;
        }
    }
    while (cursor < itsChildDesign.size()) {
        dropChild(cursor);
        mask |= kChildDesignRemoved;
    }
    if (mask) {
        realignToShape(font != nullptr);
        SetPropertiesDirty(mask, GetNodeId(), kNotifyAll);
    }
}

void SDE_TextDesign::realignToShape(bool createLine)
{
    if (createLine) {
        if (SDE_IfcEmbroideryShape* shape = getItsSDE_IfcEmbroideryShape()) {
            unsigned int userId = 0;
            shape->GetUserId(userId);
            if (userId == kNoShapeChosen || userId == kOwnLine) createLineShape();
        }
    }
    lineOffset += m_setting.Position;
    AlignToShape();
    lineOffset -= m_setting.Position;
}

void SDE_TextDesign::createLineShape()
{
    SDE_IfcEmbroideryShape* shape = getItsSDE_IfcEmbroideryShape();
    if (!shape) return;
    int gap = 0;
    SD_ALIGNMENT_SIDE side = SD_ALIGNMENT_SIDE_0;
    shape->GetAlignmentGap(gap);
    shape->GetAlignmentSide(side);
    long long total = 0;
    for (SDE_Design* child : itsChildDesign) {
        Window_T<float> window;
        child->GetAlignWindow(window, side);
        total += FloatingPointUtility::ToInt32(window.Width) + static_cast<long long>(gap);
    }
    total -= gap;
    const int T = static_cast<int>(std::clamp<long long>(total, INT_MIN, INT_MAX));
    AffineTransform M;
    GetTransform(M);
    AffineTransform inverse;
    M.CreateInverse(inverse);
    Coordinate_T<int> along(T, 0), origin(0, 0);
    inverse.TransformVector(along);
    inverse.TransformVector(origin);
    int length = 0, zero = 0;
    MathUtil::Distance(along.x, along.y, length);
    MathUtil::Distance(origin.x, origin.y, zero);
    const int L = length - zero;
    M.Translate(static_cast<float>(lineOffset.x), static_cast<float>(lineOffset.y));
    std::list<ifcSDEmbroideryShape::ControlPoint_T> points;
    for (int x : {-(L / 2), L / 2}) {
        Coordinate_T<int> at(x, 0);
        M.TransformPoint(at);
        ifcSDEmbroideryShape::ControlPoint_T p;
        p.x = at.x;
        p.y = at.y;
        p.parameter = VFIXED(1);
        p.endPoint = 1;
        p.connected = 1;
        p.closed = 0;
        points.push_back(p);
    }
    shape->SetControlPoints(points);
}

void SDE_TextDesign::updateTextToMatchChildDesigns()
{
    if (text.size() != itsChildDesign.size()) return;
    std::vector<SD_DESIGN_CHARACTER> ordered;
    for (SDE_Design* child : itsChildDesign) {
        auto found = std::find_if(text.begin(), text.end(),
            [&](SD_DESIGN_CHARACTER const& e) { return e.nodeId == child->GetNodeId(); });
        if (found == text.end()) return;
        ordered.push_back(*found);
    }
    for (std::size_t i = 0; i < text.size(); ++i)
        if (ordered[i].nodeId != text[i].nodeId) {
            text = ordered;
            realignToShape(false);
            return;
        }
}
