#pragma once
// Right-click menus described without a platform: whoever offers commands adds
// entries to a builder; the platform subclass of the builder makes the real menu and
// finds a chosen entry again by its item number.
#include "EmbroideryEditing/DrawContext.h"
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::EmbroideryEditing {

enum class ContextMenuCommand : int32_t {
    FinishToolAction = 0,
    CombineSelected = 1,
    ShowProperties = 2,
    FixAsStitches = 3,
    EditInOtherProgram = 4,
    GroupDesigns = 5,
    UngroupDesigns = 6,
    RevealGroups = 7,
    FinishFreehand = 8,
    FinishPlacingLine = 9,
    InsertPoints = 10,
    DeletePoints = 11,
    FinishSelecting = 12,
    FinishInsertingPoints = 13,
    FinishDeletingPoints = 14,
    FinishDrawingLine = 15,
    BreakUpLine = 16,
    DeleteSelection = 17,
    DeletePiece = 18,
    SelectFabric = 19,
};

class CContextMenuBuilder;
class CEmbroideryViewBase;

// Implemented by elements and tools that offer menu entries.
class IContextMenuSupport {
public:
    virtual ~IContextMenuSupport() = default;
    // severalSelected: the element is one of several selected designs and offers only
    // commands for the whole selection.
    virtual bool BuildContextMenu(CContextMenuBuilder& builder, bool severalSelected) = 0;
    virtual bool LaunchCommand(CEmbroideryViewBase* view, optional<ContextMenuCommand> command,
                               std::shared_ptr<void> userData) = 0;
};

class CContextMenuBuilder {
public:
    struct _Item {
        // Unique within one building of the menu; 0 for submenus and separators.
        int32_t itemId = 0;
        optional<ContextMenuCommand> command;
        std::wstring text;
        std::shared_ptr<ICachedImage> image;
        IContextMenuSupport* support = nullptr; // not owned
        std::shared_ptr<void> userData;
        bool checked = false;
        bool enabled = false;
        std::vector<_Item> children;

        bool IsSubmenu() const { return !children.empty(); }
        bool IsSeparator() const { return children.empty() && text.empty(); }
    };

    CContextMenuBuilder() = default;
    CContextMenuBuilder(const CContextMenuBuilder&) = delete;
    CContextMenuBuilder& operator=(const CContextMenuBuilder&) = delete;
    virtual ~CContextMenuBuilder() = default;

    // Display name of a stitch-object type; empty when it has none.
    virtual std::wstring GetNameForMyObjectType(unsigned objectType) = 0;
    virtual bool AddMenuItem(const std::wstring& text, IContextMenuSupport* support, std::shared_ptr<void> userData,
                             bool checked, bool enabled);
    virtual bool AddMenuItem(const std::wstring& text, std::shared_ptr<ICachedImage> image,
                             IContextMenuSupport* support, std::shared_ptr<void> userData, bool checked,
                             bool enabled);
    virtual bool AddMenuItem(ContextMenuCommand command, const std::wstring& text,
                             std::shared_ptr<ICachedImage> image, IContextMenuSupport* support,
                             std::shared_ptr<void> userData, bool checked, bool enabled);
    // Refused (false) when the top-most entries already hold the command, so a command
    // several selected elements offer is shown once.
    virtual bool AddTopMostMenuItem(ContextMenuCommand command, const std::wstring& text,
                                    std::shared_ptr<ICachedImage> image, IContextMenuSupport* support,
                                    std::shared_ptr<void> userData);
    virtual bool StartSubmenu(const std::wstring& text);
    // An extra call does nothing.
    virtual void EndSubmenu();
    virtual void AddSeparator(bool topMost);
    virtual bool LaunchCommand(CEmbroideryViewBase* view, int32_t itemId,
                               optional<ContextMenuCommand>& chosenCommand) = 0;
    virtual const void* GetContextMenuImaging() const { return nullptr; }

    const std::vector<_Item>& TopMostItems() const { return m_topMost; }
    const std::vector<_Item>& MainItems() const { return m_main; }
    // The entry with the item number, searched in the top-most entries, then in the
    // main list through submenus; null for 0 or a number never handed out.
    const _Item* FindItem(int32_t itemId) const;

private:
    bool _AddMenuItem(optional<ContextMenuCommand> command, const std::wstring& text,
                      std::shared_ptr<ICachedImage> image, IContextMenuSupport* support,
                      std::shared_ptr<void> userData, bool checked, bool enabled);
    // Takes the next item number.
    _Item NewItem(optional<ContextMenuCommand> command, const std::wstring& text, std::shared_ptr<ICachedImage> image,
                  IContextMenuSupport* support, std::shared_ptr<void> userData, bool checked, bool enabled);
    std::vector<_Item>& Target();

    int32_t m_nextItemId = 1;
    std::vector<_Item> m_main;
    std::vector<_Item> m_topMost;
    // Open submenus, innermost last. Only the innermost one's children grow while it
    // is open, so the pointers stay valid.
    std::vector<_Item*> m_open;
};

} // namespace QorSoftware::EmbroideryEditing
