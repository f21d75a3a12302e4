/*
 * Maps object type ids to functions that create the matching objects, in one shared table guarded
 * by one recursive lock. The first call of instance() builds the table, registers the built-in
 * types and then runs the registrars queued so far. A registrar added later runs at once. Create
 * looks up an id and calls its function.
 */
#include "CanFileManager/DesignObjectsFactory.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjectsCrosshatch.h"
#include "CanFileManager/DesignObjectsEchoMotif.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/DesignObjectsLegacyColumns.h"
#include "CanFileManager/DesignObjectsSatinLike.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/DesignObjectsSpecialty.h"
#include "CanFileManager/DesignObjects_AppliqueDrawing.h"
#include "CanFileManager/GroupObject.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/VadadAderFill/DesignObjectsVadadAderFill.h"
#include "Fundamentals/CriticalSection.h"

#include <algorithm>
#include <vector>

namespace ShapeListObjects::Factory {

namespace {

// Built on first use rather than by a static initialiser, so a lock taken during
// another library's static initialisation finds it ready.
QorSoftware::CriticalSection& Section()
{
    static QorSoftware::CriticalSection section("ShapeListObjects::Factory");
    return section;
}

// A local static, so AddRegistrar can be called from static initialisers in other units, whatever
// order they run in.
std::vector<Registrar>& Registrars()
{
    static std::vector<Registrar> registrars;
    return registrars;
}

// Null until the first instance() call, even during static initialisation. It also tells
// AddRegistrar whether the queued registrars have had their turn. The object is not deleted, so it
// stays usable while statics are destroyed.
FactorySingleton* g_instance = nullptr;

} // namespace

// The lock is held for the lifetime of the object, so it is released on early returns and
// exceptions too.
FactoryLock::FactoryLock() { Section().enter(); }

FactoryLock::~FactoryLock() { Section().leave(); }

FactorySingleton& FactorySingleton::instance()
{
    // The section is recursive, so registrars may take their own FactoryLock.
    FactoryLock lock;
    if (!g_instance) {
        // The pointer must be set before gRegisterCanTypes is built, because that constructor
        // calls instance() again on the same thread. The nested call then finds the pointer set
        // and returns. Otherwise it would come back to a static that is still being initialised,
        // which is undefined.
        g_instance = new FactorySingleton;
        // Run from the first use, not by a static initialiser, so a static link that
        // drops this unit's other symbols cannot drop the registration.
        static const RegisterCanTypes gRegisterCanTypes;
        (void)gRegisterCanTypes;
        // Runs after the built-in types, and Register keeps the first entry for an id, so a
        // registrar that wants to replace a built-in type must call UnRegister first.
        for (Registrar r : Registrars())
            r(lock);
    }
    return *g_instance;
}

void FactorySingleton::AddRegistrar(Registrar registrar)
{
    FactoryLock lock;
    auto& list = Registrars();
    // A registrar added twice is kept and run once.
    if (std::find(list.begin(), list.end(), registrar) != list.end())
        return;
    list.push_back(registrar);
    // The loop in instance() has already run by now, so a late registrar has to be called here or
    // its types would be missing.
    if (g_instance)
        registrar(lock);
}

// Ignores a null creator, and keeps the existing entry if the id is taken, since emplace does not
// overwrite. It takes no lock itself: RegisterCanTypes holds one around its calls, and registrars
// are handed one that is already held.
void FactorySingleton::Register(uint32_t id, Creator creator)
{
    if (creator)
        m_creators.emplace(id, creator);
}

void FactorySingleton::UnRegister(uint32_t id) { m_creators.erase(id); }

// Returns nullptr for an unknown id, so callers must check. The bool argument is not used. The
// lock stays held while the creator runs.
std::unique_ptr<MyObject> FactorySingleton::Create(uint32_t id, bool)
{
    FactoryLock lock;
    const auto it = m_creators.find(id);
    if (it == m_creators.end())
        return nullptr;
    return it->second();
}

// Returns a separate set of the ids in ascending order, which later registrations do not change.
std::set<uint32_t> FactorySingleton::RegisteredTypes() const
{
    std::set<uint32_t> ids;
    for (const auto& [id, creator] : m_creators)
        ids.insert(id);
    return ids;
}

} // namespace ShapeListObjects::Factory

