#pragma once
// Combining ribbon elements of a design list into one new, selected ribbon element at
// the end of the list that holds all their lines in sewing order. The new element
// stands outside any group; groups left empty go.
namespace QorSoftware::EmbroideryEditing {

class CDesignElementList;

bool CombineSelectedRibbons(CDesignElementList& list);
bool CombineAllRibbons(CDesignElementList& list);

} // namespace QorSoftware::EmbroideryEditing
