#include "Databases/ThreadStockImport.h"

#include "Databases/DefaultUserThreads.h"
#include "Databases/ThreadColourDB.h"
#include "Fundamentals/Json/JsonParser.h"
#include "Fundamentals/Tokenize.h"
#include "Fundamentals/Uuid.h"
#include "Platform/Foundation/Base64.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

namespace QorSoftware::Data {

namespace {
using Json::CShNode;

constexpr const char* k_S_Star = "S*";
constexpr const char* k_S_SpoolCount = "Sc";
constexpr const char* k_S_Notes = "Sn";
constexpr const char* k_S_SpoolSize = "Ss";
constexpr const char* k_S_SpoolUnit = "Su";
constexpr const char* k_T_Blend = "bl";
constexpr const char* k_T_Colors = "cl";
constexpr const char* k_T_Material = "mt";
constexpr const char* k_T_Name = "nm";
constexpr const char* k_T_SerialNumber = "sn";
constexpr const char* k_T_ThreadWeight = "tw";
constexpr const char* k_T_SystemID = "sID";

constexpr const char* kSupportedVersion = "1.0";
constexpr std::size_t kUuidBytes = 16;
constexpr std::size_t kMaxColourPairs = 10;
constexpr std::uint32_t kPlainColourLength = 100;
constexpr std::uint8_t kWeights[] = {12, 18, 25, 30, 35, 40, 50, 60, 80};
constexpr std::uint8_t kDefaultWeight = 40;
constexpr const char* kMyThreads = "My Threads";

struct ChosenRange {
    const char* name;
    std::int32_t whichDb;
};
constexpr ChosenRange kDefaultChosenRanges[] = {
    {kMyThreads, 1},
    {"Quendra Cutwork Needle", 0},
    {"Quendra Felting Needle", 0},
    {"Robison-Anton Rayon 40", 0},
    {"Robison-Anton Metallic J 40", 0},
    {"Sulky Rayon 40", 0},
    {"Sulky Metallic 30", 0},
};

std::uint32_t ReadDecimal(const std::string& part)
{
    std::uint32_t value = 0;
    const char* end = part.data() + part.size();
    const auto [at, error] = std::from_chars(part.data(), end, value);
    if (error != std::errc() || at != end)
        throw std::invalid_argument("not a decimal number: " + part);
    return value;
}

std::string Text(const CShNode& thread, const char* key)
{
    const CShNode node = thread.TryGetNodeForKey(key);
    return node ? node.asString() : std::string();
}

// asInt follows std::stoi and throws for text without a number; a missing member is 0.
std::int32_t Int(const CShNode& thread, const char* key)
{
    const CShNode node = thread.TryGetNodeForKey(key);
    return node ? node.asInt() : 0;
}

double Real(const CShNode& thread, const char* key, double missing)
{
    const CShNode node = thread.TryGetNodeForKey(key);
    return node ? node.asDouble() : missing;
}

ThreadDBTypes::ThreadStockInfo StockFromNode(const CShNode& thread)
{
    ThreadDBTypes::ThreadStockInfo stock;
    stock.starred = Int(thread, k_S_Star) != 0;
    stock.spoolCount = static_cast<float>(Real(thread, k_S_SpoolCount, stock.spoolCount));
    stock.notes = Text(thread, k_S_Notes);
    stock.spoolSize = static_cast<float>(Real(thread, k_S_SpoolSize, stock.spoolSize));
    stock.spoolUnit = static_cast<std::uint16_t>(Int(thread, k_S_SpoolUnit));
    return stock;
}

// Every key made of decimal digits only, in numeric order (documents may skip numbers).
std::vector<std::pair<std::uint64_t, std::string>> NumericKeys(const CShNode& range)
{
    std::vector<std::pair<std::uint64_t, std::string>> keys;
    for (const std::string& key : range.keys(false)) {
        std::uint64_t number = 0;
        const char* end = key.data() + key.size();
        const auto [at, error] = std::from_chars(key.data(), end, number);
        if (!key.empty() && error == std::errc() && at == end && key.find_first_not_of("0123456789") == std::string::npos)
            keys.emplace_back(number, key);
    }
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return keys;
}

// A document names a system thread by its 16 bytes in Base64; the thread tables hold
// identifiers as UuidAsHexString text, so the two are made the same text before the
// thread is added (else it would never share its system twin's stock row). Other texts
// are kept as they stand.
std::string SystemIdentifier(const std::string& text)
{
    const auto bytes = QorPlatform::Foundation::Base64Decode(text);
    if (!bytes || bytes->size() != kUuidBytes)
        return text;
    return UuidAsHexString(bytes->data());
}

bool AddAll(CThreadColourDB& db, const CShNode& threadList)
{
    for (const std::string& rangeName : threadList.keys(true)) {
        const CShNode range = threadList.TryGetNodeForKey(rangeName);
        if (!range)
            continue;
        for (const auto& [number, key] : NumericKeys(range)) {
            const CShNode thread = range.TryGetNodeForKey(key);
            if (!thread)
                continue;
            const ThreadDBTypes::ThreadStockInfo stock = StockFromNode(thread);
            const Qh4::CEmbThread value = ColourDataFromNode(thread, rangeName);
            if (!db.AddUserThread(value, stock, SystemIdentifier(Text(thread, k_T_SystemID))))
                return false;
        }
    }
    return true;
}

} // namespace

Qh4::CEmbThread ColourDataFromNode(const Json::CShNode& thread, const std::string& rangeName)
{
    Qh4::CEmbThread result;
    const std::vector<std::string> parts = Tokenize(Text(thread, k_T_Colors), ";", true);
    if (parts.empty())
        return result;
    result.colours.clear();
    if (parts.size() == 1) {
        result.colours.push_back({ReadDecimal(parts[0]), kPlainColourLength});
    } else {
        for (std::size_t i = 0; i + 1 < parts.size() && result.colours.size() < kMaxColourPairs; i += 2)
            result.colours.push_back({ReadDecimal(parts[i]), ReadDecimal(parts[i + 1])});
    }
    result.blend = Int(thread, k_T_Blend) != 0 ? 1 : 0;
    result.materialType = static_cast<Qh4::MaterialType>(static_cast<std::uint8_t>(Int(thread, k_T_Material)));
    const std::int32_t weight = Int(thread, k_T_ThreadWeight);
    result.threadWeight = weight >= 0 && weight < static_cast<std::int32_t>(std::size(kWeights)) ? kWeights[weight]
                                                                                                : kDefaultWeight;
    result.serialNumber = Text(thread, k_T_SerialNumber);
    result.manufacturerName = rangeName;
    result.nickName = Text(thread, k_T_Name);
    return result;
}

bool PopulateFromJson(CThreadColourDB& db, const std::string& json)
{
    try {
        const CShNode root = Json::Parse(json);
        const CShNode spoolery = root.TryGetNodeForKey("Spoolery");
        if (!spoolery || Text(spoolery, "SpooleryJsonVersion") != kSupportedVersion)
            return false;
        const CShNode threadList = spoolery.TryGetNodeForKey("ThreadList");
        if (!threadList)
            return false;
        // One transaction: a half import would count as seeded and never be retried.
        if (!db.BeginTransaction())
            return false;
        bool added = false;
        try {
            added = AddAll(db, threadList);
        } catch (...) {
            db.RollbackTransaction();
            throw;
        }
        if (!added || !db.CommitTransaction()) {
            db.RollbackTransaction();
            return false;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

const std::string& DefaultUserThreadsDocument()
{
    static const std::string document = R"json({"Spoolery":{"SpooleryJsonVersion":"1.0","ThreadList":{"My Threads":{
"1":{"S*":"1","Sc":"0.000000","Sn":"","Ss":"1000.000000","Su":"0","bl":"0","cl":"619974","mt":"3","nm":"Gov't. Gold","sID":"V2m9sy7q66V2h8RZhS/TmQ==","sn":"RaMJ5-1001","tw":"5","uID":"8JvsEgdeS6C058afgBVu5Q=="},
"10":{"S*":"1","Sc":"0.000000","Sn":"","Ss":"1000.000000","Su":"0","bl":"0","cl":"10876663","mt":"0","nm":"Yellow ExtraGlow","sID":"wQRoPBQcTM1gfuRYt4M60Q==","sn":"SpNL5-2","tw":"5","uID":"Ep2PP7G0RiGrRACYCu3ugg=="},
"11":{"S*":"0","Sc":"1.000000","Sn":"","Ss":"1000.000000","Su":"0","bl":"0","cl":"16515067","mt":"0","nm":"White / Green","sID":"MPeljM5um9qiPT+R/PtYXw==","sn":"SpSu5-2","tw":"5","uID":"CW/RHyCvRMqDYk4KzQqR0w=="},
"12":{"S*":"0","Sc":"2.000000","Sn":"","Ss":"1000.000000","Su":"0","bl":"0","cl":"225","mt":"8","nm":"Red","sID":"98tCnBDrs2ETCe5e8Ri+pA==","sn":"RaRa5-2378","tw":"5","uID":"tPEsMO4yTqagQSECnNMhMg=="},
"13":{"S*":"1","Sc":"0.000000","Sn":"","Ss":"1000.000000","Su":"0","bl":"0","cl":"1288486","mt":"8","nm":"Harvest Green","sID":"9311itjgmXJFruhfDWffcg==","sn":"RaRa5-2578","tw":"5","uID":"Tge/dUAhSX2YqsI5yXq2Qg=="},
"14":{"S*":"0","Sc":"2.000000","Sn":"","Ss":"1000.000000","Su":"0","bl":"0","cl":"11617024","mt":"8","nm":"Soldier Blue","sID":"9/Z/iuHguZRFv+tfDXZXvg==","sn":"RaRa5-2527","tw":"5","uID":"7x5v2vNwTxibjjdBATD9Gg=="},
"15":{"S*":"0","Sc":"2.000000","Sn":"","Ss":"1000.000000","Su":"0","bl":"0","cl":"60927","mt":"8","nm":"Daffodil","sID":"90dNnBnr7IgS//Ze8RB3tw==","sn":"RaRa5-2326","tw":"5","uID":"Cm6jzxWkTPK5Sq3vK8n1AQ=="},
"16":{"S*":"0","Sc":"2.000000","Sn":"","Ss":"1000.000000","Su":"0","bl":"0","cl":"35583","mt":"8","nm":"Yellow","sID":"921ZpVXwg3QJ88he69R+iA==","sn":"RaRa5-2213","tw":"5","uID":"pnf4wAP3RYar3dbDLt5RIA=="},
"17":{"S*":"1","Sc":"0.000000","Sn":"","Ss":"1000.000000","Su":"0","bl":"0","cl":"14860312","mt":"8","nm":"Periwinkle","sID":"91dGnBPrboUTBuZe8RZ7NQ==","sn":"RaRa5-2306","tw":"5","uID":"SahiPgjGTJeZ0gAehPyX+g=="},
"18":{"S*":"0","Sc":"2.000000","Sn":"","Ss":"1000.000000","Su":"0","bl":"0","cl":"9371860","mt":"8","nm":"Passion","sID":"9390pWzw0VoJ2Lpe672fBg==","sn":"RaRa5-2291","tw":"5","uID":"tIKn0+v9Saqp0k7c2iRiSA=="},
"19":{"S*":"0","Sc":"2.000000","Sn":"","Ss":"1000.000000","Su":"0","bl":"0","cl":"13000328","mt":"8","nm":"Iris","sID":"9/x3pW/wD2UJ1T1e67qUyA==","sn":"RaRa5-2288","tw":"5","uID":"vIsAoP8VSL6JxteX2d6EmQ=="},
"2":{"S*":"0","Sc":"1.000000","Sn":"","Ss":"1000.000000","Su":"0","bl":"0","cl":"2901141","mt":"3","nm":"Copper","sID":"5D72NZk4l5PC2VHGo1OG5w==","sn":"RaMJ5-1004","tw":"5","uID":"SvAjzUDbR8uAZSW35zFDhg=="},
"20":{"S*":"0","Sc":"2.000000","Sn":"","Ss":"1000.000000","Su":"0","bl":"0","cl":"16776440","mt":"8","nm":"Snow White","sID":"94F0pWzwN14J2Lxe672ibA==","sn":"RaRa5-2297","tw":"5","uID":"eu/EhkQ6SKGpEzjhTSOb3w=="},
"21":{"S*":"0","Sc":"2.000000","Sn":"","Ss":"1000.000000","Su":"0","bl":"0","cl":"1840398","mt":"8","nm":"Black","sID":"94B0pWzwhFwJ2L1e672kHw==","sn":"RaRa5-2296","tw":"5","uID":"IOq2e7SoTbGyy4ZFwztquw=="},
"3":{"S*":"0","Sc":"1.000000","Sn":"","Ss":"1000.000000","Su":"0","bl":"0","cl":"11291305;3500;14925795;3500;16777215;3500","mt":"8","nm":"3CC Purple","sID":"ZOUh/poZ3SgZvSJ+sVAfKg==","sn":"RaRV4-6848","tw":"4","uID":"0WRTC57jSgm9TJeV222mRQ=="},
"4":{"S*":"0","Sc":"1.000000","Sn":"","Ss":"1000.000000","Su":"0","bl":"0","cl":"11716195;1100;9580938;1100;1271782;800;14703567;900","mt":"0","nm":"Wild Rose","sID":"Fymo/0/f1vA9kDSUiajFRA==","sn":"SuCV0-4082","tw":"0","uID":"S6GkTz57RVy+wXjD/QUBRg=="},
"5":{"S*":"0","Sc":"1.000000","Sn":"","Ss":"1000.000000","Su":"0","bl":"0","cl":"4840800","mt":"2","nm":"Neon Green","sID":"ZpdP4HUv4N+SOK+VLvDpgA==","sn":"RaPN5-5814","tw":"5","uID":"Luxzej1ATCGNjhCGDJYAJw=="},
"6":{"S*":"0","Sc":"1.000000","Sn":"","Ss":"1000.000000","Su":"0","bl":"0","cl":"3755205","mt":"5","nm":"Lt. Copper","sID":"ladrE2xpSDSq9VJrE34hBQ==","sn":"SuMS3-8011","tw":"3","uID":"iqEBEttOROmFv1t5Kb1r/A=="},
"7":{"S*":"1","Sc":"0.000000","Sn":"","Ss":"1000.000000","Su":"0","bl":"0","cl":"10053120;80;6750207;30;16751103;30;16750950;30","mt":"4","nm":"Peacock Blue","sID":"GNBS6B1FKymXhNKTispsYA==","sn":"SuMH3-6017","tw":"3","uID":"bLLivVbLQcuR2u6jfRYosw=="},
"8":{"S*":"0","Sc":"1.000000","Sn":"","Ss":"1000.000000","Su":"0","bl":"0","cl":"8197816","mt":"9","nm":"Dark Rose","sID":"wY0KmjzHRnIR4tCThDZUjw==","sn":"YlSi6-089","tw":"6","uID":"EgpAeFycQMCOnYh9kIhRWQ=="},
"9":{"S*":"0","Sc":"1.000000","Sn":"","Ss":"1000.000000","Su":"0","bl":"0","cl":"2442379;10;7771594;10","mt":"10","nm":"Bracken","sID":"KcrPVX61nISJLyZ1Q8eR0Q==","sn":"SuLW0-3846","tw":"0","uID":"HTK/CN24TF+IjdD/m7kfEQ=="}
}}}})json";
    return document;
}

void ImportDefaultUserThreads(CThreadColourDB& db)
{
    if (!PopulateFromJson(db, DefaultUserThreadsDocument()))
        return;
    const std::vector<ThreadDBTypes::Manufacturer> manufacturers = db.EnumerateManufacturers();
    const std::vector<ThreadDBTypes::MyThreadRange> chosen = db.EnumerateMyThreadRanges(false);
    for (const ChosenRange& range : kDefaultChosenRanges) {
        const auto manufacturer = std::find_if(manufacturers.begin(), manufacturers.end(), [&](const auto& m) {
            return m.name == range.name && m.whichDb == range.whichDb;
        });
        if (manufacturer == manufacturers.end())
            continue;
        // Every range gets the check: a user who emptied the database would get the
        // system ranges twice otherwise.
        const bool alreadyChosen = std::any_of(chosen.begin(), chosen.end(), [&](const auto& c) {
            return c.manufacturerId == manufacturer->id && c.whichDb == range.whichDb;
        });
        if (!alreadyChosen)
            db.AddMyThreadRange(manufacturer->id, range.whichDb);
    }
}

void InstallDefaultUserThreadsImport() { SetDefaultUserThreadsImport(ImportDefaultUserThreads); }

} // namespace QorSoftware::Data
