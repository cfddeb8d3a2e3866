// Throughput of writing, verifying, loading and storing a large XML document; run by hand.
//   xml_utility_benchmark [megabytes]

#include "runtime/system/files/file_utility.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "runtime/system/xml/xml_utility.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

void Report(const char* what, size_t bytes, Clock::time_point start) {
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    double mb = static_cast<double>(bytes) / (1024.0 * 1024.0);
    std::printf("%-40s %8.1f MB %8.3f s %8.1f MB/s\n", what, mb, seconds, mb / seconds);
}

} // namespace

int main(int argc, char** argv) {
    size_t target = static_cast<size_t>(argc > 1 ? std::atoi(argv[1]) : 50) * 1024 * 1024;

    auto start = Clock::now();
    XMLTextWriter writer;
    writer.SetIndent(true);
    writer.EnableCheckSum();
    writer.StartDocument();
    writer.StartElement("SourceCode");
    writer.AddAttribute("BuildVersion", "1.0.0");
    writer.AddAttributeInt("CodePage", 1252);
    for (int i = 0; writer.GetTextView().size() < target; ++i) {
        writer.StartElement("Variable");
        writer.AddAttribute("Name", "Motor_" + std::to_string(i));
        writer.AddAttributeInt("Index", i);
        writer.AddAttribute("Comment", "Speed < limit & \"ok\"");
        writer.WriteTextElement("InitialValue", "0.0");
        writer.EndElement();
    }
    writer.EndElement();
    std::string text = writer.GetText();
    Report("XMLTextWriter (indented, check sum)", text.size(), start);

    setenv("BL_DEF_DIR", "/nonexistent-folder", 1); // no "crccheck.txt": checks on
    start = Clock::now();
    int32_t stored = 0;
    bool ok = VerifyCheckSum(std::string_view(text), &stored);
    Report(ok ? "VerifyCheckSum (8-bit text)" : "VerifyCheckSum FAILED", text.size(), start);

    start = Clock::now();
    std::u16string wide = writer.GetBSTR();
    Report("GetBSTR (to UTF-16)", text.size(), start);
    start = Clock::now();
    ok = VerifyCheckSum(wide, &stored);
    Report(ok ? "VerifyCheckSum (UTF-16 text)" : "VerifyCheckSum FAILED", text.size(), start);

    start = Clock::now();
    {
        XMLUtility reader;
        XMLNode root = reader.LoadXML(std::string_view(text));
        Report(root ? "XMLUtility::LoadXML (DOM)" : "XMLUtility::LoadXML FAILED", text.size(), start);
    }

    std::string folder =
        std::filesystem::temp_directory_path() / ("xml_benchmark_" + std::to_string(getpid()));
    start = Clock::now();
    HRESULT hr = FileUtility::writeFile(folder.c_str(), "doc.gz", text);
    Report(SUCCEEDED(hr) ? "FileUtility::writeFile (gzip)" : "writeFile FAILED", text.size(), start);
    start = Clock::now();
    std::string back;
    hr = FileUtility::readFile(folder.c_str(), "doc.gz", back, 0x7FFFFFFF);
    Report(SUCCEEDED(hr) && back == text ? "FileUtility::readFile (gunzip)" : "readFile FAILED", text.size(),
           start);
    std::filesystem::remove_all(folder);
    return 0;
}
