#include "Brushwise/Application/Document.h"

#include "Graphics/ColourMap32bit.h"

namespace QorSoftware::Brushwise {

namespace {

class CDocument final : public IDocument, IUndoRedo, IRootNode, IBitmap, IProperties {
public:
    IUndoRedo& UndoRedo() override { return *this; }
    IRootNode& RootNode() override { return *this; }
    const IRootNode& RootNode() const override { return *this; }
    IBitmap& Bitmap() override { return *this; }
    const IBitmap& Bitmap() const override { return *this; }
    IProperties& Properties() override { return *this; }
    const IProperties& Properties() const override { return *this; }

    void SetBackgroundIsStoredInUndoState(bool stored) override { m_backgroundInUndo = stored; }
    bool GetBackgroundIsStoredInUndoState() const override { return m_backgroundInUndo; }

    CRoot& Get() override { return *m_root; }
    const CRoot& Get() const override { return *m_root; }
    CNode& GetAsNode() override { return *m_root; }
    void Set(std::unique_ptr<CRoot> root) override { m_root = root ? std::move(root) : std::make_unique<CRoot>(); }
    void Set(std::unique_ptr<CNode> node) override
    {
        if (auto* root = dynamic_cast<CRoot*>(node.get())) {
            node.release();
            m_root.reset(root);
            return;
        }
        m_root = std::make_unique<CRoot>();
        if (node)
            m_root->ChildAppend(std::move(node));
    }

    Picture GetBitmap() const override { return m_picture; }
    void SetBitmap(std::shared_ptr<const Graphics::CColourMap32bit> image,
                   std::shared_ptr<const std::vector<std::uint8_t>> bytes, CommonTypes::SizeI size) override
    {
        m_picture = Picture{std::move(image), std::move(bytes), size};
    }
    void SetBitmapTransform(const Maths::CMatrix3x3& transform) override { m_bitmapTransform = transform; }
    Maths::CMatrix3x3 GetBitmapTransform() const override { return m_bitmapTransform; }

    CommonTypes::SizeI GetDocumentSize() const override { return m_size; }
    void SetDocumentSize(CommonTypes::SizeI size) override { m_size = size; }

private:
    bool m_backgroundInUndo = true;
    std::unique_ptr<CRoot> m_root = std::make_unique<CRoot>();
    Picture m_picture;
    Maths::CMatrix3x3 m_bitmapTransform;
    CommonTypes::SizeI m_size;
};

} // namespace

std::unique_ptr<IDocument> MakeDocument()
{
    return std::make_unique<CDocument>();
}

} // namespace QorSoftware::Brushwise
