#pragma once
// What the picture assistants' benchmarks stand on: a headless harness, a scratch folder
// as the home folder (the models make their pictures folder there) and one thread chart
// of the given colours under the default chart's name.
#include "SkeinhubUI1/Assistants/ImageToDesign/ImageToDesignHelper.h"
#include "SkeinhubUI1/Assistants/tests/ImageToDesignFixtures.h"
#include "SkeinhubUI1/Pickers/tests/ThreadDatabases.h"

#include "Platform/AppKit/Headless/Harness.h"
#include "ThreadLookup/ThreadLookup.h"

#include <cstdlib>
#include <vector>

// A chart of 300 colours spread over the colour cube, for pictures of many colours.
inline std::vector<ImageToDesignTest::Rgb> PictureAssistantBenchChartColours()
{
    std::vector<ImageToDesignTest::Rgb> colours;
    for (int i = 0; i < 300; ++i)
        colours.push_back({uint8_t(i * 37 % 256), uint8_t(i * 91 % 256), uint8_t(i * 53 % 256)});
    return colours;
}

struct PictureAssistantBenchSetting {
    explicit PictureAssistantBenchSetting(const std::vector<ImageToDesignTest::Rgb>& colours)
    {
        PickersTest::WriteThreadDatabases(
            folder, {{kImageToDesignDefaultChart, false,
                      ImageToDesignTest::ChartThreads(kImageToDesignDefaultChart, colours)}});
        QorSoftware::Data::InstallThreadLookup();
        setenv("HOME", folder.root().c_str(), 1);
    }
    ~PictureAssistantBenchSetting()
    {
        QorSoftware::Data::SetThreadLookupFactory({});
        QorTest::InstallSettings({});
    }
    QorPlatform::AppKit::Headless::Harness harness;
    QorTest::ScratchFolder folder;
};
