/*
 * Answers queries about hoops, machines, manufacturers and graphics from four JSON documents that
 * are parsed once, in the constructor, and only read afterwards. Each query builds fresh value
 * objects from the records, so callers never hold references into the documents. Hoop and machine
 * records refer to others by id: a machine's hoop list feeds GetHoops, and a hoop's graphic id
 * feeds GetGraphic and GetXamlTxt. The only state changed after construction is the process-wide
 * outline cache, which has its own mutex. Drawing is handed on to DrawHoopOnto, which calls back
 * into these queries.
 */
#include "Hoops/HoopDatabase.h"

#include "Fundamentals/Json/JsonNode.h"
#include "Fundamentals/Json/JsonParser.h"
#include "Fundamentals/Tokenize.h"
#include "Hoops/GraphicsDirect.h"
#include "Hoops/HoopDrawing.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace QorSoftware::Hoops {

namespace {

using Json::CShNode;

// Outline files are a few kilobytes; anything past this is not an outline.
constexpr long kMaxOutlineBytes = 16L << 20;
constexpr const char* kOutlineSuffix = ".xaml.txt";
constexpr const char* kDefaultMachine = "zovudezar";
constexpr std::uint32_t kEnterSizeWidth = 2600;
constexpr std::uint32_t kEnterSizeHeight = 2000;

// The hoops a new document prefers, by natural size, among those of the default machine.
struct DefaultHoopChoice {
    float width;
    float height;
    bool turned;
};
// Tried from left to right, so an earlier size wins wherever it stands in the machine's hoop list.
// The sizes are whole numbers that a float holds exactly, which is what lets GetDefaultHoop
// compare with plain inequality.
constexpr DefaultHoopChoice kDefaultHoopChoices[] = {{2000, 2600, true}, {1500, 2400, false}, {1000, 1700, false}};

// The one outline read last from a file, shared by every catalogue of the process.
struct CXamlCache {
    std::string graphicId;
    std::string text;
    bool filled = false;
};
// Guards g_xamlCache. Hold it for every read or write of the cache, but not while reading a file
// or calling an outline source.
std::mutex g_csHoopGraphicBytes;
CXamlCache g_xamlCache;

// Turns a missing member into std::out_of_range carrying the key's name, so a query fails as a
// whole instead of returning a half-filled object.
CShNode Required(const CShNode& record, const char* key)
{
    CShNode member = record.TryGetNodeForKey(key);
    if (!member)
        throw std::out_of_range(key);
    return member;
}

// A missing member and an empty text look the same to the caller; DrawHoopOnto relies on this to
// fall back from an empty graphic id to the hoop's id.
std::string OptionalText(const CShNode& record, const char* key)
{
    const CShNode member = record.TryGetNodeForKey(key);
    return member ? member.asString() : std::string();
}

// Saturates instead of wrapping: 2147483657 becomes 2147483647.
std::int32_t Clamped(std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }

// x,y,w,h: four integers, any one non-blank character between them, blanks skipped;
// what cannot be read is 0, and every value and corner stays within 32 bits.
CommonTypes::RectI ParseRect(const std::string& piece)
{
    std::istringstream in(piece);
    // The classic locale has no digit grouping. Under a global locale that groups with commas, the
    // separators of "10,20,30,40" could be read as part of one number.
    in.imbue(std::locale::classic());
    // Extraction stops at the first failure and leaves the later values as they were, so these
    // zeros are the result for a short piece: "12,5" gives the empty rectangle (12, 5, 12, 5).
    std::int64_t v[4] = {0, 0, 0, 0};
    char separator = 0;
    in >> v[0] >> separator >> v[1] >> separator >> v[2] >> separator >> v[3];
    // Limiting the inputs first also means the 64-bit sums below cannot overflow.
    for (auto& value : v) // a failed extraction may leave the type's limit
        value = std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX);
    // Width and height become the right and bottom edges: "10,20,30,40" gives (10, 20, 40, 60).
    return {Clamped(v[0]), Clamped(v[1]), Clamped(v[0] + v[2]), Clamped(v[1] + v[3])};
}

// Drops every '#' and reads the rest as hexadecimal up to the first character that is no hex
// digit: "#FF8000" gives 0x00FF8000. Text without leading hex digits gives 0. No alpha is added
// here; DrawMarkers sets it itself.
std::uint32_t ParseColour(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '#'), text.end());
    return static_cast<std::uint32_t>(std::strtoull(text.c_str(), nullptr, 16));
}

