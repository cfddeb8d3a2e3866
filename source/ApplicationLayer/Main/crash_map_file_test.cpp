#include "source/ApplicationLayer/Main/crash_map_file.h"

#include "source/ApplicationLayer/Main/crash_report.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace {

const std::string kSampleMap = std::string(TAVRIN_TESTDATA_DIR) + "/sample.map";

struct Expected {
    uintptr_t target;
    const char* symbol; // null: nothing found
    const char* object;
};

const Expected kCases[] = {
    {0x1110, "main", "main.cpp.o"},
    {0x1150, "_start", "Scrt1.o"},
    {0x1205, "CMainApp::Run", "libapplicationlayer_main.a(main_app.cpp.o)"},
    {0x1300, "HeapAlloc", "libruntime_base.a(heap.cpp.o)"},
    {0x1390, "std::vector<int, std::allocator<int> >::push_back", "libruntime_base.a(heap.cpp.o)"},
    {0x13c4, "Visit<Node>", "libruntime_base.a(heap.cpp.o)"},
    {0x1404, "Matrix::operator()", "libruntime_base.a(heap.cpp.o)"},
    {0x1444, "operator new", "libruntime_base.a(heap.cpp.o)"},
    {0x1484, "Stream::operator<<", "libruntime_base.a(heap.cpp.o)"},
    // A routine counts only up to 8191 bytes behind its start.
    {0x1500 + 8191, "BigFunction", "big.cpp.o"},
    {0x1500 + 8192, nullptr, nullptr},
    {0x5510, "LateFunction", "late.cpp.o"},
    // Only routines of the code section: neither the start-up section nor data.
    {0x1004, nullptr, nullptr},
    {0x8008, nullptr, nullptr},
    {0x0050, nullptr, nullptr},
};

std::vector<MapSymbolQuery> ResolveAll(size_t readBufferSize, size_t lineBufferSize = 10000) {
    std::vector<MapSymbolQuery> queries(std::size(kCases));
    std::vector<MapSymbolQuery*> pointers;
    for (size_t i = 0; i < queries.size(); ++i) {
        queries[i].target = kCases[i].target;
        pointers.push_back(&queries[i]);
    }
    std::vector<char> line(lineBufferSize), read(readBufferSize);
    LinkerMapFile file(line.data(), line.size(), read.data(), read.size());
    EXPECT_EQ(file.Open(kSampleMap.c_str()), 0);
    file.Resolve(pointers.data(), pointers.size());
    return queries;
}

// Every address of the table in one pass, with read-aheads that split lines anywhere.
TEST(CrashMapFile, ResolvesTheClosestCodeSymbolBelowEachAddress) {
    for (size_t readSize : {size_t{7}, size_t{4096}}) {
        SCOPED_TRACE(readSize);
        std::vector<MapSymbolQuery> queries = ResolveAll(readSize);
        for (size_t i = 0; i < queries.size(); ++i) {
            SCOPED_TRACE(kCases[i].target);
            if (!kCases[i].symbol) {
                EXPECT_FALSE(queries[i].found);
                continue;
            }
            ASSERT_TRUE(queries[i].found);
            EXPECT_STREQ(queries[i].symbol, kCases[i].symbol);
            EXPECT_STREQ(queries[i].object, kCases[i].object);
        }
    }
}

TEST(CrashMapFile, LinesLongerThanTheBufferAreSkippedNotCut) {
    // The line with the object of CMainApp::Run is longer than 80 characters: the symbol is found without
    // an object rather than with the one before.
    std::vector<MapSymbolQuery> queries = ResolveAll(4096, 80);
    ASSERT_TRUE(queries[2].found);
    EXPECT_STREQ(queries[2].symbol, "CMainApp::Run");
    EXPECT_STREQ(queries[2].object, "");
    ASSERT_TRUE(queries[1].found);
    EXPECT_STREQ(queries[1].object, "Scrt1.o");
}

TEST(CrashMapFile, MissingFileGivesTheSystemError) {
    char line[100], read[100];
    LinkerMapFile file(line, sizeof line, read, sizeof read);
    EXPECT_EQ(file.Open("/nonexistent/program.map"), ENOENT);
    MapSymbolQuery query;
    query.target = 0x1205;
    MapSymbolQuery* pointer = &query;
    file.Resolve(&pointer, 1);
    EXPECT_FALSE(query.found);
}

