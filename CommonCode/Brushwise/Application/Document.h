#pragma once
// A paint-and-draw document: the drawing's root and its eight facets. Callers reach
// the facets only through their interfaces; each facet keeps plain pointers back into
// its document and lives exactly as long as it.
#include "Brushwise/Draw/Node.h"
#include "Brushwise/Application/InsertFromFileTypes.h"
#include "Brushwise/Application/Properties.h"
#include "Brushwise/Application/Selection.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Localization/LocalizableString.h"
#include "Maths/Matrix3x3.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::Graphics {
class CColourMap32bit;
}

namespace QorSoftware::Brushwise {

class IDocument;
class Multiply;

// Present when a step exists, with the step's name.
using UndoAvailability = optional<std::string>;
// Records the state captured when it was made as one undo step, on its first call only.
using UndoRecorder = std::function<void()>;

class IUndoRedo {
public:
    using DidStoreUndoStateFn = std::function<void(IDocument*, const Localization::LocalizableString&)>;

    virtual ~IUndoRedo() = default;
    virtual bool GetBackgroundIsStoredInUndoState() const = 0;
    virtual void SetBackgroundIsStoredInUndoState(bool stored) = 0;
    // Undo steps first, then redo steps.
    virtual void Clear() = 0;
    // Each gives the availability of the step it applied; nothing when there was none.
    virtual UndoAvailability ApplyUndo() = 0;
    virtual UndoAvailability ApplyRedo() = 0;
    virtual UndoAvailability CanUndo() const = 0;
    virtual UndoAvailability CanRedo() const = 0;
    virtual void StorePreUndoState(const std::string& name) = 0;
    virtual UndoRecorder MakeBackdatedStorePreUndoFn(const Localization::LocalizableString& name, bool notify) = 0;
    virtual void SetNtfyDidStoreUndoStateFunction(DidStoreUndoStateFn fn) = 0;
    virtual DidStoreUndoStateFn GetNtfyDidStoreUndoStateFunction() const = 0;
};

class IMultiply {
public:
    virtual ~IMultiply() = default;
    virtual std::shared_ptr<const Multiply> GetMultiplyMode() const = 0;
    // A mode switches it on (or replaces it); an empty one finalises the current mode
    // into real copies as one undo step.
    virtual void SetMultiplyMode(std::shared_ptr<const Multiply> mode) = 0;
    // Drops the copies without an undo step.
    virtual void CancelMultiplyMode() = 0;
};

class IRootNode {
public:
    virtual ~IRootNode() = default;
    // Null only after Set with an empty pointer.
    virtual CRoot* Get() = 0;
    virtual CNode* GetAsNode() = 0;
    virtual const CRoot* Get() const = 0;
    virtual const CNode* GetAsNode() const = 0;
    // Deletes the previous root at once.
    virtual void Set(std::unique_ptr<CRoot> root) = 0;
    // A node that is not a root is refused; the document keeps its root.
    virtual void Set(std::unique_ptr<CNode> node) = 0;
    // The document must have a root.
    virtual operator CRoot&() = 0;
    virtual operator const CRoot&() const = 0;
    // A deep copy sharing no node with the document; empty without a root.
    virtual std::unique_ptr<CRoot> CloneAndFinalise() const = 0;
    // One file per call, as InsertFromFile.h's stages; the document must outlive them.
    virtual InsertFromVectorFilesStage InsertFromVectorFiles(const std::vector<std::wstring>& paths,
                                                             const InsertFromFileParams& params) = 0;
    virtual InsertFromQuiltingFilesStage InsertFromQuiltingFiles(const std::vector<std::wstring>& paths,
                                                                 const InsertFromFileParams& params) = 0;
};

// Carried as it is: only the paint-and-draw program gives values other than 0 a meaning.
using EBitmapMode = std::uint8_t;

class IBitmap {
public:
    struct Picture {
        std::shared_ptr<const Graphics::CColourMap32bit> image;
        std::shared_ptr<const std::vector<std::uint8_t>> bytes;
        CommonTypes::SizeI size;
        EBitmapMode mode = 0;
    };
    virtual ~IBitmap() = default;
    virtual Picture GetBitmap() const = 0;
    virtual void SetBitmapTransform(const Maths::CMatrix3x3& transform) = 0;
    // The identity until one is set.
    virtual Maths::CMatrix3x3 GetBitmapTransform() const = 0;
    virtual UndoRecorder SetBitmap(std::shared_ptr<const Graphics::CColourMap32bit> image,
                                   std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                   CommonTypes::SizeI size) = 0;
    // Nothing (and no notification) when there was no picture.
    virtual optional<UndoRecorder> ClearBitmap() = 0;
    // Nothing (and no notification) when the mode stays.
    virtual optional<UndoRecorder> SetMode(EBitmapMode mode) = 0;
};

// Declared in Editing.h, PathPoints.h and FillLineFacet.h.
class IEditing;
class IPath;
class IFillLineProperties;

class IDocument {
public:
    virtual ~IDocument() = default;
    virtual IUndoRedo& UndoRedo() = 0;
    virtual const IUndoRedo& UndoRedo() const = 0;
    virtual IMultiply& Multiply() = 0;
    virtual const IMultiply& Multiply() const = 0;
    virtual IRootNode& RootNode() = 0;
    virtual const IRootNode& RootNode() const = 0;
    virtual IBitmap& Bitmap() = 0;
    virtual const IBitmap& Bitmap() const = 0;
    virtual IProperties& Properties() = 0;
    virtual const IProperties& Properties() const = 0;
    virtual ISelection& Selection() = 0;
    virtual IEditing& Editing() = 0;
    virtual IPath& Path() = 0;
    virtual IFillLineProperties& FillLineProperties() = 0;
};

std::unique_ptr<IDocument> MakeDocument();

} // namespace QorSoftware::Brushwise
