#pragma once
// The hoop catalogue as its users see it: manufacturers, machines and the hoops they
// take, hoop outlines, and references to hoops with their byte form. The catalogue
// itself implements IDatabase elsewhere. Lengths are in 0.1 mm.
#include "Fundamentals/CommonTypes.h"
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

struct FRect {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    friend bool operator==(const FRect&, const FRect&) = default;
};

struct Hoop {
    struct Multipart {
        std::uint32_t colour = 0; // 0xAARRGGBB as written; six digits give alpha 0
        CommonTypes::RectI area;  // centred on the hoop centre
        friend bool operator==(const Multipart&, const Multipart&) = default;
    };
    static constexpr std::uint8_t kJefSelectableUnknown = 255;

    std::string id;
    std::string type;
    std::string nameMm;
    std::string nameInch;
    std::string graphicId;
    optional<std::uint16_t> hoopIdZoru;
    optional<std::uint16_t> hoopIdPesJef;
    optional<std::uint16_t> fileVerPesJef;
    std::vector<Multipart> multiparts;
    std::vector<CommonTypes::RectI> overlapAreas;
    float naturalWidth = 0;
    float naturalHeight = 0;
    std::uint8_t isExportJefSelectableHoop = kJefSelectableUnknown;
};

struct Graphic {
    std::string id;
    FRect bbox; // the outline's extent in its own coordinates, centred on the hoop centre
    float posX = 0;
    float posY = 0;
};

// Where a hoop is drawn: a drawing target made for the call over the thread's current
// drawing context, or the drawing target (an IGraphics) passed as the context.
enum class DrawTarget : std::uint32_t { CurrentContext = 0, GivenGraphics = 2 };
// What is drawn of a hoop.
enum class QORHoopDrawType : std::uint32_t { Outline = 0, Markers = 1, OverlapAreas = 2, MultipartAreas = 3 };
struct DbDrawInfo {
    float penWidth = 1; // of the markers, in the coordinates the hoop is drawn in
    friend bool operator==(const DbDrawInfo&, const DbDrawInfo&) = default;
};

// 32-bit values; a stored byte may hold any other value, which counts as turned.
enum class HoopOrientation : std::uint32_t { Natural = 0, Rotated = 1 };

class IDatabase;

struct HoopRef {
    static constexpr std::uint32_t kDefaultSize = 1000;

    static HoopRef Make(const std::string& id, HoopOrientation orientation, std::uint32_t width,
                        std::uint32_t height, const std::string& uiHint, std::shared_ptr<const IDatabase> database);
    static HoopRef MakeEnterSizeHoop(std::uint32_t width, std::uint32_t height, const std::string& uiHint,
                                     std::shared_ptr<const IDatabase> database);

    std::string id;
    HoopOrientation orientation = HoopOrientation::Natural;
    std::string uiHint; // the machine id under which the hoop was chosen
    std::shared_ptr<const IDatabase> database;
    std::uint32_t width = kDefaultSize;  // 0.1 mm, as used
    std::uint32_t height = kDefaultSize;

    bool IsEnterSizeHoop() const { return id == kEnterSizeHoopId; }
    // A debugging check of references to the enter-size hoop; no effect.
    void EnterSizeAssertCheck() const;
    // Natural and turned exchange, with width and height; the enter-size hoop and any
    // other orientation value stay as they are.
    void SwapOrientation();
    // The hoop's overlap areas, and the areas of its parts, turned with a turned hoop
    // when asked; empty for a hoop the catalogue does not know or without catalogue.
    std::vector<CommonTypes::RectI> GetOverlapHoops(bool rotate) const;
    std::vector<CommonTypes::RectI> GetMultipartHoopAreas(bool rotate) const;
};

// The mark that starts the byte form of a reference.
inline constexpr char QorHoopRefV1[] = "%QOR_HOOPREF_V1%";
inline constexpr std::size_t kHoopRefMarkLength = sizeof(QorHoopRefV1) - 1;

// Mark, id and hint as 16-bit length and bytes, orientation byte, width and height:
// little-endian, without the catalogue. Null for an id or hint longer than a length
// field holds.
std::unique_ptr<std::vector<std::uint8_t>> HoopRefToBytes(const HoopRef& ref);
// Null for a wrong mark or bytes that end early; bytes after the height are ignored.
std::unique_ptr<HoopRef> HoopRefFromBytes(const std::vector<std::uint8_t>& bytes,
                                          std::shared_ptr<const IDatabase> database);

class IDatabase {
public:
    virtual ~IDatabase() = default;
    virtual std::vector<Manufacturer> GetManufacturers() const = 0;
    // In catalogue order; an engaged, non-empty manufacturer keeps only its machines.
    virtual std::vector<Machine> GetMachines(optional<std::string> manufacturer) const = 0;
    // The machines of one manufacturer; an empty text gives all machines.
    virtual std::vector<Machine> GetMachines(const std::string& manufacturer) const;
    virtual std::vector<std::string> GetHoopListForMachine(const std::string& machineId) const = 0;
    // The known ones among the ids, in the order asked.
    virtual std::vector<Hoop> GetHoops(const std::vector<std::string>& ids) const = 0;
    virtual std::vector<Hoop> GetHoops() const = 0;
    // An empty graphic for an unknown id.
    virtual Graphic GetGraphic(const std::string& graphicId) const = 0;
    // The outline text of the graphic; empty when there is none.
    virtual std::string GetXamlTxt(const std::string& graphicId) const = 0;
    virtual std::vector<Graphic> GetAllGraphics() const = 0;
    virtual HoopRef GetDefaultHoop(const std::shared_ptr<const IDatabase>& self) const = 0;
    // Draws one part of the hoop (width and height as used, turned with orientation 1),
    // fitted into the target rectangle when one is given; false when the hoop is
    // unknown (and the catalogue has no enter-size hoop) or nothing could be drawn.
    virtual bool Draw(const std::string& hoopId, float width, float height, DrawTarget target, QORHoopDrawType type,
                      const DbDrawInfo& info, void* context, const FRect* rect, HoopOrientation orientation) const = 0;
    // Each type in turn; stops at the first that fails. An empty list succeeds.
    virtual bool Draw(const std::string& hoopId, float width, float height, DrawTarget target,
                      const std::vector<QORHoopDrawType>& types, const DbDrawInfo& info, void* context,
                      const FRect* rect, HoopOrientation orientation) const;
    // Empty when unknown.
    virtual std::string GetHoopIdFromZoruId(std::uint16_t zoruId) const = 0;
    virtual optional<std::uint16_t> GetZoruIdFromHoopId(const std::string& hoopId) const = 0;
};

} // namespace QorSoftware::Hoops
