// Reading and writing a project of many unit documents through the storage interface: from and to
// the files of a project folder, and in the central storage on SQLite, on a folder and on a database
// server, each beside "cp -r" of the same project folder, measured in one run.
//
//   storage_benchmark [documents [connection]]   (10000 documents when not given)
//
// The server is the one the connection names ("postgres:" and the database client's text), else a
// throwaway server on this machine (scripts/pg-test-cluster.sh, flushing to disk as a real one does).

#include "platform/storage/storage_class.h"
#include "runtime/base/heap.h"
#include "runtime/base/message_param.h"
#include "runtime/base/pstring.h"
#include "runtime/base/time_text.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

class BenchStorageInterface : public CStorageInterface {
public:
    BenchStorageInterface() : CStorageInterface(false) {}
};

GUID UnitId(uint32_t n) {
    GUID g;
    g.Data1 = n;
    g.Data2 = 0xBE;
    g.Data3 = 0x0C;
    return g;
}

const GUID kApplication = UnitId(0xFFFFFFFF);

// A unit document of a few kilobytes, as a function block type with declarations and code.
std::string UnitDocument(uint32_t n, std::mt19937& random) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<FunctionBlockType "
                       "xmlns=\"TavSourceCodeSchema3_0\" Name=\"FB" +
                       std::to_string(n) +
                       "\" BuildVersion=\"6.1.0.0\" SaveDate=\"2020-01-01-00:00:00.000\" "
                       "CodePage=\"1252\">\r\n";
    int variables = 20 + static_cast<int>(random() % 40);
    for (int v = 0; v < variables; ++v)
        text += "  <Variable Name=\"Var" + std::to_string(v) + "\" Type=\"dint\" InitialValue=\"" +
                std::to_string(random() % 1000) + "\" Description=\"a variable of the block\"/>\r\n";
    text +=
        "  <CodeBlock Language=\"ST\">Out := In1 + In2 * Gain;</CodeBlock>\r\n  <CheckSum Value=\"1\"/>\r\n"
        "</FunctionBlockType>\r\n";
    return text;
}

