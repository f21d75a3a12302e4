/*
 * Owns the drawing's node tree and the facet objects through which callers reach it. The document
 * is its own root-node facet, so RootNode() hands back the same object and the Get and Set methods
 * work directly on m_root. The other facets are separate objects that live as long as the
 * document.
 */
#pragma once
// The document's own class, seen by the files that build its facets. Callers outside
// the library use IDocument.
#include "Brushwise/Application/Document.h"

namespace QorSoftware::Brushwise {

class CDocument final : public IDocument, public IRootNode {
public:
    // Declared here without their bodies. The shared pointers below can hold such incomplete
    // types, because the deleter is fixed where each object is created.
    class UndoRedo_t;
    class Bitmap_t;
    class Properties_t;
    class Multiply_t;
    class Selection_t;

    CDocument();
    ~CDocument() override;

    IUndoRedo& UndoRedo() override;
    const IUndoRedo& UndoRedo() const override;
    IMultiply& Multiply() override;
    const IMultiply& Multiply() const override;
    IRootNode& RootNode() override { return *this; }
    const IRootNode& RootNode() const override { return *this; }
    IBitmap& Bitmap() override;
    const IBitmap& Bitmap() const override;
    IProperties& Properties() override;
    const IProperties& Properties() const override;
    ISelection& Selection() override;
    IEditing& Editing() override;
    IPath& Path() override;
    IFillLineProperties& FillLineProperties() override;

    // Null when no root is held, so callers test it first. The document keeps ownership.
    CRoot* Get() override { return m_root.get(); }
    CNode* GetAsNode() override { return m_root.get(); }
    const CRoot* Get() const override { return m_root.get(); }
    const CNode* GetAsNode() const override { return m_root.get(); }
    // The previous tree is released here, so raw node pointers into it must not be kept across the
    // call.
    void Set(std::unique_ptr<CRoot> root) override { m_root = std::move(root); }
    // Null clears the tree. A node that is not a CRoot is destroyed with the parameter, and the
    // current tree stays.
    void Set(std::unique_ptr<CNode> node) override
    {
        if (!node) {
            m_root.reset();
            return;
        }
        // Ownership is released only after the cast succeeds; releasing first would leak a node of
        // another type.
        if (auto* root = dynamic_cast<CRoot*>(node.get())) {
            node.release();
            m_root.reset(root);
        }
    }
    // Needs a root to be present, as there is no null test; Get() is the form for callers that
    // cannot be sure.
    operator CRoot&() override { return *m_root; }
    operator const CRoot&() const override { return *m_root; }
    std::unique_ptr<CRoot> CloneAndFinalise() const override { return m_root ? m_root->CloneRoot() : nullptr; }
    InsertFromVectorFilesStage InsertFromVectorFiles(const std::vector<std::wstring>& paths,
                                                     const InsertFromFileParams& params) override;
    InsertFromQuiltingFilesStage InsertFromQuiltingFiles(const std::vector<std::wstring>& paths,
                                                         const InsertFromFileParams& params) override;

private:
    // Declared in creation order: members go in reverse, so the facets are released
    // path first and undo last, and the root after them all.
    std::unique_ptr<CRoot> m_root;
    std::shared_ptr<UndoRedo_t> m_undo;
    std::shared_ptr<Bitmap_t> m_bitmap;
    std::shared_ptr<Properties_t> m_properties;
    std::shared_ptr<Multiply_t> m_multiply;
    std::shared_ptr<Selection_t> m_selection;
    std::unique_ptr<IEditing> m_editing;
    std::unique_ptr<IFillLineProperties> m_fillLine;
    std::unique_ptr<IPath> m_path;
};

} // namespace QorSoftware::Brushwise
