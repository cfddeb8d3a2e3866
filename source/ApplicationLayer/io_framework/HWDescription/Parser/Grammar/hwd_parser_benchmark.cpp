// Throughput of the hardware definition parser on a generated file of unit types, beside two
// references measured in the same run: reading the file's bytes, and a trivial loop that splits the
// same text into words. Run by hand:
//   hwd_parser_benchmark [unit types]

#include "runtime/base/heap.h"
#include "runtime/base/pstring.h"
#include "runtime/system/files/file_objects.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser_interface.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info_handler.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hwd_file_handler.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double Report(const char* what, size_t bytes, Clock::time_point start, double reference = 0) {
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    double mb = static_cast<double>(bytes) / (1024.0 * 1024.0);
    double rate = mb / seconds;
    std::printf("%-44s %7.2f MB %8.3f s %8.2f MB/s", what, mb, seconds, rate);
    if (reference > 0)
        std::printf("   %6.3f of the byte read", rate / reference);
    std::printf("\n");
    return rate;
}

// A unit type of a typical size: header, attributes, auto-attach information, positions and comments.
std::string UnitType(int i) {
    char id[16];
    std::snprintf(id, sizeof id, "16#%08X", 0x0A000000 + i);
    std::string block = "HWUNITINFO (* unit type " + std::to_string(i) +
                        " *)\n"
                        "  HWUNITID " +
                        id +
                        "\n"
                        "  DESCRIPTION \"AI8 analog input unit " +
                        std::to_string(i) +
                        "\"\n"
                        "  INFORMATION \"Eight analog inputs 4 to 20 mA with HART and line monitoring\"\n"
                        "  ATTRIBUTES SystemUnit CompileAlways DontDisplayPos\n"
                        "  MODULETYPE " +
                        std::to_string(i % 200) +
                        "\n"
                        "  AUTOATTACHINFO\n"
                        "    AUTOATTACH {5A1E0000-0000-4000-8000-0000000000" +
                        std::to_string(10 + i % 90) +
                        "} POSITIONS 0..3 5\n"
                        "    AUTOATTACHTO {5A1E0000-0000-4000-8000-000000000001}\n"
                        "  END AUTOATTACHINFO\n"
                        "  SUBUNITS 8 (* slots *)\n"
                        "  ALLOWEDSIBLINGPOSITIONS 1..12 14 16\n"
                        "  PARAMETERS\n  END PARAMETERS\n"
                        "  HWUNITINFOCRC 16#0000\n"
                        "END HWUNITINFO\n\n";
    std::string crc;
    char value[8];
    std::snprintf(value, sizeof value, "%04X", HWUnitInfoBlockCRC(block));
    block.replace(block.find("16#0000") + 3, 4, value);
    return block;
}

} // namespace

int main(int argc, char** argv) {
    const int types = argc > 1 ? std::atoi(argv[1]) : 2000;
    InitHeap();
    InitStrings();
    InitFiles();
    HWTypeInfoHandler::ReadSettings();

    std::string file =
        "FILEHEADER\n  CONTENTS \"Benchmark units\"\n  DATE \"2026-12-17\"\n  VERSION \"1.0\"\n"
        "  REQUIREDSYNTAXVERSION \"3.23\"\nEND FILEHEADER\n"
        "SESSIONID {5A1E0000-0000-4000-8000-000000000001}\n\n";
    for (int i = 0; i < types; ++i)
        file += UnitType(i);
    std::string folder =
        std::filesystem::temp_directory_path() / ("hwd_benchmark_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::string path = folder + "/units.hwd";
    {
        std::FILE* out = std::fopen(path.c_str(), "wb");
        std::fwrite(file.data(), 1, file.size(), out);
        std::fclose(out);
    }
    std::printf("%d unit types, %zu bytes (under emulation where the machine runs i386 programs so)\n", types,
                file.size());

    // References: the bytes of the file, and a loop that only splits the text into words.
    auto start = Clock::now();
    std::string bytes;
    {
        std::FILE* in = std::fopen(path.c_str(), "rb");
        char buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
            bytes.append(buffer, n);
        std::fclose(in);
    }
    double read = Report("read the file's bytes", bytes.size(), start);
    start = Clock::now();
    size_t words = 0;
    for (size_t i = 0; i < bytes.size();) {
        while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\n'))
            ++i;
        if (i < bytes.size())
            ++words;
        while (i < bytes.size() && bytes[i] != ' ' && bytes[i] != '\n')
            ++i;
    }
    Report("split into words (trivial tokenizer)", bytes.size(), start, read);

    // The scanner alone over the whole text.
    HWDParser parser;
    parser.BeginPass(false);
    start = Clock::now();
    parser.LoadText(file, false);
    char token[kHWDMaxTokenLength + 1];
    size_t tokens = 0;
    while (parser.Get(token) != EOFSym)
        ++tokens;
    Report("scanner: every token", file.size(), start, read);

    // Each unit text parsed once, as the front end's first pass does (without registering).
    std::deque<std::string> blocks;
    start = Clock::now();
    HWDFileHandler(nullptr).ReadHWUnitInfos(path.c_str(), blocks);
    Report("read the file as CRC-checked unit texts", file.size(), start, read);
    size_t unitBytes = 0;
    for (const std::string& block : blocks)
        unitBytes += block.size();
    start = Clock::now();
    int parsed = 0;
    for (const std::string& block : blocks) {
        HWUnitInfo* record = nullptr;
        parsed += parser.Parse(block, true, record) == kHWDParseOk ? 1 : 0;
        ReleaseHWUnitInfo(&record);
    }
    Report("parse each unit text, with its checks and CRC", unitBytes, start, read);

    // The whole road of a file: blocks and their CRCs, two passes, registration.
    HWDParserInterface* front = HWDParserInterface::GetInstance();
    start = Clock::now();
    front->Notify_HWDGroupParsingStart(true);
    HRESULT result = front->ParseHWDFile(path.c_str(), nullptr, kHWDLoad);
    front->Notify_HWDGroupParsingEnd();
    Report("ParseHWDFile (read, two passes, register)", file.size(), start, read);

    std::printf("%zu words, %zu tokens, %d of %zu unit texts parsed, file result %d\n", words, tokens, parsed,
                blocks.size(), static_cast<int>(result));
    std::filesystem::remove_all(folder);
    return parsed == types && result >= 0 ? 0 : 1;
}
