// How the parse of one unit grows with the number of entries of its channel and parameter sections:
// a unit of n channels and n parameters, then of twice and four times as many, each beside the
// scanner alone over the same text (a reference that is linear by construction), measured in the same
// run. A parse that grows linearly takes twice the time for twice the entries; one that compares each
// entry with every one before it takes four times. Run by hand:
//   hwd_section_benchmark [entries]

#include "runtime/base/heap.h"
#include "runtime/base/pstring.h"
#include "runtime/system/files/file_objects.h"
#include "source/ApplicationLayer/io_framework/HWDescription/Parser/Grammar/hwd_parser.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info_handler.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_unit_info.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// A unit whose channels and parameters all pass the checks of the finished record.
std::string LargeUnit(int entries) {
    std::string text = "HWUNITINFO\nHWUNITID 16#0AB10001\nDESCRIPTION \"Large unit\"\nPARAMETERS\n";
    for (int i = 0; i < entries; ++i)
        text += "  PARAMINFO NAME P" + std::to_string(i) +
                " DESCRIPTION \"p\" DATATYPE Bool DEFAULT TRUE PARAMTYPE NUMBERED " + std::to_string(i) +
                " END PARAMINFO\n";
    text += "END PARAMETERS\nCHANNELS\n";
    for (int i = 0; i < entries; ++i)
        text += "  CHANNELINFO NUMBER " + std::to_string(i) + " CHANNELNAME \"C" + std::to_string(i) +
                "\" DATATYPE BOOL_IN ROUTINE 100 COPYPARAMETERS 16#30001 1 2 END CHANNELINFO\n";
    text += "END CHANNELS\n"
            "CONFIGURATION CONFIGINFO MODULEKEY 1 INAREASIZE 2 CIGIOCONNDATA CIGIODATA 1 2 END CIGIOCONNDATA "
            "END CONFIGINFO\n"
            "  CONFIGINFO EMPTYCONFIG MODULEKEY 1 END CONFIGINFO END CONFIGURATION\n"
            "HWUNITINFOCRC 16#1234\nEND HWUNITINFO\n";
    return text;
}

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    const int entries = argc > 1 ? std::atoi(argv[1]) : 10000;
    InitHeap();
    InitStrings();
    InitFiles();
    HWTypeInfoHandler::ReadSettings();

    std::printf("channels and parameters of one unit (under emulation where the machine runs i386 programs "
                "so)\n%10s %10s %10s %12s %16s\n",
                "entries", "scan s", "parse s", "parse/scan", "name compares");
    HWDParser parser;
    parser.BeginPass(false);
    double first = 0;
    double last = 0;
    bool parsed = true;
    for (int n = entries; n <= 4 * entries; n *= 2) {
        const std::string text = LargeUnit(n);
        char token[kHWDMaxTokenLength + 1];
        auto start = Clock::now();
        parser.LoadText(text, false);
        while (parser.Get(token) != EOFSym) {
        }
        const double scan = Seconds(start);
        HWUnitInfo* record = nullptr;
        start = Clock::now();
        parsed = parser.Parse(text, false, record) == kHWDParseOk && parsed;
        const double parse = Seconds(start);
        ReleaseHWUnitInfo(&record);
        std::printf("%10d %10.3f %10.3f %12.2f %16llu\n", n, scan, parse, parse / scan,
                    static_cast<unsigned long long>(parser.NameComparisons()));
        if (n == entries)
            first = parse / scan;
        last = parse / scan;
    }
    // Against the scanner, a linear parse keeps its ratio; a quadratic one's grows with the entries.
    std::printf("parse/scan at 4n over parse/scan at n: %.2f (1 when linear, 4 when quadratic)%s\n",
                last / first, parsed ? "" : "; a unit did not parse");
    return parsed ? 0 : 1;
}
