#pragma once
#include "tests/engine/audio/AudioTestHelpers.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

// OpenAL Soft takes its settings once per process, at the first device opened, so a check that may
// open one runs in a fresh run of the test binary (the re-executing "threadsafe" death-test style)
// and hands what it heard back through files in a shared directory.
namespace engine::audio_test {

class FreshProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedStyle_ = GTEST_FLAG_GET(death_test_style);
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
    void TearDown() override { GTEST_FLAG_SET(death_test_style, savedStyle_); }

private:
    std::string savedStyle_;
};

// Ends the fresh process: status 0 when the check had nothing to complain about.
[[noreturn]] inline void finish(const std::string& complaint) {
    if (complaint.empty()) std::exit(0);
    std::fprintf(stderr, "%s\n", complaint.c_str());
    std::exit(1);
}

// Made by the test; the re-executed copy finds the same directory through the environment
// variable named by the test.
class SharedDir {
public:
    explicit SharedDir(const char* variable) : variable_(variable) {
        if (const char* inherited = std::getenv(variable_)) {
            path_ = inherited;
            return;
        }
        owned_.emplace();
        path_ = owned_->path();
        ::setenv(variable_, path_.c_str(), 1);
    }
    SharedDir(const SharedDir&) = delete;
    SharedDir& operator=(const SharedDir&) = delete;
    ~SharedDir() {
        if (owned_) ::unsetenv(variable_);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    const char* variable_;
    std::optional<TempDir> owned_;
    std::filesystem::path path_;
};

} // namespace engine::audio_test
