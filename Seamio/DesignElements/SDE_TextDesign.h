#pragma once
// An embroidered text: a composite whose children are character designs, one
// per shown character in text order, laid along the composite's shape. Beside
// the children it keeps which child shows which character and the font they
// came from; while the text lies on its own straight line (user id 0 or 31)
// that line is sized to the text.
#include <vector>

#include "Seamio/DesignElements/SDE_CompositeDesign.h"
#include "Seamio/Framework/OMString.h"
#include "Seamio/Interfaces/ifcSDFontUniqueVal.h"
#include "Seamio/Interfaces/ifcSDTextDesignCreate.h"

class SDE_TextDesign : public SDE_CompositeDesign, public ifcSDTextDesignCreate {
public:
    // The unicode a child added directly carries until a text names it.
    static constexpr unsigned short kUnknownUnicode = 7;

    explicit SDE_TextDesign(RCPtr<SharedMutex> mutex);
    explicit SDE_TextDesign(SDE_TextDesign const* source);
    ~SDE_TextDesign() override = default;

    int AddChildDesign(ifcSDDesign* design) override;
    ifcSDDesign* Clone() override;
    ifcSDTextDesignCreate* GetTextDesignCreateIfc() override { return this; }
    ifcSDTextDesign* GetTextDesignIfc() override { return this; }
    // The composite's move, then the text follows the children's new order.
    int MoveChildsLayer(std::vector<unsigned short> const& nodeIds, SDE_LAYER_DIRECTION direction) override;

    void GetFont(ifcSDFontUniqueVal& id, OMString& name) const override;
    void GetText(std::vector<SD_DESIGN_CHARACTER>& text) const override;
    void SetFont(ifcSDFontUniqueVal const& id, OMString const& name) override;
    // Entries with an id keep the child of that id, entries with id 0 get a
    // new character from the font, children no entry keeps leave the design.
    // An id that names no child from the cursor on changes nothing.
    void SetText(std::vector<SD_DESIGN_CHARACTER>& text, ifcSDFont const* font) override;

    void realignToShape(bool createLine);
    void updateTextToMatchChildDesigns();

protected:
    // The text's own straight line, as long as the children's boxes and gaps.
    virtual void createLineShape();

private:
    // Takes the child out of the children and destroys it.
    void dropChild(std::size_t index);

    Coordinate_T<int> lineOffset;
    ifcSDFontUniqueVal fontUniqueValue;
    OMString fontName;
    std::vector<SD_DESIGN_CHARACTER> text;
};
