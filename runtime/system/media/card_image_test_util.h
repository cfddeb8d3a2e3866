#pragma once
// Card images for tests: sparse image files in a temporary folder, and the Debian FAT and partition
// tools (dosfstools, mtools, fdisk) that make fixtures and check what our own code wrote. Tests only
// ever write into files under their temporary folder.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace card_test {

namespace fs = std::filesystem;

inline constexpr uint64_t kMiB = 1ull << 20;

// A fresh folder for one test, removed with everything in it afterwards.
class CardTempFolder {
public:
    CardTempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_path = fs::temp_directory_path() / ("tavrin_card_" + std::to_string(::getpid()) + "_" +
                                              info->test_suite_name() + "_" + info->name());
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~CardTempFolder() {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    const fs::path& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }

private:
    fs::path m_path;
};

inline void MakeSparseFile(const std::string& path, uint64_t bytes) {
    std::ofstream(path, std::ios::binary).flush();
    fs::resize_file(path, bytes);
}

inline std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The first bytes of a file.
inline std::string ReadFilePrefix(const std::string& path, size_t bytes) {
    std::string data(bytes, '\0');
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return {};
    data.resize(std::fread(data.data(), 1, bytes, f));
    std::fclose(f);
    return data;
}

inline void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs a shell command; its exit status, with standard output and error in output.
inline int RunTool(const std::string& command, std::string* output = nullptr) {
    std::string text;
    FILE* pipe = ::popen(("MTOOLS_SKIP_CHECK=1 " + command + " 2>&1").c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
    int status = ::pclose(pipe);
    if (output)
        *output = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string Quote(const std::string& text) {
    return "'" + text + "'";
}

// An mtools image argument for the volume at a byte offset.
inline std::string MtoolsImage(const std::string& image, uint64_t offset) {
    return Quote(image + "@@" + std::to_string(offset));
}

// The check of the FAT tools on the volume at offset (copied out when it lies inside a partition).
inline void ExpectCleanFat(const std::string& image, uint64_t offset, uint64_t bytes) {
    std::string volume = image;
    if (offset != 0) {
        volume = image + ".volume";
        ASSERT_EQ(RunTool("dd status=none bs=512 if=" + Quote(image) + " of=" + Quote(volume) +
                          " skip=" + std::to_string(offset / 512) + " count=" + std::to_string(bytes / 512)),
                  0);
    }
    std::string report;
    EXPECT_EQ(RunTool("fsck.fat -n " + Quote(volume), &report), 0) << report;
    EXPECT_EQ(report.find("differ"), std::string::npos) << report;
    if (offset != 0)
        fs::remove(volume);
}

// A file of the volume as the FAT tools read it.
inline std::string MtoolsRead(const std::string& image, uint64_t offset, const std::string& name) {
    std::string out;
    EXPECT_EQ(RunTool("mtype -i " + MtoolsImage(image, offset) + " " + Quote("::" + name), &out), 0) << out;
    return out;
}

// The long names of the root folder as the FAT tools list them.
inline std::string MtoolsList(const std::string& image, uint64_t offset) {
    std::string out;
    EXPECT_EQ(RunTool("mdir -b -i " + MtoolsImage(image, offset) + " ::", &out), 0) << out;
    return out;
}

// A partition table with one partition made by the partition tool.
inline void Partition(const std::string& image, uint64_t first, uint64_t sectors, const char* type = "6") {
    std::string script = "label: dos\nstart=" + std::to_string(first) + ", size=" + std::to_string(sectors) +
                         ", type=" + type + "\n";
    std::string out;
    ASSERT_EQ(RunTool("printf '" + script + "' | sfdisk -q " + Quote(image), &out), 0) << out;
}

} // namespace card_test
