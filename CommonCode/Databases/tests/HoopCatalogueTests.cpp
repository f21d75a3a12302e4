#include "Databases/HoopCatalogue.h"

#include <gtest/gtest.h>

using namespace QorSoftware;
using namespace QorSoftware::Hoops;

namespace {
// A catalogue of three machines of two manufacturers.
class FakeCatalogue : public IDatabase {
public:
    using IDatabase::GetMachines;
    std::vector<Manufacturer> GetManufacturers() const override { return {{"acme", "Acme"}, {"zed", "Zed"}}; }
    std::vector<Machine> GetMachines(optional<std::string> manufacturer) const override
    {
        std::vector<Machine> out;
        for (const Machine& m : m_machines)
            if (!manufacturer || manufacturer->empty() || m.manufacturer == *manufacturer)
                out.push_back(m);
        return out;
    }
    std::vector<std::string> GetHoopListForMachine(const std::string& id) const override
    {
        for (const Machine& m : m_machines)
            if (m.identifier == id)
                return m.hoopList;
        return {};
    }
    HoopRef GetDefaultHoop(const std::shared_ptr<const IDatabase>& self) const override
    {
        HoopRef ref;
        ref.id = "H1";
        ref.database = self;
        return ref;
    }
    std::string GetHoopIdFromZoruId(std::uint16_t) const override { return {}; }
    optional<std::uint16_t> GetZoruIdFromHoopId(const std::string&) const override { return nullopt; }

    std::vector<Machine> m_machines = [] {
        Machine a;
        a.identifier = "a1";
        a.displayName = "A One";
        a.hoopList = {"H1", "H2"};
        a.manufacturer = "acme";
        a.brotherMachineType = std::string("PES1");
        Machine b = a;
        b.identifier = "z1";
        b.manufacturer = "zed";
        b.brotherMachineType = nullopt;
        b.janomeMachineType = std::string("J");
        Machine c = a;
        c.identifier = "a2";
        return std::vector<Machine>{a, b, c};
    }();
};
} // namespace

TEST(HoopCatalogue, MachinesOfOneManufacturerOrAll)
{
    const auto db = std::make_shared<const FakeCatalogue>();
    const IDatabase& catalogue = *db;
    const auto acme = catalogue.GetMachines(std::string("acme"));
    ASSERT_EQ(acme.size(), 2u);
    EXPECT_EQ(acme[0].identifier, "a1");
    EXPECT_EQ(acme[1].identifier, "a2");
    EXPECT_EQ(catalogue.GetMachines(std::string()), catalogue.GetMachines(optional<std::string>()));
    EXPECT_EQ(catalogue.GetMachines(std::string()).size(), 3u);
    EXPECT_TRUE(catalogue.GetMachines(std::string("none")).empty());
    EXPECT_EQ(catalogue.GetDefaultHoop(db).database, db);
}

TEST(HoopCatalogue, CopiedMachineKeepsEveryMember)
{
    const FakeCatalogue catalogue;
    for (const Machine& m : catalogue.m_machines) {
        const Machine copy(m);
        EXPECT_EQ(copy, m);
        EXPECT_EQ(copy.brotherMachineType.has_value(), m.brotherMachineType.has_value());
        EXPECT_EQ(copy.janomeMachineType.has_value(), m.janomeMachineType.has_value());
        EXPECT_EQ(copy.hoopList, m.hoopList);
    }
    HoopRef ref;
    EXPECT_EQ(ref.width, 1000u);
    ref.id = kEnterSizeHoopId;
    EXPECT_TRUE(ref.IsEnterSizeHoop());
    ref.EnterSizeAssertCheck(); // no effect
    EXPECT_EQ(ref.id, kEnterSizeHoopId);
}
