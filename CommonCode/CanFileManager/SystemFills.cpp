/*
 * Serves the count, bitmaps, categories and preview placement of fill patterns from two files,
 * each read when first needed. A caller holds an ISystemFills::Lock, takes the database from get()
 * and queries it. Count and bitmap queries go through OpenFile, which also reads the categories,
 * and FirstBilevelPage turns a pattern index into a page; LookupIconify loads the icon list by
 * itself. The settings lock is taken briefly while the fills lock is held, so that is the order to
 * keep. The database does not guard its own state, which makes the outer lock necessary between
 * threads.
 */
#include "CanFileManager/SystemFills.h"

#include "CanFileManager/TiffDb.h"
#include "Fundamentals/CriticalSection.h"
#include "Fundamentals/FileSystem.h"
#include "Fundamentals/Json/JsonNode.h"
#include "Fundamentals/SettingsProvider/DefaultSettingsProvider.h"
#include "Fundamentals/SettingsProvider/Singleton.h"
#include "Fundamentals/Tokenize.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <locale>
#include <map>
#include <sstream>

namespace ShapeListObjects {

using QorSoftware::CTiffDb;
using QorSoftware::optional;
using QorSoftware::Graphics::BWMap;

namespace {

constexpr int kBuiltInPatterns = 20;
// Index, expected width, expected height and scale are required; the angle and the two tile
// percentages may be missing.
constexpr size_t kMinIconNumbers = 4;
constexpr size_t kMaxIconNumbers = 7;

std::string KeyedPathUtf8(const char* key)
{
    QorSoftware::SettingsProvider::Singleton::Lock lock;
    QorSoftware::SettingsProvider::ISettingsProvider* provider = lock.get_no_init();
    const wchar_t* path = provider ? provider->GetSystemFilePathW(key) : nullptr;
    // The string is built before the settings lock is released, so the provider's pointer is not
    // used after that.
    return path ? QorSoftware::WidePathToUtf8(path) : std::string();
}

// "\x2C" and the like stand for the byte they name.
std::string Unescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // An escape that is cut short or has a non-hex digit is copied as it stands. \x2C gives 2
        // * 16 + 12 = 44, a comma.
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' && QorSoftware::Json::asHex(text[i + 2]) >= 0 &&
            QorSoftware::Json::asHex(text[i + 3]) >= 0) {
            out.push_back(char(QorSoftware::Json::asHex(text[i + 2]) * 16 + QorSoftware::Json::asHex(text[i + 3])));
            i += 3;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// Leading blanks, an optional sign and the digits up to the first other character.
int LeadingInteger(const std::string& text)
{
    size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos)
        return 0;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-')
        negative = text[i++] == '-';
    int64_t value = 0;
    // Capping after each digit keeps value * 10 inside 64 bits for a text of any length. The cap
    // is one above INT32_MAX so that -2147483648 survives; 99999999999 stops at 2147483648 and the
    // clamp makes it 2147483647.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<int64_t>(value * 10 + (text[i] - '0'), int64_t(INT32_MAX) + 1);
    value = negative ? -value : value;
    return int(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

struct IconRecord {
    int expectedWidth = -1;
    int expectedHeight = -1;
    FillIconLayout layout;
};

class BitmapSink : public CTiffDb::IReadImage {
public:
    explicit BitmapSink(BWMap& map) : m_map(map) {}
    void SetSize(unsigned width, unsigned height) override { m_map.Resize(int(width), int(height)); }
    void SetPixel(unsigned x, unsigned y, unsigned char, unsigned char red, unsigned char, unsigned char) override
    {
        // Only a red value of exactly 255 sets a bit; for other values the bit stays as Resize
        // left it.
        if (red == 255)
            m_map.SetPixel(int(x), int(y));
    }

private:
    BWMap& m_map;
};

class CSystemFills : public ISystemFills {
public:
    int GetNumberFillPatterns() override
    {
        if (m_mock) {
            FillMock::Data request;
            return m_mock(request).count + kBuiltInPatterns;
        }
        if (!OpenFile())
            return kBuiltInPatterns;
        return int(m_tiff->GetPageCount() - FirstBilevelPage()) + kBuiltInPatterns;
    }

    // The file is asked first even with a mock, which sees that bitmap in its request and may
    // replace it; a null answer keeps it. The cache holds the file's bitmap, not the mock's, and
    // the caller gets a copy.
    std::unique_ptr<BWMap> GetBitmap(int index) override
    {
        std::unique_ptr<BWMap> result;
        if (index >= kBuiltInPatterns && OpenFile()) {
            const size_t slot = size_t(index);
            if (slot < m_cache.size() && m_cache[slot]) {
                result = std::make_unique<BWMap>(*m_cache[slot]);
            } else {
                auto map = std::make_unique<BWMap>();
                BitmapSink sink(*map);
                // With one colour page before 30 bilevel ones, index 20 reads page 1 and index 49
                // page 30. Index 50 gives page 31, past the last one, so the file yields null.
                const uint64_t page = uint64_t(FirstBilevelPage()) + uint64_t(index - kBuiltInPatterns);
                if (page < m_tiff->GetPageCount() && m_tiff->ReadImage((unsigned long)page, sink)) {
                    if (m_cache.size() <= slot)
                        m_cache.resize(slot + 1);
                    result = std::make_unique<BWMap>(*map);
                    // Only a successful read is cached; a page that failed is read again on the
                    // next request.
                    m_cache[slot] = std::move(map);
                }
            }
        }
        if (m_mock) {
            FillMock::Data request{true, index, result.get()};
            FillMock::Result answer = m_mock(request);
            if (answer.bitmap)
                result = std::move(answer.bitmap);
        }
        return result;
    }

    optional<FillIconLayout> LookupIconify(int index, int width, int height) override
    {
        // An empty path leaves the state at NotTried, so a later lookup asks the settings again.
        // Once a file has been tried, it is not read again.
        if (m_iconState == LoadState::NotTried) {
            const std::string path = KeyedPathUtf8("SysFillsIconify");
            if (!path.empty())
                LoadIcons(path);
        }
        const auto it = m_icons.find(index);
        if (it == m_icons.end())
            return {};
        const IconRecord& r = it->second;
        if (r.expectedWidth == -1 || r.expectedWidth != width || (r.expectedHeight != -1 && r.expectedHeight == height))
            return r.layout;
        return {};
    }

    const std::vector<std::string>& GetSystemFillsCategories() override { return m_categories; }

    int GetSystemFillsCategoryValue(std::string name) override { return m_categoryValues[name]; }

    void SetMock(std::function<FillMock::Result(const FillMock::Data&)> mock) override { m_mock = std::move(mock); }

private:
    enum class LoadState { NotTried, Failed, Loaded };

    bool OpenFile()
    {
        if (m_fileState == LoadState::NotTried) {
            // Set before the attempt, so a missing path or a file that does not open is tried only
            // once per object.
            m_fileState = LoadState::Failed;
            const std::string path = KeyedPathUtf8("SystemFills");
            auto tiff = std::make_unique<CTiffDb>();
            if (!path.empty() && tiff->Open(std::fopen(path.c_str(), "rb"))) {
                m_tiff = std::move(tiff);
                m_fileState = LoadState::Loaded;
                ReadCategories();
            }
        }
        return m_fileState == LoadState::Loaded;
    }

    // Needs an open file. The scan runs once and its result is kept; without any 1-bit page it
    // equals the page count, and the pattern count stays at 20.
    size_t FirstBilevelPage()
    {
        if (!m_firstBilevel) {
            size_t page = 0;
            while (page < m_tiff->GetPageCount() && m_tiff->GetImageBpp(page) != 1)
                ++page;
            m_firstBilevel = page;
        }
        return *m_firstBilevel;
    }

    void ReadCategories()
    {
        m_categories.clear();
        m_categoryValues.clear();
        std::string text;
        if (!m_tiff->ReadImageDescription(0, text))
            return;
        for (const std::string& line : QorSoftware::Tokenize(text, "\r\n", false)) {
            const std::vector<std::string> pieces = QorSoftware::Tokenize(line, ":", false);
            if (pieces.size() < 2)
                continue;
            const int value = LeadingInteger(pieces[0]);
            // 0 is the answer for an unknown name, so a line whose number is 0 or unreadable is no
            // category.
            if (value == 0)
                continue;
            // Unescaping follows the split, so a name can contain a colon written as \x3A.
            const std::string name = Unescape(pieces[1]);
            m_categories.push_back(name);
            m_categoryValues[name] = value;
        }
    }

    void LoadIcons(const std::string& path)
    {
        std::ifstream file(path);
        file.imbue(std::locale::classic());
        if (!file) {
            m_iconState = LoadState::Failed;
            return;
        }
        m_icons.clear();
        std::string line;
        while (std::getline(file, line)) {
            if (!line.empty() && line[0] == '#')
                continue;
            const std::vector<std::string> pieces = QorSoftware::Tokenize(line, ",", false);
            if (pieces.size() < kMinIconNumbers || pieces.size() > kMaxIconNumbers)
                continue;
            // Fields missing from the line stay 0, and the stream also stores 0 for a field that
            // does not start with a number.
            float numbers[kMaxIconNumbers] = {};
            for (size_t i = 0; i < pieces.size(); ++i) {
                std::istringstream in(pieces[i]);
                // The classic locale keeps the dot as decimal sign whatever the global locale is.
                in.imbue(std::locale::classic());
                in >> numbers[i];
            }
            using QorSoftware::Maths::RoundHalfAwayFromZero;
            IconRecord r;
            r.expectedWidth = RoundHalfAwayFromZero(numbers[1]);
            r.expectedHeight = RoundHalfAwayFromZero(numbers[2]);
            r.layout.scale = numbers[3];
            // -1 tells a missing angle from a written 0.
            r.layout.angle = pieces.size() > 4 ? RoundHalfAwayFromZero(numbers[4]) : -1;
            r.layout.tileXPercent = numbers[5];
            r.layout.tileYPercent = numbers[6];
            // For a repeated index emplace keeps the first line's record.
            m_icons.emplace(RoundHalfAwayFromZero(numbers[0]), r);
        }
        m_iconState = LoadState::Loaded;
    }

    std::unique_ptr<CTiffDb> m_tiff;
    LoadState m_fileState = LoadState::NotTried;
    optional<size_t> m_firstBilevel;
    std::vector<std::unique_ptr<BWMap>> m_cache;
    std::vector<std::string> m_categories;
    std::map<std::string, int> m_categoryValues;
    std::map<int, IconRecord> m_icons;
    LoadState m_iconState = LoadState::NotTried;
    std::function<FillMock::Result(const FillMock::Data&)> m_mock;
};

QorSoftware::CriticalSection& SystemFillsSection()
{
    static QorSoftware::CriticalSection section("SystemFillsCS");
    return section;
}

// Made before main runs, so that no two threads race to make the section.
[[maybe_unused]] QorSoftware::CriticalSection& g_systemFillsSection = SystemFillsSection();

} // namespace

ISystemFills::Lock::Lock() { SystemFillsSection().enter(); }

ISystemFills::Lock::~Lock() { SystemFillsSection().leave(); }

// The section held by this Lock guards the test and the creation. Default settings are installed
// only when there are none, so a provider set earlier stays, and the inner block releases the
// settings lock before the database is made.
ISystemFills* ISystemFills::Lock::get()
{
    static std::unique_ptr<ISystemFills> database;
    if (!database) {
        {
            namespace SP = QorSoftware::SettingsProvider;
            SP::Singleton::Lock settings;
            if (settings.get_no_init() == nullptr)
                settings.set(SP::DefaultSettingsProvider(false));
        }
        database = MakeSystemFills();
    }
    return database.get();
}

bool ISystemFills::Lock::CanEnterNow()
{
    if (!SystemFillsSection().try_enter())
        return false;
    SystemFillsSection().leave();
    return true;
}

std::unique_ptr<ISystemFills> MakeSystemFills() { return std::make_unique<CSystemFills>(); }

} // namespace ShapeListObjects
