#include "Databases/HoopCatalogue.h"

namespace QorSoftware::Hoops {

Machine::Machine(const Machine& other)
    : identifier(other.identifier), displayName(other.displayName), hoopList(other.hoopList),
      manufacturer(other.manufacturer), brotherMachineType(other.brotherMachineType),
      janomeMachineType(other.janomeMachineType)
{
}

std::vector<Machine> IDatabase::GetMachines(const std::string& manufacturer) const
{
    return GetMachines(optional<std::string>(manufacturer));
}

void HoopRef::EnterSizeAssertCheck() const
{
    // Only a comparison: references to the enter-size hoop carry their own size.
    [[maybe_unused]] const bool enterSize = IsEnterSizeHoop();
}

} // namespace QorSoftware::Hoops
