#include "Brushwise/Application/Notifications.h"

namespace QorSoftware::Brushwise {

DocumentDidChangeCentre g_ntfyDocumentDidChange;
CNotificationCentre<void(IDocument*, ENtfyUndoRedoState)> g_ntfyApplyUndoRedo;

// Reached through the centre's name at call time, so the order of static
// initialisation between the two does not matter.
std::function<void(IDocument*, void*)> g_ntfyObjectAppearanceDidChange = [](IDocument* document, void* sender) {
    g_ntfyDocumentDidChange.Notify(document, {EDocumentChangeFlag::ObjectsAppearance}, sender);
};
std::function<void(IDocument*, void*)> g_ntfySelectionDidChange = [](IDocument* document, void* sender) {
    g_ntfyDocumentDidChange.Notify(document, {EDocumentChangeFlag::Selection}, sender);
};

} // namespace QorSoftware::Brushwise