// A graphic id names a file in the outline folder, never a path out of it.
bool IsPlainFileName(const std::string& id)
{
    // A zero byte inside the id would end the path early at fopen and cut off the suffix, so it is
    // refused along with slashes and "..". An empty id is refused too.
    return !id.empty() && id.find('/') == std::string::npos && id.find('\0') == std::string::npos &&
           id.find("..") == std::string::npos;
}

// Returns the whole file or nothing. An unopenable, empty, oversized or partly read file gives the
// empty string, which GetXamlTxt takes as "no outline".
std::string ReadOutlineFile(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return {};
    std::string text;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        // ftell gives -1 on failure, which the size > 0 test below turns away before the value is
        // used as a length.
        const long size = std::ftell(file);
        if (size > 0 && size <= kMaxOutlineBytes && std::fseek(file, 0, SEEK_SET) == 0) {
            text.resize(static_cast<std::size_t>(size));
            // A short read discards everything, so a truncated outline is neither drawn nor
            // cached.
            if (std::fread(text.data(), 1, text.size(), file) != text.size())
                text.clear();
        }
    }
    std::fclose(file);
    return text;
}

// Keeps the low 16 bits without a range check: 65537 becomes 1 and -1 becomes 65535. Both id
// lookups below narrow the same way as GetHoops, so their values agree.
std::uint16_t Low16(std::int32_t v) { return static_cast<std::uint16_t>(v); }

} // namespace

struct CDatabase::Impl {
    CShNode hoops;
    CShNode manufacturers;
    CShNode machines;
    CShNode graphics;
    std::string outlineFolder;
    // Empty when the catalogue was built on a folder. GetXamlTxt tests this to choose between the
    // source and outlineFolder.
    OutlineSource source;
};

CDatabase::CDatabase(const std::string& hoopsPath, const std::string& manufacturersPath,
                     const std::string& machinesPath, const std::string& graphicsPath,
                     const std::string& outlineFolder)
    : m(std::make_unique<Impl>())
{
    // A document the parser rejects throws here, so no partly loaded catalogue comes into being.
    // The source stays empty, which sends GetXamlTxt to the folder.
    m->hoops = Json::ParseFromFile(hoopsPath);
    m->manufacturers = Json::ParseFromFile(manufacturersPath);
    m->machines = Json::ParseFromFile(machinesPath);
    m->graphics = Json::ParseFromFile(graphicsPath);
    m->outlineFolder = outlineFolder;
}

CDatabase::CDatabase(const std::string& hoops, const std::string& manufacturers, const std::string& machines,
                     const std::string& graphics, OutlineSource source)
    : m(std::make_unique<Impl>())
{
    m->hoops = Json::Parse(hoops);
    m->manufacturers = Json::Parse(manufacturers);
    m->machines = Json::Parse(machines);
    m->graphics = Json::Parse(graphics);
    m->source = std::move(source);
}

// Defined here rather than in the header because unique_ptr needs the complete Impl to destroy it.
CDatabase::~CDatabase() = default;

std::vector<Manufacturer> CDatabase::GetManufacturers() const
{
    std::vector<Manufacturer> out;
    // A manufacturer without a displayName makes the whole query throw.
    for (const std::string& id : m->manufacturers.keys(true))
        out.push_back({id, Required(m->manufacturers.TryGetNodeForKey(id), "displayName").asString()});
    return out;
}

std::vector<Machine> CDatabase::GetMachines(optional<std::string> manufacturer) const
{
    std::vector<Machine> out;
    for (const std::string& id : m->machines.keys(true)) {
        const CShNode record = m->machines.TryGetNodeForKey(id);
        Machine machine;
        machine.manufacturer = Required(record, "manufacturer").asString();
        // No manufacturer and an empty one both mean no filter. The manufacturer member is read
        // before this test, so a record lacking it throws even when another maker was asked for;
        // the remaining members are read only for machines that pass.
        if (manufacturer && !manufacturer->empty() && machine.manufacturer != *manufacturer)
            continue;
        machine.identifier = id;
        machine.displayName = Required(record, "displayName").asString();
        machine.hoopList = Tokenize(Required(record, "hoopList").asString(), ";", false);
        // The two machine types are optional and keep the default of Machine when the record has
        // none.
        if (const CShNode brother = record.TryGetNodeForKey("brotherMachineType"))
            machine.brotherMachineType = brother.asString();
        if (const CShNode janome = record.TryGetNodeForKey("janomeMachineType"))
            machine.janomeMachineType = janome.asString();
        out.push_back(std::move(machine));
    }
    return out;
}