namespace ShapeListObjects {

// Registers the built-in types as a side effect of construction. Building another one is harmless:
// instance() has filled the table by then, and repeated ids are ignored.
RegisterCanTypes::RegisterCanTypes()
{
    using Factory::ProductCreatorT;
    Factory::FactoryLock lock;
    auto& f = Factory::FactorySingleton::instance();
    // Ids in the order the stored files number them; 26 to 28, 34 and 36 have no class.
    const std::pair<ObjectTypes, Factory::Creator> table[] = {
        {ObjectTypes::NormalStitch, &ProductCreatorT<SNormalStitch>},
        {ObjectTypes::JumpStitch, &ProductCreatorT<SJumpStitch>},
        {ObjectTypes::RunningStitch, &ProductCreatorT<SRunningStitch>},
        {ObjectTypes::DoubleStitch, &ProductCreatorT<SDoubleStitch>},
        {ObjectTypes::TripleStitch, &ProductCreatorT<STripleStitch>},
        {ObjectTypes::MotifLine, &ProductCreatorT<SMotifLine>},
        {ObjectTypes::LegacyCircleStitch, &ProductCreatorT<_Legacy_SCircleStitch>},
        {ObjectTypes::StopStitch, &ProductCreatorT<SStopStitch>},
        {ObjectTypes::ColourStitch, &ProductCreatorT<SColourStitch>},
        {ObjectTypes::TieStitch, &ProductCreatorT<STieStitch>},
        {ObjectTypes::LegacyColumnStitch, &ProductCreatorT<_Legacy_SColumnStitch>},
        {ObjectTypes::LegacyCurvedColumn, &ProductCreatorT<_Legacy_SCurvedColumn>},
        {ObjectTypes::SatinArea, &ProductCreatorT<SSatinArea>},
        {ObjectTypes::LegacyCurvedFeather, &ProductCreatorT<_Legacy_SCurvedFeather>},
        {ObjectTypes::LegacyCircleColumn, &ProductCreatorT<_Legacy_SCircleColumn>},
        {ObjectTypes::SatinLine, &ProductCreatorT<SSatinLine>},
        {ObjectTypes::LegacyCurvedFeatherOneSide, &ProductCreatorT<_Legacy_SCurvedFeatherOneSide>},
        {ObjectTypes::FillStitch, &ProductCreatorT<SFillStitch>},
        {ObjectTypes::MotifFill, &ProductCreatorT<SMotifFill>},
        {ObjectTypes::SpecialityFill, &ProductCreatorT<SSpecialityFill>},
        {ObjectTypes::ContinuousSatin, &ProductCreatorT<SContinuousSatin>},
        {ObjectTypes::Area, &ProductCreatorT<SArea>},
        {ObjectTypes::TaperedMotifs, &ProductCreatorT<STaperedMotifs>},
        {ObjectTypes::RichelieuBars, &ProductCreatorT<SRichelieuBars>},
        {ObjectTypes::CrosshatchFill, &ProductCreatorT<SCrosshatchFill>},
        {ObjectTypes::FeatheredSatin, &ProductCreatorT<SFeatheredSatin>},
        {ObjectTypes::ContinuousSatinLike, &ProductCreatorT<SContinuousSatinLike>},
        {ObjectTypes::Alignment, &ProductCreatorT<SAlignment>},
        {ObjectTypes::DoubleStitchZZR, &ProductCreatorT<SDoubleStitchZZR>},
        {ObjectTypes::VadadAderFill, &ProductCreatorT<SVadadAderFill>},
        {ObjectTypes::EchoFill, &ProductCreatorT<SEchoFill>},
        {ObjectTypes::CurvedCrosshatchFill, &ProductCreatorT<SCurvedCrosshatchFill>},
        {ObjectTypes::AppliqueDrawing, &ProductCreatorT<SAppliqueDrawing>},
        {ObjectTypes::Group, &ProductCreatorT<_SGroup_>},
        {ObjectTypes::SpecialityFill0, &SpecialityFillCreator<0>},
        {ObjectTypes::SpecialityFill1, &SpecialityFillCreator<1>},
        {ObjectTypes::SpecialityFill2, &SpecialityFillCreator<2>},
        {ObjectTypes::SpecialityFill3, &SpecialityFillCreator<3>},
        {ObjectTypes::SpecialityFill4, &SpecialityFillCreator<4>},
    };
    // A new object type needs a row in the table above. A row that repeats an id is dropped
    // without an error, and the earlier one stays.
    for (const auto& [id, creator] : table)
        f.Register(uint32_t(id), creator);
}

} // namespace ShapeListObjects
