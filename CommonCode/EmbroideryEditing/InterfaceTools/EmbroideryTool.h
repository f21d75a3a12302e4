#pragma once
// The interactive tools of the editing views: a tool receives the mouse, key and draw
// events of one view, changes the document through the view and draws its own
// feedback. The view owns its tools; a tool only points back at its view.
#include "EmbroideryEditing/ContextMenu.h"
#include "EmbroideryEditing/DrawContext.h"
#include "EmbroideryEditing/EditingTools.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/ExtendedEnum.h"

#include <cstdint>
#include <memory>

namespace QorSoftware::EmbroideryEditing {

class CDesignElementList;
class CEmbroideryViewBase;
class IBaseElement;

// The modifier keys of an event. Shift and Option each fill two bytes, as the window
// layer has always filled them; the accessors are what tools read.
struct ModifiersFlag {
    bool shift = false;        // byte 0
    bool option = false;       // byte 1
    bool unused = false;       // byte 2, always false
    bool optionAgain = false;  // byte 3, the same key as byte 1
    bool shiftAgain = false;   // byte 4, the same key as byte 0
    bool command = false;      // byte 5

    // Insert a corner point rather than a curve point.
    bool cornerPoint() const { return shiftAgain; }
    // Extend a selection as a range.
    bool rangeSelect() const { return shiftAgain; }
    // Add to or toggle in the current selection.
    bool multipleSelect() const { return command; }

    static ModifiersFlag FromKeys(bool shiftDown, bool optionDown, bool commandDown)
    {
        ModifiersFlag f;
        f.shift = f.shiftAgain = shiftDown;
        f.option = f.optionAgain = optionDown;
        f.command = commandDown;
        return f;
    }
    friend bool operator==(const ModifiersFlag&, const ModifiersFlag&) = default;
};
static_assert(sizeof(ModifiersFlag) == 6);

// The keys that reach tools; every other key stays with the window.
enum class KeyFlag : int32_t {
    LeftArrow = 0,
    RightArrow = 1,
    UpArrow = 2,
    DownArrow = 3,
    Return = 4,
};

class Tool {
public:
    // The tool registers with the view, so that the view can detach it when it goes.
    explicit Tool(CEmbroideryViewBase* view);
    Tool(const Tool&) = delete;
    Tool& operator=(const Tool&) = delete;
    virtual ~Tool();

    virtual bool Draw(IDrawContext& context) = 0;
    virtual bool OnLButtonDown(ModifiersFlag flags, CommonTypes::PointI point) = 0;
    virtual bool OnLButtonDblClick(ModifiersFlag, CommonTypes::PointI) { return false; }
    virtual bool OnMouseMove(ModifiersFlag flags, CommonTypes::PointI point) = 0;
    virtual bool OnLButtonUp(ModifiersFlag flags, CommonTypes::PointI point) = 0;
    virtual bool OnRButtonUp(ModifiersFlag flags, CommonTypes::PointI point) = 0;
    // False leaves the cursor as it is.
    virtual bool OnSetCursor(ModifiersFlag, CommonTypes::PointI) { return false; }
    // Drops transient gesture state; the tool can be activated again afterwards.
    virtual void OnKillActive() {}
    // False when the tool cannot resume after the previous top tool ended.
    virtual bool OnSetActive(Tool* /*previous*/) { return true; }
    virtual bool OnKeyDown(KeyFlag, unsigned /*count*/, ModifiersFlag) { return false; }
    virtual bool OnKeyUp(KeyFlag, unsigned /*count*/, ModifiersFlag) { return false; }
    // True when the tool has finished; the view then ends it.
    virtual bool OnDeletePressed() { return false; }
    // Lets the tool claim a handle under the pointer before the view hit-tests the
    // design list; false leaves the outputs untouched.
    virtual bool GetSelectedTracker(CommonTypes::PointI, std::shared_ptr<IBaseElement>& /*element*/,
                                    ExtendedEnum& /*tracker*/, float /*zoom*/)
    {
        return false;
    }

    // The design list of a design view; empty for any other view and once detached.
    std::shared_ptr<CDesignElementList> GetDesignList();

    // Null once the view has gone: every handler then does nothing and answers false.
    CEmbroideryViewBase* GetView() const { return m_view; }
    bool IsDetached() const { return m_view == nullptr; }

protected:
    // Not owned.
    CEmbroideryViewBase* m_view = nullptr;

private:
    friend class CEmbroideryViewBase;
    void Detach() { m_view = nullptr; }
};

} // namespace QorSoftware::EmbroideryEditing
