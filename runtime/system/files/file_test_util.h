#pragma once
// File helpers that the runtime system's tests share.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace system_test {

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes a file, with the folders above it.
inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    out.close();
    EXPECT_TRUE(out.good()) << path;
}

// The content of a file of the test executable's testdata folder.
inline std::string TestData(const char* name) {
    return ReadBytes(std::string(TAVRIN_TESTDATA_DIR) + "/" + name);
}

} // namespace system_test
