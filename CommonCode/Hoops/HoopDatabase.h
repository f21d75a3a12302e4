#pragma once
// The hoop catalogue over its four JSON documents (hoops, manufacturers, machines,
// graphics) and a source of outline texts: a folder of "<graphic id>.xaml.txt" files or
// a callable. Members are looked up without adding any, so one catalogue serves
// several threads. Required members that are missing or not numbers make the query
// throw the JSON reader's error.
#include "Databases/HoopCatalogue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::Hoops {

using OutlineSource = std::function<std::string(const std::string& graphicId)>;

class CDatabase : public IDatabase {
public:
    // Reads the documents from their files (a file that cannot be read gives an empty
    // document); outline files come from the folder. Throws on a document the JSON
    // reader rejects.
    CDatabase(const std::string& hoopsPath, const std::string& manufacturersPath, const std::string& machinesPath,
              const std::string& graphicsPath, const std::string& outlineFolder);
    // Parses the document texts; outline texts come from the source.
    CDatabase(const std::string& hoops, const std::string& manufacturers, const std::string& machines,
              const std::string& graphics, OutlineSource source);
    ~CDatabase() override;

    using IDatabase::GetMachines;
    std::vector<Manufacturer> GetManufacturers() const override;
    std::vector<Machine> GetMachines(optional<std::string> manufacturer) const override;
    std::vector<std::string> GetHoopListForMachine(const std::string& machineId) const override;
    std::vector<Hoop> GetHoops(const std::vector<std::string>& ids) const override;
    std::vector<Hoop> GetHoops() const override;
    Graphic GetGraphic(const std::string& graphicId) const override;
    std::string GetXamlTxt(const std::string& graphicId) const override;
    std::vector<Graphic> GetAllGraphics() const override;
    HoopRef GetDefaultHoop(const std::shared_ptr<const IDatabase>& self) const override;
    using IDatabase::Draw;
    bool Draw(const std::string& hoopId, float width, float height, DrawTarget target, QORHoopDrawType type,
              const DbDrawInfo& info, void* context, const FRect* rect, HoopOrientation orientation) const override;
    std::string GetHoopIdFromZoruId(std::uint16_t zoruId) const override;
    optional<std::uint16_t> GetZoruIdFromHoopId(const std::string& hoopId) const override;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

std::unique_ptr<IDatabase> MakeHoopsDb(const std::string& hoopsPath, const std::string& manufacturersPath,
                                       const std::string& machinesPath, const std::string& graphicsPath,
                                       const std::string& outlineFolder);
std::unique_ptr<IDatabase> MakeHoopsDb(const std::string& hoops, const std::string& manufacturers,
                                       const std::string& machines, const std::string& graphics,
                                       OutlineSource source);

// "x,y,w,h;#colour;" pairs; nothing unless the pieces pair up.
std::vector<Hoop::Multipart> ParseMultiparts(const std::string& text);
// "x,y,w,h;" pieces as (x, y, x + w, y + h).
std::vector<CommonTypes::RectI> ParseRects(const std::string& text);

enum HoopFallback : int { kHoopFound = 0, kHoopEnterSize = 1, kHoopNotFound = 2 };
// The hoop, or else the enter-size hoop with the given non-zero width and height.
int GetHoopWithFallback(const IDatabase& db, const std::string& hoopId, Hoop& out, std::uint32_t width,
                        std::uint32_t height);
// The machine's display name, which the user interface shows as its hoop group.
optional<std::string> HoopGroupFromMachineID(const IDatabase& db, const std::string& machineId);

} // namespace QorSoftware::Hoops
