/*
 * Builds catalogues from the documents of the SQLite store and holds two separate process-wide
 * ones: the real one, made lazily, and a test one that is installed explicitly. Texts leave the
 * store through a callback that copies the bytes into a std::string. Each of the two catalogues
 * has its own mutex, and neither accessor looks at the other's catalogue.
 */
#include "Hoops/HoopDatabaseOSX.h"

#include "Hoops/HoopDatabase.h"
#include "Hoops/hoops-sqlite/BuiltInHoopTexts.h"
#include "Hoops/hoops-sqlite/HoopsInSqliteDB.h"

#include <mutex>
#include <stdexcept>
#include <string>

namespace QorSoftware::Hoops {

namespace {
std::recursive_mutex g_mutex;
std::shared_ptr<const IDatabase> g_db;
bool g_isSetup = false;

// The text stays empty if the store does not call back.
std::string Document(Sqlite::IHoopsInSqliteDB& store, const char* name)
{
    std::string text;
    store.GetJson(name, &text, HoopDataCallback);
    return text;
}
} // namespace

void HoopDataCallback(const unsigned char* bytes, std::uint32_t count, void* context)
{
    auto& text = *static_cast<std::string*>(context);
    // The count sets the length, so zero bytes are kept and no terminator is needed.
    text.assign(reinterpret_cast<const char*>(bytes), count);
}

std::unique_ptr<IDatabase> MakeHoopsDbOSX()
{
    Sqlite::IHoopsInSqliteDB* store = Sqlite::GetHoopsInSqliteDB();
    const std::string graphics = Document(*store, "graphics");
    const std::string hoops = Document(*store, "hoops");
    const std::string machines = Document(*store, "machines");
    const std::string manufacturers = Document(*store, "manufacturers");
    // The lambda keeps the bare store pointer, so the store must outlive the catalogue.
    return MakeHoopsDb(hoops, manufacturers, machines, graphics, [store](const std::string& graphicId) {
        std::string text;
        store->GetXamlTxt(graphicId.c_str(), &text, HoopDataCallback);
        return text;
    });
}

std::shared_ptr<const IDatabase> HoopDatabaseOSXSingleton()
{
    // A failed first make reaches the caller and the next call tries again.
    static std::mutex mutex;
    static std::shared_ptr<const IDatabase> db;
    std::lock_guard lock(mutex);
    if (!db)
        db = MakeHoopsDbOSX();
    return db;
}

void MockHoopDatabaseForPlatform::Set(std::shared_ptr<const IDatabase> db)
{
    std::lock_guard lock(g_mutex);
    // Leaves g_isSetup alone: after an earlier Setup, a catalogue set here is not replaced by
    // calling Setup again.
    g_db = std::move(db);
}

std::shared_ptr<const IDatabase> MockHoopDatabaseForPlatform::Get()
{
    std::lock_guard lock(g_mutex);
    return g_db;
}

void MockHoopDatabaseForPlatform::Setup()
{
    std::lock_guard lock(g_mutex);
    if (g_isSetup)
        return;
    g_db = MakeHoopsDb(BuiltIn::kTest_hoops, BuiltIn::kTest_manufacturers, BuiltIn::kTest_machines,
                       BuiltIn::kTest_graphics, [](const std::string&) -> std::string {
                           throw std::runtime_error("Can't access hoop graphics.");
                       });
    // Set last, so a Setup that throws while parsing can be repeated.
    g_isSetup = true;
}

} // namespace QorSoftware::Hoops
