#include "Seamio/DesignElements/SDE_DesignCollectionHelper.h"

#include "Seamio/DesignElements/SDE_Design.h"
#include "Seamio/DesignElements/SDE_DesignProperties.h"
#include "Seamio/Framework/LogError.h"

void SDE_DesignCollectionHelper::GetNewPosition(Coordinate_T<int>& position)
{
    position.set(0, 0);
    if (!itsSDE_IfcIteratorRoot) return;
    const unsigned int count = itsSDE_IfcIteratorRoot->GetNumberOfDesigns();
    if (count == 0) return;
    if (count == 1) {
        if (SDE_Design* only = itsSDE_IfcIteratorRoot->GetDesignAt(1)) position = only->GetPosition();
        return;
    }
    SDE_DesignProperties merged;
    bool first = true;
    for (unsigned int i = 1; i <= count; ++i) {
        SDE_Design* design = itsSDE_IfcIteratorRoot->GetDesignAt(i);
        if (!design) continue;
        if (first)
            merged.SetProperties(design->GetProperties());
        else
            merged.MergeProperties(design->GetProperties());
        first = false;
    }
    const Rect_T<int> w = merged.GetProperties().BoundaryWindow;
    position.set(static_cast<int>(w.x1 + (static_cast<long long>(w.x2) - w.x1) / 2),
                 static_cast<int>(w.y1 + (static_cast<long long>(w.y2) - w.y1) / 2));
}

void SDE_DesignCollectionHelper::GetNewSetUp(SD_DESIGN_SETTING& setting, AffineTransform& transform)
{
    if (!itsSDE_IfcIteratorRoot) {
        LogError("SDE_DesignCollectionHelper", 106, "iterator root NULL");
        return;
    }
    if (itsSDE_IfcIteratorRoot->GetNumberOfDesigns() == 1) {
        if (SDE_Design* only = itsSDE_IfcIteratorRoot->GetDesignAt(1)) {
            setting = only->GetSettings();
            only->GetTransform(transform);
        }
        return;
    }
    setting.ScaleX = 1.0f;
    setting.ScaleY = 1.0f;
    setting.ResizeScale = 1.0f;
    setting.Angle = 0;
    setting.LengthMirrored = 0;
    setting.WidthMirrored = 0;
    setting.Reserved = 0;
    GetNewPosition(setting.Position);
    transform.SetToIdentity();
}
