/*
 * Puts a shape's drawing or a piece of text into a document. Both ways build a separate tree that
 * the call owns, apply the create settings to it and hand it to PasteFromRoot with their own undo
 * label. The source drawing is only cloned, so it can be inserted again. Both give up with false
 * before the paste if no usable tree comes about.
 */
#include "Brushwise/Application/Editing.h"

#include "Brushwise/Application/ObjectCreateSettings.h"
#include "Brushwise/Application/PasteFromRoot.h"
#include "Brushwise/Draw/BoundingBoxes.h"
#include "Brushwise/Draw/TreeTransforms.h"
#include "Fundamentals/TextEncodings.h"

#include <string>

namespace QorSoftware::Brushwise {

namespace {

const Localization::LocalizableString kUndoInsertShape{"undo.insert.shape", "Insert Shape"};
const Localization::LocalizableString kUndoInsertLettering{"undo.insert.lettering", "Insert Lettering"};

// The group is named after the text without line ends, spaces and tabs.
std::wstring LetteringName(const std::wstring& text)
{
    std::wstring name = text;
    for (const wchar_t blank : {L'\n', L'\r', L' ', L'\t'})
        std::erase(name, blank);
    return name;
}

} // namespace

bool InsertShapeInto(IDocument& document, const DrawShape& shape, QorSoftware::Tools::ITools* tools,
                     const std::string& name)
{
    if (!shape.drawing)
        return false;
    const std::string nodeName = name.empty() ? "Shape " + std::to_string(shape.number) : name;
    std::unique_ptr<CNode> copy = shape.drawing->Clone();
    auto* root = dynamic_cast<CRoot*>(copy.get());
    if (!root)
        return false;
    // The new owner takes the pointer before the old one lets go, so the node has a single owner
    // again before the naming and the settings run.
    std::unique_ptr<CRoot> tree(root);
    copy.release();
    const std::wstring wide = Utf8ToUtf16(nodeName);
    for (CNode& node : NodeRange(*tree))
        node.SetName(wide);
    ApplyDrawObjectCreateSettings(document, *tree);
    return PasteFromRoot(&document, tools, std::move(tree), kUndoInsertShape);
}

bool InsertLetteringInto(IDocument& document, const TextParams& params, QorSoftware::Tools::ITools* tools)
{
    std::unique_ptr<CGroup> group = CreateTextGroupWithQorBezierPath(params, true);
    // A text of blanks gives an empty group: nothing to insert, and no undo step for it.
    if (!group || group->ChildCount() == 0)
        return false;
    if (std::wstring name = LetteringName(params.text); !name.empty())
        group->SetName(std::move(name));
    ApplyDrawObjectCreateSettings(document, *group);
    // Centres the text on the origin: a box with left 10 and width 40 moves by -30. A side of
    // zero, as a lone straight stroke may have, still counts; a side of -0.01 or less leaves the
    // group where it is.
    const RectF box = GetBBoxRecurse(*group, true, CMatrix3x3::Identity());
    if (box.width > -0.01f && box.height > -0.01f)
        ApplyMatrix(*group, CMatrix3x3::Translation(-(box.left + box.width * 0.5f), -(box.top + box.height * 0.5f)));
    auto root = std::make_unique<CRoot>();
    root->ChildAdd(std::unique_ptr<CNode>(std::move(group)));
    return PasteFromRoot(&document, tools, std::move(root), kUndoInsertLettering);
}

} // namespace QorSoftware::Brushwise
