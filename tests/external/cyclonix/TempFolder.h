/*
 * Gives a test an empty folder under the system's temporary directory and deletes it with its
 * contents when the object goes out of scope.
 */
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <unistd.h>

// A private folder per test, removed afterwards; tests run in parallel processes.
class TempFolder
{
public:
    TempFolder()
    {
        // The process id separates parallel processes, and this counter separates several folders
        // within one process.
        static std::atomic<int> serial{0};
        // Null when no test is running, hence the fallback name.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_path = std::filesystem::temp_directory_path() /
                 ("amplora_cyclonix_" + std::string(info ? info->name() : "x") + "_" +
                  std::to_string(getpid()) + "_" + std::to_string(serial++));
        // Clears what an earlier process with the same id may have left behind.
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() { std::filesystem::remove_all(m_path); }
    // A copy would delete the same folder a second time, while the other object might still use
    // it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};
