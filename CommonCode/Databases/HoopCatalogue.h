#pragma once
// The hoop catalogue as its users see it: manufacturers, machines and the hoops they
// take, and references to hoops. The catalogue itself implements IDatabase elsewhere.
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::Hoops {

inline constexpr const char* kEnterSizeHoopId = "ENTER_SIZE_HOOP";

struct Manufacturer {
    std::string id;
    std::string displayName;
    friend bool operator==(const Manufacturer&, const Manufacturer&) = default;
};

struct Machine {
    Machine() = default;
    // Member by member, optional members with their engaged flags.
    Machine(const Machine& other);
    Machine& operator=(const Machine&) = default;

    std::string identifier;
    std::string displayName;
    std::vector<std::string> hoopList;
    std::string manufacturer;
    optional<std::string> brotherMachineType;
    optional<std::string> janomeMachineType;
    friend bool operator==(const Machine&, const Machine&) = default;
};

enum class HoopOrientation : std::uint32_t { Natural = 0, Rotated = 1 };

class IDatabase;

struct HoopRef {
    static constexpr std::uint32_t kDefaultSize = 1000;

    std::string id;
    HoopOrientation orientation = HoopOrientation::Natural;
    std::string uiHint; // the machine id under which the hoop was chosen
    std::shared_ptr<const IDatabase> database;
    std::uint32_t width = kDefaultSize;  // 0.1 mm, as used
    std::uint32_t height = kDefaultSize;

    bool IsEnterSizeHoop() const { return id == kEnterSizeHoopId; }
    // A debugging check of references to the enter-size hoop; no effect.
    void EnterSizeAssertCheck() const;
};

class IDatabase {
public:
    virtual ~IDatabase() = default;
    virtual std::vector<Manufacturer> GetManufacturers() const = 0;
    // In catalogue order; an engaged, non-empty manufacturer keeps only its machines.
    virtual std::vector<Machine> GetMachines(optional<std::string> manufacturer) const = 0;
    // The machines of one manufacturer; an empty text gives all machines.
    virtual std::vector<Machine> GetMachines(const std::string& manufacturer) const;
    virtual std::vector<std::string> GetHoopListForMachine(const std::string& machineId) const = 0;
    virtual HoopRef GetDefaultHoop(const std::shared_ptr<const IDatabase>& self) const = 0;
    // Empty when unknown.
    virtual std::string GetHoopIdFromZoruId(std::uint16_t zoruId) const = 0;
    virtual optional<std::uint16_t> GetZoruIdFromHoopId(const std::string& hoopId) const = 0;
};

} // namespace QorSoftware::Hoops
