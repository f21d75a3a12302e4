#include "Brushwise/Application/Editing.h"

#include "Brushwise/Application/ObjectCreateSettings.h"
#include "Brushwise/Application/PasteFromRoot.h"
#include "Fundamentals/TextEncodings.h"

#include <string>

namespace QorSoftware::Brushwise {

namespace {

const Localization::LocalizableString kUndoInsertShape{"undo.insert.shape", "Insert Shape"};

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
    std::unique_ptr<CRoot> tree(root);
    copy.release();
    const std::wstring wide = Utf8ToUtf16(nodeName);
    for (CNode& node : NodeRange(*tree))
        node.SetName(wide);
    ApplyDrawObjectCreateSettings(document, *tree);
    return PasteFromRoot(&document, tools, std::move(tree), kUndoInsertShape);
}

} // namespace QorSoftware::Brushwise
