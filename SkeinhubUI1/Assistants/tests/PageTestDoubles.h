/*
 * Lets page tests run without a real assistant window or drawing engine. A PNG wrapped by
 * BwdFromPng can be decoded again by BwdToPicture, so a picture survives the round trip through a
 * pretend drawing. Tests set the public fields beforehand to choose the answers, and read them
 * afterwards to see what the page asked for.
 */
#pragma once
// Stand-ins for what the pages talk to: an assistant that records its button states and
// a drawing side whose documents are "BWD:" followed by the PNG bytes they hold, with
// the threads each call came from.
#include "SkeinhubUI1/Assistants/Pages/IDrawingPictures.h"
#include "SkeinhubUI1/Assistants/Window/QorAssistantProtocol.h"

#include "Graphics/PlatformImageBridge.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Object.h"
#include "Platform/Graphics/Image.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace PageTests {

class FakeAssistant : public QorPlatform::Foundation::Object, public QorAssistantProtocol {
    QOR_OBJECT(FakeAssistant, QorPlatform::Foundation::Object)
public:
    int32_t activateInfo() const override { return kReachedGoingForward; }
    bool activatePageByKey(const std::string&) override { return false; }
    void setButtonSet(uint64_t) override {}
    void setButtoEnabled(uint64_t buttonId, bool enable) override { enabled[buttonId] = enable; }
    void startProcessingBlock(const QorProgressWindow::Block&, const std::string&) override {}
    // A button the page has never set counts as disabled.
    bool continueEnabled() const
    {
        const auto it = enabled.find(kContinueButton);
        return it != enabled.end() && it->second;
    }
    std::map<uint64_t, bool> enabled;
};

class FakeDrawings : public IDrawingPictures {
public:
    static Bytes Wrap(const Bytes& png)
    {
        Bytes b{'B', 'W', 'D', ':'};
        b.insert(b.end(), png.begin(), png.end());
        return b;
    }
    // The size is tested first so that short input is never indexed past its end. The four marker
    // bytes alone already count as a drawing.
    static bool IsDrawing(const Bytes& b) { return b.size() >= 4 && b[0] == 'B' && b[1] == 'W' && b[2] == 'D' && b[3] == ':'; }

    Bytes BwdFromPng(const Bytes& png, SizeI canvas) override
    {
        // The lock keeps the canvas list whole when pictures are converted on several threads.
        std::lock_guard g(lock);
        rasterCanvases.push_back(canvas);
        return Wrap(png);
    }
    std::optional<Bytes> BwdFromSvgFile(const std::string& path) override
    {
        // The whole path is searched, folders included, and "empty" wins over "broken". Any other
        // path gives svgDrawing, which has no value until a test sets it.
        if (path.find("empty") != std::string::npos)
            return Bytes{};
        if (path.find("broken") != std::string::npos)
            return std::nullopt;
        return svgDrawing;
    }
    Bytes EmptyBwd(SizeI canvas) override
    {
        emptyCanvases.push_back(canvas);
        return {'B', 'W', 'D', ':'};
    }
    bool LoadBwdBytes(const Bytes& bwd) override
    {
        // Only the thread of the latest call is kept, while loads also counts the calls that are
        // refused.
        loadedOnMain = QorPlatform::Foundation::IsMainThread();
        ++loads;
        return IsDrawing(bwd);
    }
    std::unique_ptr<QorSoftware::Graphics::CColourMap32bit> BwdToPicture(const Bytes& bwd, SizeI, int32_t) override
    {
        renderedOnMain = QorPlatform::Foundation::IsMainThread();
        if (!IsDrawing(bwd))
            return nullptr;
        // The four marker bytes are skipped, leaving the PNG. The size asked for is not used.
        auto image = QorPlatform::Graphics::Image::WithData(bwd.data() + 4, bwd.size() - 4);
        auto bitmap = std::make_unique<QorSoftware::Graphics::CColourMap32bit>();
        if (!image || !QorSoftware::Graphics::NSImageToCM32LimitSize(*image, *bitmap, 0, 1500))
            return nullptr;
        return bitmap;
    }
    bool CanEdit() const override { return canEdit; }
    bool StartEditSession(const Bytes& bwd, const std::shared_ptr<QorPlatform::AppKit::Window>&, const std::string& help,
                          std::function<void(Bytes, uint32_t)> change, std::function<void()> end) override
    {
        // No editor opens. The test plays its part by calling onChange and onEnd, which are stored
        // even when the start is reported as failed.
        editedBytes = bwd;
        editHelp = help;
        onChange = std::move(change);
        onEnd = std::move(end);
        return startSucceeds;
    }

    std::mutex lock;
    std::vector<SizeI> rasterCanvases, emptyCanvases;
    std::optional<Bytes> svgDrawing;
    // A test expecting the opposite of either starting value can pass only if the call was really
    // made.
    std::atomic<bool> loadedOnMain{true}, renderedOnMain{false};
    std::atomic<int> loads{0};
    bool canEdit = true, startSucceeds = true;
    Bytes editedBytes;
    std::string editHelp;
    std::function<void(Bytes, uint32_t)> onChange;
    std::function<void()> onEnd;
};

} // namespace PageTests
