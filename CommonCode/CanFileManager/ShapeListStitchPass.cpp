#include "CanFileManager/ShapeListStitchPass.h"

#include "CanFileManager/ShapeList.h"

#include <atomic>

namespace ShapeListObjects {

namespace {
std::atomic<IShapeListStitchPass*> g_pass{nullptr};
}

IShapeListStitchPass* GetShapeListStitchPass() { return g_pass.load(); }
void SetShapeListStitchPass(IShapeListStitchPass* pass) { g_pass.store(pass); }

void CShapeList::CreateStitchesFinal(const CreateStitchesParams& params, QorSoftware::Qh4::IEmbSubDesign& design) const
{
    if (IShapeListStitchPass* pass = GetShapeListStitchPass())
        pass->CreateStitchesFinal(*this, params, design);
}

} // namespace ShapeListObjects
