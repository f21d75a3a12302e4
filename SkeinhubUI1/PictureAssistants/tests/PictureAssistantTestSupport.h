#pragma once
// A home folder of the test's own for the picture assistants' model tests, and their pictures.
#include "SkeinhubUI1/PictureAssistants/tests/PictureAssistantTestPictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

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

} // namespace PictureAssistantTest
