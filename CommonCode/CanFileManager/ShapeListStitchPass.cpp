#include "CanFileManager/ShapeListStitchPass.h"

#include <atomic>

namespace ShapeListObjects {

namespace {
std::atomic<IShapeListStitchPass*> g_pass{nullptr};
}

IShapeListStitchPass* GetShapeListStitchPass() { return g_pass.load(); }
void SetShapeListStitchPass(IShapeListStitchPass* pass) { g_pass.store(pass); }

} // namespace ShapeListObjects
