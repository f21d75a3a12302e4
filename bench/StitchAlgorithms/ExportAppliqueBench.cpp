// Custom-layout export of one 300 mm appliqué piece as a 300 dpi picture (target
// under 1.5 s per run).
#include "Qh4/Emb/AppliqueData.h"
#include "StitchAlgorithms/ExportAppliqueAlgorithm/ExportForCustomLayout.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace QorSoftware;
using namespace QorSoftware::StitchAlgorithms::ExportAppliqueAlgorithm;

// Always the same location, always replacing.
class FixedLocation : public IPlatformMethods {
public:
    explicit FixedLocation(std::filesystem::path folder) : m_folder(std::move(folder)) {}
    bool PathFileExists(const std::wstring& path) const override { return PathFileExists_Filesystem(path); }
    bool MessageBoxWarningType_OKCancel(const std::wstring&) const override { return false; }
    void MessageBoxError_OK(const std::wstring&) const override {}
    std::wstring GetSaveErrorsWarnings(ErrorsWarnings which, const std::wstring& name) const override
    {
        return GetSaveErrorsWarnings_EnglishOnly(which, name);
    }
    // No dialog is shown. This method and GetShowDialogResult give the same folder and file name,
    // so the export can run unattended; keep the two in step.
    optional<FolderAndFilename> ShowDialogForExtension(const optional<FolderAndFilename>&, FileTypeExtension) override
    {
        return FolderAndFilename{m_folder.wstring(), L"piece.png"};
    }
    optional<FolderAndFilename> GetShowDialogResult() const override
    {
        return FolderAndFilename{m_folder.wstring(), L"piece.png"};
    }

private:
    std::filesystem::path m_folder;
};

void BM_CustomLayout300mmPiece(benchmark::State& state)
{
    const auto folder = std::filesystem::temp_directory_path() / ("qor_layout_bench_" + std::to_string(::getpid()));
    // The folder has to exist before the export is given a location in it.
    std::filesystem::create_directories(folder);
    auto design = std::make_shared<Qh4::CEmbSubDesign>();
    Qh4::CEmbStitch s(CommonTypes::PointI{}, Qh4::EmbStitchType::Applique, true, true);
    auto data = std::make_unique<Qh4::AppliqueData>();
    std::vector<Qh4::AppliqueData::Point_Corner> circle;
    // The loop includes 64, so there are 65 points and the last falls on the first to close the
    // circle. The radius of 1500 units gives the 300 mm width.
    for (int i = 0; i <= 64; ++i) {
        const double a = 2 * M_PI * i / 64;
        circle.push_back({{float(1500 * std::cos(a)), float(1500 * std::sin(a))}, false});
    }
    data->shapes = {circle};
    // The shapes are filled in before this move, since data is empty afterwards. The stitch owns
    // them from here and is itself moved into the design.
    s.stitchData = std::move(data);
    design->AddStitch(std::move(s));
    FixedLocation methods(folder);
    for (auto _ : state)
        benchmark::DoNotOptimize(ExportForCustomLayout(methods, {design}, nullopt));
    // Clean-up comes after the loop because the iterations share this one folder.
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CustomLayout300mmPiece)->Unit(benchmark::kMillisecond);

} // namespace
