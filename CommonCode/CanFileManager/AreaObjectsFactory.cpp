/*
 * Holds the current area objects factory in one atomic pointer, so that setting and fetching it
 * need no lock.
 */
#include "CanFileManager/AreaObjectsFactory.h"

#include <atomic>

namespace ShapeListObjects {

namespace {
std::atomic<IAreaObjectsFactory*> g_factory{&DefaultAreaObjectsFactory()};
}

IAreaObjectsFactory* GetAreaObjectsFactory() { return g_factory.load(); }
void SetAreaObjectsFactory(IAreaObjectsFactory* factory) { g_factory.store(factory); }

} // namespace ShapeListObjects
