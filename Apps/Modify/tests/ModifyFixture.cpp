#include "Apps/Modify/tests/ModifyFixture.h"

#include "Platform/AppKit/Application.h"
#include "SkeinhubUI1/Core/EmbellishmentCaution.h"

#include <cstdlib>
#include <filesystem>

namespace Modify::Testing {

std::vector<QorSoftware::Qh4::CEmbStitch> AllStitches(const QorSoftware::Qh4::IEmbSubDesign& d)
{
    std::vector<QorSoftware::Qh4::CEmbStitch> out;
    for (unsigned i = 0; i < d.GetStitchCount(); ++i)
        out.push_back(d.GetStitchAt(i));
    return out;
}

bool SamePoints(const std::vector<QorSoftware::Qh4::CEmbStitch>& a, const std::vector<QorSoftware::Qh4::CEmbStitch>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i].pt == b[i].pt) || a[i].stitchType != b[i].stitchType)
            return false;
    return true;
}


using namespace QorPlatform;

ModifyTest::ModifyTest()
{
    static bool started = false;
    if (!started) {
        RunStartupSteps();
        started = true;
    }
    DocumentController::ResetLaunchStateForTesting();
    QorSoftware::ObjC::ResetEmbellishmentWarningsForTesting();
}

ModifyTest::~ModifyTest()
{
    for (const auto& doc : std::vector(AppKit::DocumentController::Shared()->Documents()))
        doc->Close();
    harness.RunUntilIdle();
    DocumentController::ResetLaunchStateForTesting();
}

void ModifyTest::Launch(const std::vector<std::string>& files)
{
    auto app = AppKit::Application::Shared();
    app->SetArguments(files);
    delegate = PrepareModifyApplication(files);
    app->FinishLaunching();
    harness.RunUntilIdle();
}

std::vector<std::shared_ptr<Document>> ModifyTest::Docs()
{
    std::vector<std::shared_ptr<Document>> out;
    for (const auto& d : AppKit::DocumentController::Shared()->Documents())
        out.push_back(std::dynamic_pointer_cast<Document>(d));
    return out;
}

std::shared_ptr<Document> ModifyTest::Doc(size_t i)
{
    auto docs = Docs();
    return i < docs.size() ? docs[i] : nullptr;
}

std::string ModifyTest::Flower()
{
    const std::string path = Temp("Flower.qh4");
    std::error_code ec;
    std::filesystem::copy_file(QOR_SAMPLE_DESIGN, path, std::filesystem::copy_options::overwrite_existing, ec);
    return path;
}

bool WindowShowsColour(const QorPlatform::AppKit::Window& window, uint32_t rgb, int tolerance)
{
    const int r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
    for (uint32_t p : window.BackingStore()) {
        const int pr = (p >> 16) & 0xFF, pg = (p >> 8) & 0xFF, pb = p & 0xFF;
        if (std::abs(pr - r) <= tolerance && std::abs(pg - g) <= tolerance && std::abs(pb - b) <= tolerance)
            return true;
    }
    return false;
}

} // namespace Modify::Testing
