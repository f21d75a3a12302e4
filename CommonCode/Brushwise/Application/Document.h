#pragma once
// A paint-and-draw document: the drawing's root, the background picture with its
// placement, the document settings and the undo switch for the picture.
#include "Brushwise/Draw/Node.h"
#include "Brushwise/Application/Properties.h"
#include "Fundamentals/CommonTypes.h"
#include "Maths/Matrix3x3.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QorSoftware::Graphics {
class CColourMap32bit;
}

namespace QorSoftware::Brushwise {

class IUndoRedo {
public:
    virtual ~IUndoRedo() = default;
    virtual void SetBackgroundIsStoredInUndoState(bool stored) = 0;
    virtual bool GetBackgroundIsStoredInUndoState() const = 0;
};

class IRootNode {
public:
    virtual ~IRootNode() = default;
    virtual CRoot& Get() = 0;
    virtual const CRoot& Get() const = 0;
    virtual CNode& GetAsNode() = 0;
    virtual void Set(std::unique_ptr<CRoot> root) = 0;
    // A node that is not a root becomes the only child of a new root.
    virtual void Set(std::unique_ptr<CNode> node) = 0;
};

class IBitmap {
public:
    struct Picture {
        std::shared_ptr<const Graphics::CColourMap32bit> image;
        std::shared_ptr<const std::vector<std::uint8_t>> bytes;
        CommonTypes::SizeI size;
    };
    virtual ~IBitmap() = default;
    virtual Picture GetBitmap() const = 0;
    virtual void SetBitmap(std::shared_ptr<const Graphics::CColourMap32bit> image,
                           std::shared_ptr<const std::vector<std::uint8_t>> bytes, CommonTypes::SizeI size) = 0;
    virtual void SetBitmapTransform(const Maths::CMatrix3x3& transform) = 0;
    virtual Maths::CMatrix3x3 GetBitmapTransform() const = 0;
};

class IDocument {
public:
    virtual ~IDocument() = default;
    virtual IUndoRedo& UndoRedo() = 0;
    virtual IRootNode& RootNode() = 0;
    virtual const IRootNode& RootNode() const = 0;
    virtual IBitmap& Bitmap() = 0;
    virtual const IBitmap& Bitmap() const = 0;
    virtual IProperties& Properties() = 0;
    virtual const IProperties& Properties() const = 0;
};

std::unique_ptr<IDocument> MakeDocument();

} // namespace QorSoftware::Brushwise