double Seconds(const std::function<void()>& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    const uint32_t count = argc > 1 ? static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 10000;
    InitHeap();
    InitStrings();
    InitTimeTexts();
    InitStringPar();

    char pattern[] = "/tmp/tavrin_storage_bench_XXXXXX";
    if (::mkdtemp(pattern) == nullptr)
        return 1;
    const std::string root = pattern;
    const std::string project = root + "/project";
    const std::string unitFolder = project + "/A_App1";
    ::mkdir(project.c_str(), 0755);
    ::mkdir(unitFolder.c_str(), 0755);

    std::mt19937 random(34);
    std::vector<std::string> names;
    uint64_t bytes = 0;
    for (uint32_t i = 0; i < count; ++i) {
        names.push_back("FB" + std::to_string(i) + ".fbt");
        std::string text = UnitDocument(i, random);
        bytes += text.size();
        std::ofstream(unitFolder + "/" + names.back(), std::ios::binary) << text;
    }
    std::printf("%u unit documents, %.1f MB, in %s\n", count, bytes / 1e6, project.c_str());

    std::vector<std::pair<std::string, double>> results;
    std::string copy = "cp -r '" + project + "' '" + root + "/copy'";
    results.push_back({"cp -r of the project folder", Seconds([&] {
                           if (std::system(copy.c_str()) != 0)
                               std::printf("cp failed\n");
                       })});

    std::vector<std::u16string> contents(count);
    try {
        {
            BenchStorageInterface files;
            files.TemplateReadInProgress = true;
            results.push_back({"read every document from the project folder", Seconds([&] {
                                   for (uint32_t i = 0; i < count; ++i) {
                                       StorageReadInfo request;
                                       request.folder = unitFolder.c_str();
                                       request.name = names[i].c_str();
                                       files.Read(request);
                                       contents[i] = std::move(request.content);
                                   }
                               })});
            files.TemplateReadInProgress = false;
            files.ExportInProgress = true;
            std::string exportFolder = root + "/export/A_App1";
            results.push_back({"write every document to a folder", Seconds([&] {
                                   for (uint32_t i = 0; i < count; ++i) {
                                       std::ifstream in(unitFolder + "/" + names[i], std::ios::binary);
                                       CString text((std::string(std::istreambuf_iterator<char>(in), {})));
                                       StorageWriteInfo request;
                                       request.folder = exportFolder.c_str();
                                       request.name = names[i].c_str();
                                       request.content = &text;
                                       files.Write(request);
                                   }
                               })});
        }

        // The whole project in one save, then read back, in each central storage.
        std::vector<CString> texts;
        for (uint32_t i = 0; i < count; ++i) {
            std::ifstream in(unitFolder + "/" + names[i], std::ios::binary);
            texts.emplace_back(std::string(std::istreambuf_iterator<char>(in), {}));
        }
        std::string server = argc > 2 ? argv[2] : "";
        std::string cluster;
        if (server.empty()) {
            ::setenv("TAVRIN_PG_DURABLE", "1", 1);
            std::string start =
                std::string("bash '") + TAVRIN_PG_CLUSTER_SCRIPT + "' start " + std::to_string(::getpid());
            if (FILE* pipe = ::popen(start.c_str(), "r")) {
                char line[512] = {};
                if (std::fgets(line, sizeof line, pipe))
                    cluster = std::string(line, std::strcspn(line, "\n"));
                if (::pclose(pipe) != 0)
                    cluster.clear();
            }
            if (!cluster.empty())
                server = "postgres:host=" + cluster + " user=tavrin dbname=postgres";
            else
                std::printf("no database server: the server's figures are left out\n");
        }
        for (const char* kind : {"sqlite", "folder", "postgres"}) {
            NyStorageLocation location;
            std::string spec =
                std::string(kind) + ":" + root + "/central_" + kind + (kind[0] == 's' ? ".db" : "");
            if (kind[0] == 'p')
                spec = server;
            if (!ParseStorageConnection(spec, &location))
                continue;
            RegisterNyStorageClass(location);
            BenchStorageInterface central;
            if (FAILED(central.ConnectStorage()))
                return 2;
            results.push_back({std::string("save every document in one transaction, ") + kind, Seconds([&] {
                                   central.CreateTransaction();
                                   for (uint32_t i = 0; i < count; ++i) {
                                       StorageWriteInfo request;
                                       request.name = names[i].c_str();
                                       request.parent = kApplication;
                                       request.target = UnitId(i);
                                       request.content = &texts[i];
                                       central.Write(request);
                                   }
                                   if (FAILED(central.CommitTransaction()))
                                       std::printf("commit failed: %s\n",
                                                   central.GetLastErrorText().GetString());
                               })});
            results.push_back({std::string("read every document, ") + kind, Seconds([&] {
                                   for (uint32_t i = 0; i < count; ++i) {
                                       StorageReadInfo request;
                                       request.name = names[i].c_str();
                                       request.target = UnitId(i);
                                       central.Read(request);
                                   }
                               })});
            // A refresh that finds nothing changed compares save dates only.
            bool parsed = false;
            const uint64_t saveDate = CStringToDateAndTime("2020-01-01-00:00:00.000", parsed);
            results.push_back({std::string("refresh every unchanged document, ") + kind, Seconds([&] {
                                   for (uint32_t i = 0; i < count; ++i) {
                                       StorageReadInfo request;
                                       request.name = names[i].c_str();
                                       request.target = UnitId(i);
                                       request.knownSaveDate = saveDate;
                                       central.Read(request);
                                   }
                               })});
            central.ReleaseStorage();
            RevokeNyStorageClass();
        }
        if (!cluster.empty()) {
            std::string remove =
                std::string("bash '") + TAVRIN_PG_CLUSTER_SCRIPT + "' remove '" + cluster + "'";
            if (std::system(remove.c_str()) != 0)
                std::printf("the database server in %s was not removed\n", cluster.c_str());
        }
    } catch (const SourceError& e) {
        std::printf("storage error 0x%X: %s\n", static_cast<unsigned>(e.GetCode()), e.what());
        return 3;
    }

    const double reference = results[0].second;
    std::printf("\n%-58s %10s %10s\n", "operation", "seconds", "ratio");
    for (const auto& [what, seconds] : results)
        std::printf("%-58s %10.3f %10.1f\n", what.c_str(), seconds, seconds / reference);
    std::printf("\n(cp runs natively; this program may run under emulation: see docs/development.md)\n");
    std::string clean = "rm -rf '" + root + "'";
    return std::system(clean.c_str()) == 0 ? 0 : 4;
}