TEST(CrashMapFile, SymbolNamesLoseTheirParametersAndReturnTypes) {
    const std::pair<const char*, const char*> cases[] = {
        {"ns::CMainApp::Run(int)", "ns::CMainApp::Run"},
        {"non-virtual thunk to Foo::bar()", "Foo::bar"},
        {"Foo::operator unsigned int() const", "Foo::operator unsigned int"},
        {"Foo::~Foo()", "Foo::~Foo"},
        {"ns::Tmpl<int (*)(int)>::run(int)", "ns::Tmpl<int (*)(int)>::run"},
        {"Foo::operator<(Foo const&) const", "Foo::operator<"},
        {"Foo::operator->()", "Foo::operator->"},
        {"int Pick<1>(char const*)", "Pick<1>"},
        {"plain_c_function", "plain_c_function"},
    };
    for (const auto& [name, expected] : cases) {
        char out[kCrashSymbolSize];
        ShapeSymbolName(name, std::strlen(name), out, sizeof out);
        EXPECT_STREQ(out, expected) << name;
    }
    char small[6];
    ShapeSymbolName("Function(int)", 13, small, sizeof small);
    EXPECT_STREQ(small, "Funct");
}

TEST(CrashMapFile, MapFileTakesThePlaceOfTheModulesExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/tavrin/bin/tavrin", "/opt/tavrin/bin/tavrin.map"},
        {"/opt/a.dir/program", "/opt/a.dir/program.map"},
        {"/lib/i386-linux-gnu/libc.so.6", "/lib/i386-linux-gnu/libc.so.map"},
        {"/plugins/handler.so", "/plugins/handler.map"},
    };
    for (const auto& [module, expected] : cases) {
        char out[kCrashPathSize];
        ASSERT_TRUE(MapFileOf(module, out, sizeof out));
        EXPECT_STREQ(out, expected);
    }
    char tiny[8];
    EXPECT_FALSE(MapFileOf("/opt/tavrin", tiny, sizeof tiny));
}

TEST(CrashReport, CallStackEndsAtTheMainRoutineOfTheMainLibraryOnly) {
    EXPECT_TRUE(IsCallStackEnd("CMainApp::Run", "libapplicationlayer_main.a(main_app.cpp.o)"));
    EXPECT_TRUE(IsCallStackEnd("cmainapp::run", "LIBAPPLICATIONLAYER_MAIN.A(x.o)"));
    EXPECT_FALSE(IsCallStackEnd("CMainApp::Run", "helper.cpp.o"));
    EXPECT_FALSE(IsCallStackEnd("CMainApp::RunOnce", "libapplicationlayer_main.a(main_app.cpp.o)"));
}

TEST(CrashReport, ExceptionNamesOfTheTable) {
    EXPECT_STREQ(ExceptionName(0xC0000005), "EXCEPTION_ACCESS_VIOLATION");
    EXPECT_STREQ(ExceptionName(0xC00000FD), "EXCEPTION_STACK_OVERFLOW");
    EXPECT_STREQ(ExceptionName(0x40010005), "DBG_CONTROL_C");
    EXPECT_STREQ(ExceptionName(0x1003), "DUMP_AND_CONTINUE_EXCEPTION");
    EXPECT_STREQ(ExceptionName(0x1004), "TOP_LEVEL_FILTER_EXCEPTION");
    EXPECT_STREQ(ExceptionName(0x40000015), "Unknown Exception");
    EXPECT_STREQ(ExceptionName(0), "Unknown Exception");
}

TEST(CrashReport, MemoryLinesShowWordsAndCharacters) {
    alignas(16) static const unsigned char bytes[16] = {'A',  'B',  0x01, 'c', 0x7F, 0x80, ' ', '~',
                                                        0x00, 0xFF, 'x',  'y', '1',  '2',  '3', '4'};
    char expectedAddress[20];
    std::snprintf(expectedAddress, sizeof expectedAddress, "%p : ", static_cast<const void*>(bytes));
    const std::string prefix = expectedAddress;

    char line[kMemoryLineSize];
    FormatMemoryLine(reinterpret_cast<uintptr_t>(bytes), 16, line);
    EXPECT_EQ(std::string(line), prefix + "4241 6301 807f 7e20 ff00 7978 3231 3433 : AB\xB7"
                                          "c\xB7\x80 ~\xB7\xFFxy1234");

    // A short line: a word with a missing byte is missing, missing bytes are stars.
    FormatMemoryLine(reinterpret_cast<uintptr_t>(bytes), 5, line);
    EXPECT_EQ(std::string(line), prefix + "4241 6301 **** **** **** **** **** **** : AB\xB7"
                                          "c\xB7***********");

    FormatMemoryLine(16, 16, line);
    char unreadable[20];
    std::snprintf(unreadable, sizeof unreadable, "%p : ", reinterpret_cast<void*>(16));
    EXPECT_EQ(std::string(line),
              std::string(unreadable) + "**** **** **** **** **** **** **** **** : ****************");
}

} // namespace