std::vector<std::string> CDatabase::GetHoopListForMachine(const std::string& machineId) const
{
    // Unlike GetMachines, this reports no errors: an unknown machine, a missing hoopList and an
    // unreadable one all give an empty list. GetDefaultHoop then ends at the enter-size hoop.
    try {
        const CShNode record = m->machines.TryGetNodeForKey(machineId);
        if (!record)
            return {};
        return Tokenize(Required(record, "hoopList").asString(), ";", false);
    } catch (const std::exception&) {
        return {};
    }
}

// The result follows the order of the ids, repeats a hoop whose id is repeated and leaves out
// unknown ids. It can therefore be shorter than the input, so match results by Hoop::id and not by
// position. A known record lacking a required member throws and loses the whole result.
std::vector<Hoop> CDatabase::GetHoops(const std::vector<std::string>& ids) const
{
    std::vector<Hoop> out;
    for (const std::string& id : ids) {
        const CShNode record = m->hoops.TryGetNodeForKey(id);
        if (!record)
            continue;
        Hoop hoop;
        hoop.id = id;
        hoop.nameMm = Required(record, "nameMm").asString();
        hoop.nameInch = Required(record, "nameInch").asString();
        hoop.type = OptionalText(record, "type");
        hoop.graphicId = OptionalText(record, "graphicId");
        hoop.naturalWidth = static_cast<float>(Required(record, "naturalWidth").asDouble());
        hoop.naturalHeight = static_cast<float>(Required(record, "naturalHeight").asDouble());
        if (const CShNode parts = record.TryGetNodeForKey("multiparts"))
            hoop.multiparts = ParseMultiparts(parts.asString());
        if (const CShNode areas = record.TryGetNodeForKey("overlapAreas"))
            hoop.overlapAreas = ParseRects(areas.asString());
        if (const CShNode zoru = record.TryGetNodeForKey("hoopIdZoru"))
            hoop.hoopIdZoru = Low16(zoru.asInt());
        // This id is read through asHex, unlike the decimal-style asInt of its neighbours, and
        // then cut to 16 bits.
        if (const CShNode pesJef = record.TryGetNodeForKey("hoopIdPesJef"))
            hoop.hoopIdPesJef = static_cast<std::uint16_t>(Json::asHex(pesJef));
        if (const CShNode version = record.TryGetNodeForKey("fileVerPesJef"))
            hoop.fileVerPesJef = Low16(version.asInt());
        // Any non-zero number counts as 1. The inner try keeps an unreadable flag from failing the
        // whole query, which the other members would do.
        if (const CShNode jef = record.TryGetNodeForKey("isExportJefSelectableHoop")) {
            try {
                hoop.isExportJefSelectableHoop = jef.asInt() != 0 ? 1 : 0;
            } catch (const std::exception&) {
                // Not a number: the flag stays unknown.
            }
        }
        out.push_back(std::move(hoop));
    }
    return out;
}

std::vector<Hoop> CDatabase::GetHoops() const { return GetHoops(m->hoops.keys(true)); }

Graphic CDatabase::GetGraphic(const std::string& graphicId) const
{
    const CShNode record = m->graphics.TryGetNodeForKey(graphicId);
    // An unknown id gives a default Graphic, whose id was not set from the request, and no error.
    // A known record with a bad box throws instead.
    if (!record)
        return {};
    Graphic graphic;
    graphic.id = graphicId;
    const auto box = Tokenize(Required(record, "BBox").asString(), ",", false);
    // Four numbers are needed, in the order left, top, right, bottom; further ones are ignored.
    // Text that strtod cannot read counts as 0.
    if (box.size() < 4)
        throw std::out_of_range("BBox");
    graphic.bbox = {static_cast<float>(std::strtod(box[0].c_str(), nullptr)),
                    static_cast<float>(std::strtod(box[1].c_str(), nullptr)),
                    static_cast<float>(std::strtod(box[2].c_str(), nullptr)),
                    static_cast<float>(std::strtod(box[3].c_str(), nullptr))};
    if (const CShNode x = record.TryGetNodeForKey("posX"))
        graphic.posX = static_cast<float>(x.asDouble());
    if (const CShNode y = record.TryGetNodeForKey("posY"))
        graphic.posY = static_cast<float>(y.asDouble());
    return graphic;
}

