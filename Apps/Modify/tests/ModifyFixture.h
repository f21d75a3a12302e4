#pragma once
// The stitch editor started headless as its program starts it, in a home,
// configuration and data folder of the test's own.
#include "Apps/Modify/Doc/Document.h"
#include "Apps/Modify/Doc/DocumentController.h"
#include "Apps/Modify/ModifyProgram.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "Platform/Graphics/BitmapContext.h"
#include "SkeinhubUI1/Core/tests/ScopedEnvironment.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Modify::Testing {

// Whether a pixel of the window lies within `tolerance` of the colour 0x00BBGGRR on
// every channel.
bool WindowShowsColour(const QorPlatform::AppKit::Window& window, uint32_t rgb, int tolerance);

// Every stitch of a sub-design, and whether two lists have the same points and types.
std::vector<QorSoftware::Qh4::CEmbStitch> AllStitches(const QorSoftware::Qh4::IEmbSubDesign& d);
bool SamePoints(const std::vector<QorSoftware::Qh4::CEmbStitch>& a, const std::vector<QorSoftware::Qh4::CEmbStitch>& b);

// A window's snapshot as the harness writes it, decoded, and what shows in it of a view.
struct SnapshotPicture {
    QorPlatform::Graphics::RgbaImage image;
    double scale = 1, contentHeight = 0; // pixels a point; the picture's height in points
    // The distinct colours where the view shows (the whole picture for none).
    std::set<uint32_t> Colours(const QorPlatform::AppKit::View* view) const;
    // The pixels there whose red, green and blue (unpremultiplied) pass the test.
    size_t Count(const QorPlatform::AppKit::View* view, const std::function<bool(int r, int g, int b)>& test) const;

private:
    void Each(const QorPlatform::AppKit::View* view, const std::function<void(uint32_t)>& visit) const;
};
std::optional<SnapshotPicture> TakeSnapshot(QorPlatform::AppKit::Headless::Harness& harness, QorPlatform::AppKit::Window& window,
                                            const std::string& path);

class ModifyTest : public QorPlatform::AppKit::Headless::HeadlessTest {
protected:
    ModifyTest();
    ~ModifyTest() override;
    // The program's launch with these files.
    void Launch(const std::vector<std::string>& files);
    std::shared_ptr<Document> Doc(size_t i = 0);
    std::vector<std::shared_ptr<Document>> Docs();
    std::string Home(const std::string& below) const { return m_home.path().string() + below; }
    std::string Temp(const std::string& name) const { return m_files.path().string() + "/" + name; }
    // The sample copied into the test's folder.
    std::string Flower();

    std::shared_ptr<ProgramDelegate> delegate;

private:
    QorTest::TempFolder m_home{"qor-modify-home"};
    QorTest::TempFolder m_files{"qor-modify-files"};
    ScopedEnv m_homeVariable{"HOME", m_home.path().string()};
    ScopedEnv m_dataVariable{"XDG_DATA_HOME", m_home.path().string() + "/data"};
    ScopedEnv m_stateVariable{"XDG_STATE_HOME", m_home.path().string() + "/state"};
};

} // namespace Modify::Testing
