#pragma once
// The drawing library's process-wide change notifications. Views observe the two
// centres; every change site calls the two functions, which forward to the
// document-did-change centre with a fixed flag. Main thread only.
#include "Fundamentals/NotificationCentre.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <set>

namespace QorSoftware::Brushwise {

class IDocument;

enum class EDocumentChangeFlag : std::uint8_t {
    ObjectsAppearance = 0,
    Selection = 1,
    Background = 2,
    TraceTolerance = 3,
};

enum class ENtfyUndoRedoState : std::uint8_t { AboutToApply = 0, Applied = 1 };

// A set: a value listed twice counts once.
class DocumentChangeFlags {
public:
    DocumentChangeFlags(std::initializer_list<EDocumentChangeFlag> flags) : m_flags(flags) {}
    bool Contains(EDocumentChangeFlag flag) const { return m_flags.count(flag) != 0; }
    std::size_t Size() const { return m_flags.size(); }
    const std::set<EDocumentChangeFlag>& Values() const { return m_flags; }
    friend bool operator==(const DocumentChangeFlags&, const DocumentChangeFlags&) = default;

private:
    std::set<EDocumentChangeFlag> m_flags;
};

class DocumentDidChangeCentre : public CNotificationCentre<void(IDocument*, const DocumentChangeFlags&, void*)> {
public:
    using CNotificationCentre::Notify;
    void Notify(IDocument* document, std::initializer_list<EDocumentChangeFlag> flags, void* sender)
    {
        Notify(document, DocumentChangeFlags(flags), sender);
    }
};

extern DocumentDidChangeCentre g_ntfyDocumentDidChange;
extern CNotificationCentre<void(IDocument*, ENtfyUndoRedoState)> g_ntfyApplyUndoRedo;
extern std::function<void(IDocument*, void*)> g_ntfyObjectAppearanceDidChange;
extern std::function<void(IDocument*, void*)> g_ntfySelectionDidChange;

} // namespace QorSoftware::Brushwise