// Looks in three places in order: the shared cache, then the source if there is one, then the
// folder. Only folder texts are stored in the cache; a source is asked again on each call that the
// cache does not answer.
std::string CDatabase::GetXamlTxt(const std::string& graphicId) const
{
    {
        std::lock_guard lock(g_csHoopGraphicBytes);
        // The filled flag keeps an empty graphicId from matching the cache before anything has
        // been stored in it.
        if (g_xamlCache.filled && g_xamlCache.graphicId == graphicId)
            return g_xamlCache.text;
    }
    if (m->source)
        return m->source(graphicId);
    if (!IsPlainFileName(graphicId))
        return {};
    std::string text = ReadOutlineFile(m->outlineFolder + "/" + graphicId + kOutlineSuffix);
    // A failed read is not cached, so a later call tries the file again and the previous entry
    // stays.
    if (text.empty())
        return {};
    // The lock is taken afresh because the file was read without it. Two threads may read the same
    // file at once; the later one simply replaces the entry.
    std::lock_guard lock(g_csHoopGraphicBytes);
    g_xamlCache = {graphicId, text, true};
    return text;
}

std::vector<Graphic> CDatabase::GetAllGraphics() const
{
    std::vector<Graphic> out;
    if (!m->graphics)
        return out;
    // Throws if any one graphic has a missing or short BBox.
    for (const std::string& id : m->graphics.keys(true))
        out.push_back(GetGraphic(id));
    return out;
}

HoopRef CDatabase::GetDefaultHoop(const std::shared_ptr<const IDatabase>& self) const
{
    if (self) {
        // Queries go through self, not this, so the hoops come from the same catalogue that is
        // handed to the HoopRef.
        const auto list = self->GetHoopListForMachine(kDefaultMachine);
        const auto hoops = self->GetHoops(list);
        // Sizes are the outer loop and hoops the inner one: a 2000 by 2600 hoop at the end of the
        // list beats a 1500 by 2400 one at its start. Among hoops of equal size the first in the
        // list wins.
        for (const DefaultHoopChoice& choice : kDefaultHoopChoices) {
            for (const Hoop& hoop : hoops) {
                if (hoop.naturalWidth != choice.width || hoop.naturalHeight != choice.height)
                    continue;
                const auto rounded = [](float v) {
                    return v > 0 ? static_cast<std::uint32_t>(v + 0.5f) : 0u;
                };
                HoopRef ref = HoopRef::Make(hoop.id, HoopOrientation::Natural, rounded(hoop.naturalWidth),
                                            rounded(hoop.naturalHeight), kDefaultMachine, self);
                // The reference is made in natural orientation first and then swapped, so the 2000
                // by 2600 hoop is handed out turned.
                if (choice.turned)
                    ref.SwapOrientation();
                return ref;
            }
        }
    }
    // Reached without a catalogue, with an empty hoop list, or when no hoop has one of the
    // preferred sizes.
    return HoopRef::MakeEnterSizeHoop(kEnterSizeWidth, kEnterSizeHeight, kDefaultMachine, self);
}

bool CDatabase::Draw(const std::string& hoopId, float width, float height, DrawTarget target, QORHoopDrawType type,
                     const DbDrawInfo& info, void* context, const FRect* rect, HoopOrientation orientation) const
{
    if (target == DrawTarget::GivenGraphics) {
        if (context == nullptr)
            return false;
        // The void pointer must have been made from an IGraphics pointer. One made from a derived
        // class pointer may hold a different address, and this cast could not correct it.
        return DrawHoopOnto(*this, hoopId, width, height, type, info, *static_cast<Drawing::IGraphics*>(context), rect,
                            orientation);
    }
    // Targets other than these two draw nothing and answer false.
    if (target != DrawTarget::CurrentContext)
        return false;
    const auto backEnd = Drawing::OSX::MakeOSXGraphics1();
    return DrawHoopOnto(*this, hoopId, width, height, type, info, *backEnd, rect, orientation);
}

