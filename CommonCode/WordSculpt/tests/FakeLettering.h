#pragma once
// Test stand-ins for the lettering engine and the thread database: a word is lettered
// as a rectangle of stitches, 100 wide per character and 100 high, centred on the
// origin, with one colour block per character; the thread lookup answers with the
// colour asked for, except for colours it is told to miss.
#include "Databases/ThreadLookup.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "WordSculpt/WordDesigns.h"

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

namespace WordSculptTest {

using namespace QorSoftware;

constexpr int32_t kFakeLetterWidth = 100;
constexpr int32_t kFakeLetterHeight = 100;
inline const std::string kFakeManufacturer = "Fake Rayon";
// The thread of a "?" letter: the fake lookup has no thread of this maker.
inline const std::string kUnknownManufacturer = "Unknown";

class FakeDocument final : public Lettering::IWordLetteringDocument {
public:
    explicit FakeDocument(const std::wstring& word)
    {
        const int32_t w = kFakeLetterWidth * int32_t(word.size());
        for (std::size_t i = 0; i < word.size(); ++i) {
            const int32_t x0 = -w / 2 + int32_t(i) * kFakeLetterWidth;
            const std::string maker = word[i] == L'?' ? kUnknownManufacturer : kFakeManufacturer;
            design->AddColourStitch(Qh4::MakeEmbThread(9, 9, 9, 40, Qh4::MaterialType::Rayon, maker, "0", "letter"),
                                    {x0, -kFakeLetterHeight / 2});
            for (CommonTypes::PointI p : {CommonTypes::PointI{x0 + kFakeLetterWidth, -kFakeLetterHeight / 2},
                                          CommonTypes::PointI{x0 + kFakeLetterWidth, kFakeLetterHeight / 2},
                                          CommonTypes::PointI{x0, kFakeLetterHeight / 2}})
                design->AddStitch(Qh4::CEmbStitch(p, Qh4::EmbStitchType::Stitch, false, true));
        }
    }
    void SetRotateAngle(float radians) override
    {
        const double c = std::cos(radians), s = std::sin(radians);
        for (auto& st : design->stitches)
            st.pt = {int32_t(std::lround(c * st.pt.x - s * st.pt.y)), int32_t(std::lround(s * st.pt.x + c * st.pt.y))};
        angle = radians;
    }
    void Offset(float dx, float dy) override
    {
        for (auto& st : design->stitches)
            st.pt = {st.pt.x + int32_t(dx), st.pt.y + int32_t(dy)};
    }
    std::size_t GetColourCount() override { return design->GetColourCount(); }
    Qh4::CEmbThread GetColour(std::size_t index) override { return design->GetColour(index); }
    void SetColour(std::size_t index, const Qh4::CEmbThread& thread) override { design->threads.at(index) = thread; }
    std::shared_ptr<Qh4::IEmbSubDesign> ExtractDesign() override { return design; }

    std::shared_ptr<Qh4::CEmbSubDesign> design = std::make_shared<Qh4::CEmbSubDesign>();
    float angle = 0;
};

struct FakeLettering {
    std::atomic<int> documents{0};
    // Fonts that "cannot be opened" give no document; a word equal to `throwOn` throws.
    std::set<std::wstring> missingFonts;
    std::wstring throwOn;
    std::string stamp = "1";
    // Called before each document is made (to hold a worker up).
    std::function<void()> gate;

    void Install()
    {
        Lettering::WordLettering lettering;
        lettering.setupDocument = [this](const std::wstring& word, const std::wstring& font,
                                         int32_t) -> std::unique_ptr<Lettering::IWordLetteringDocument> {
            if (gate)
                gate();
            if (!throwOn.empty() && word == throwOn)
                throw std::runtime_error("lettering failed");
            if (missingFonts.count(font) != 0 || word.empty())
                return nullptr;
            ++documents;
            return std::make_unique<FakeDocument>(word);
        };
        lettering.fontStamp = [this](const std::wstring&) { return stamp; };
        Lettering::SetWordLettering(std::move(lettering));
        Lettering::ClearWordSizeCache();
    }
    ~FakeLettering()
    {
        Lettering::SetWordLettering({});
        Lettering::ClearWordSizeCache();
    }
};

class FakeThreadLookup final : public Data::IThreadLookup {
public:
    explicit FakeThreadLookup(std::set<uint32_t> misses) : m_misses(std::move(misses)) {}
    using IThreadLookup::GetNearestThread;
    bool GetNearestThread(uint8_t r, uint8_t g, uint8_t b, std::string manufacturer, Qh4::CEmbThread& thread) override
    {
        const uint32_t rgb = uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
        if (m_misses.count(rgb) != 0 || manufacturer == kUnknownManufacturer)
            return false;
        thread = Qh4::MakeEmbThread(r, g, b, 40, Qh4::MaterialType::Rayon, manufacturer, "x", "found");
        return true;
    }

private:
    std::set<uint32_t> m_misses;
};

// Installs the fake lookup for a scope; misses are colours (0x00BBGGRR) it never finds.
struct ScopedFakeThreadLookup {
    explicit ScopedFakeThreadLookup(std::set<uint32_t> misses = {})
    {
        Data::SetThreadLookupFactory([misses](const optional<Data::ThreadDatabasePaths>&) {
            return std::make_unique<FakeThreadLookup>(misses);
        });
    }
    ~ScopedFakeThreadLookup() { Data::SetThreadLookupFactory({}); }
};

} // namespace WordSculptTest
