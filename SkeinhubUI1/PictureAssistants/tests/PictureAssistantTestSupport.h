#pragma once
// A home folder of the test's own for the picture assistants' tests, their pictures and the check of their snapshots.
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Backend.h"
#include "Platform/AppKit/Headless/Harness.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "SkeinhubUI1/PictureAssistants/tests/PictureAssistantTestPictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace PictureAssistantTest {

// A home folder of the test's own, in place before a model reads it.
struct TestHome {
    explicit TestHome(const std::string& prefix)
        : path(std::filesystem::temp_directory_path() /
               (prefix + "-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        if (const char* old = std::getenv("HOME"))
            previous = old;
        setenv("HOME", path.c_str(), 1);
    }
    ~TestHome()
    {
        setenv("HOME", previous.c_str(), 1);
        std::filesystem::remove_all(path);
    }
    std::filesystem::path path;
    std::string previous;
};

// Copies the snapshots into QOR_PICTUREASSISTANTS_SNAPSHOT_DIR when it is set, for a look
// at them; each must be a PNG that pngcheck finds sound, where the tool is installed.
inline void KeepAndCheckSnapshots(const std::vector<std::string>& paths)
{
    if (const char* keep = std::getenv("QOR_PICTUREASSISTANTS_SNAPSHOT_DIR"))
        for (const auto& path : paths)
            std::filesystem::copy_file(path, std::filesystem::path(keep) / std::filesystem::path(path).filename(),
                                       std::filesystem::copy_options::overwrite_existing);
    for (const auto& path : paths) {
        EXPECT_GT(std::filesystem::file_size(path), 100u) << path;
        if (QorTest::HaveTool("pngcheck")) {
            const auto check = QorTest::RunCommand("pngcheck '" + path + "' 2>&1");
            EXPECT_TRUE(check.ok()) << check.output;
        }
    }
}

// While `action` runs, exactly one critical alert with `message` comes up; it is answered
// with its first button.
inline void ExpectOneCriticalAlert(QorPlatform::AppKit::Headless::Harness& harness, const std::string& message,
                                   const std::function<void()>& action)
{
    using QorPlatform::AppKit::ModalRequest;
    int alerts = 0;
    harness.AnswerModal([&](ModalRequest& request) {
        ++alerts;
        EXPECT_EQ(request.kind, ModalRequest::Kind::Alert);
        if (request.alert) {
            EXPECT_EQ(request.alert->MessageText(), message);
            EXPECT_EQ(request.alert->Style(), QorPlatform::AppKit::AlertStyle::Critical);
        }
        return long(QorPlatform::AppKit::kAlertFirstButtonReturn);
    });
    action();
    EXPECT_EQ(alerts, 1);
}

} // namespace PictureAssistantTest