// Returns the key of the first matching record, or an empty string. The try sits inside the loop
// so that one bad record does not end the search.
std::string CDatabase::GetHoopIdFromZoruId(std::uint16_t zoruId) const
{
    for (const std::string& id : m->hoops.keys(false)) {
        try {
            const CShNode zoru = m->hoops.TryGetNodeForKey(id).TryGetNodeForKey("hoopIdZoru");
            if (zoru && Low16(zoru.asInt()) == zoruId)
                return id;
        } catch (const std::exception&) {
            // An unreadable record is passed over.
        }
    }
    return {};
}

optional<std::uint16_t> CDatabase::GetZoruIdFromHoopId(const std::string& hoopId) const
{
    for (const std::string& id : m->hoops.keys(false)) {
        try {
            const CShNode record = m->hoops.TryGetNodeForKey(id);
            const CShNode other = record.TryGetNodeForKey("hoopId");
            // Compares the record's own hoopId member, not the key it is stored under. If the
            // matching record has no hoopIdZoru, Required throws, the catch passes it over and the
            // search goes on.
            if (other && other.asString() == hoopId)
                return Low16(Required(record, "hoopIdZoru").asInt());
        } catch (const std::exception&) {
            // An unreadable record is passed over.
        }
    }
    return nullopt;
}

std::unique_ptr<IDatabase> MakeHoopsDb(const std::string& hoopsPath, const std::string& manufacturersPath,
                                       const std::string& machinesPath, const std::string& graphicsPath,
                                       const std::string& outlineFolder)
{
    return std::make_unique<CDatabase>(hoopsPath, manufacturersPath, machinesPath, graphicsPath, outlineFolder);
}

std::unique_ptr<IDatabase> MakeHoopsDb(const std::string& hoops, const std::string& manufacturers,
                                       const std::string& machines, const std::string& graphics,
                                       OutlineSource source)
{
    return std::make_unique<CDatabase>(hoops, manufacturers, machines, graphics, std::move(source));
}

std::vector<Hoop::Multipart> ParseMultiparts(const std::string& text)
{
    const auto pieces = Tokenize(text, ";", false);
    std::vector<Hoop::Multipart> parts;
    // An odd number of pieces would pair rectangles with the wrong colours, so the whole text is
    // dropped.
    if (pieces.size() < 2 || pieces.size() % 2 != 0)
        return parts;
    // The rectangle comes first and its colour second: "0,0,10,20" followed by "#FF0000" gives one
    // part with area (0, 0, 10, 20) and colour 0xFF0000.
    for (std::size_t i = 0; i < pieces.size(); i += 2)
        parts.push_back({ParseColour(pieces[i + 1]), ParseRect(pieces[i])});
    return parts;
}

std::vector<CommonTypes::RectI> ParseRects(const std::string& text)
{
    std::vector<CommonTypes::RectI> rects;
    for (const std::string& piece : Tokenize(text, ";", false))
        rects.push_back(ParseRect(piece));
    return rects;
}

int GetHoopWithFallback(const IDatabase& db, const std::string& hoopId, Hoop& out, std::uint32_t width,
                        std::uint32_t height)
{
    // Turns errors into kHoopNotFound. A requested hoop whose record is malformed therefore ends
    // there and does not fall back to the enter-size hoop.
    try {
        const auto found = db.GetHoops({hoopId});
        if (!found.empty()) {
            out = found.front();
            return kHoopFound;
        }
        const auto enter = db.GetHoops({kEnterSizeHoopId});
        if (enter.empty())
            return kHoopNotFound;
        out = enter.front();
        // Zero keeps the size from the catalogue, each side on its own: 0 and 1800 change only the
        // height. The sizes are ignored when the requested hoop itself was found, and out is left
        // alone when nothing was.
        if (width != 0)
            out.naturalWidth = static_cast<float>(width);
        if (height != 0)
            out.naturalHeight = static_cast<float>(height);
        return kHoopEnterSize;
    } catch (const std::exception&) {
        return kHoopNotFound;
    }
}

optional<std::string> HoopGroupFromMachineID(const IDatabase& db, const std::string& machineId)
{
    // The empty optional asks for machines of all manufacturers. Errors from GetMachines pass
    // through to the caller, while an unknown id gives nullopt.
    for (const Machine& machine : db.GetMachines(optional<std::string>()))
        if (machine.identifier == machineId)
            return machine.displayName;
    return nullopt;
}

} // namespace QorSoftware::Hoops
