#pragma once
// The editor's program set up once per process and the sample opened in a document with
// its window, as the benchmarks of the window's parts need it.
#include "Apps/Embroidery/AppDelegate.h"
#include "Apps/Embroidery/Documents/EmbroideryDocument.h"
#include "Apps/Embroidery/EmbroideryProgram.h"
#include "Platform/Foundation/RegularFile.h"

#include <memory>
#include <string>

namespace QorBench {

struct OpenedSample {
    std::shared_ptr<QorSoftware::Studio::AppDelegate> delegate;
    std::shared_ptr<QorSoftware::Studio::EmbroideryDocument> document;
    std::string error; // empty when the sample opened
};

// Call with a headless harness alive.
inline OpenedSample OpenSampleWithWindow(const char* path)
{
    using namespace QorSoftware::Studio;
    static bool started = false;
    if (!started) {
        RunStartupSteps();
        started = true;
    }
    OpenedSample opened;
    opened.delegate = PrepareEditorApplication({});
    opened.document = MakeEmbroideryDocument();
    const auto file = QorPlatform::Foundation::ReadRegularFile(path, 64u << 20);
    std::string error;
    if (!file.Succeeded() || !opened.document->ReadFromData(file.bytes, kQh4DocumentType, error)) {
        opened.error = "no sample";
        return opened;
    }
    opened.document->MakeWindowControllers();
    if (!opened.document->WindowForSheet())
        opened.error = "no window";
    return opened;
}

} // namespace QorBench
