#pragma once
// A home folder of the test's own for the photo-stitch tests: the model makes its
// pictures folder below the home folder when it starts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace PhotoStitchTest {

// In place before the model reads it.
struct TestHome {
    TestHome()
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
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("psa-model-" + std::to_string(::getpid()) + "-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string previous;
};

} // namespace PhotoStitchTest
