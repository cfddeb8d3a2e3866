// The workspace file as the project model writes and reads it with the compiler's writer and scanner.
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/workspace_file.h"

#include "platform/os/fuzz_test_util.h"
#include "platform/os/temp_dir_test_util.h"
#include "source/ApplicationLayer/AppCompiler/scanner/model_scanner_bridge.h"
#include "source/DataLayer/AppObjects/POU/Base/model_scanner.h"
#include "source/DataLayer/AppObjects/POU/Base/model_text_writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Writes three sections and records which sections were restored with their first token.
class SectionLayout final : public IWorkspaceLayoutServices {
public:
    void WriteScreen(IModelTextWriter& writer) override { Section(writer, "Screen", "w1"); }
    bool WriteWindows(IModelTextWriter& writer) override {
        Section(writer, "Windows", "main");
        return true;
    }
    void WritePOUEditorsOnline(IModelTextWriter& writer) override {
        Section(writer, "POUEditorsOnline", "ed");
    }
    void RestoreScreen(ModelScan& scan) override { Restore("Screen", scan); }
    void RestoreWindows(ModelScan& scan) override { Restore("Windows", scan); }
    void RestorePOUEditorsOnline(ModelScan& scan) override { Restore("POUEditorsOnline", scan); }
    std::vector<std::string> restored;

private:
    static void Section(IModelTextWriter& writer, const char* name, const char* first) {
        writer.PutText(name);
        writer.PutBlockBegin();
        writer.PutText(first);
        writer.PutBlank();
        writer.PutStringLiteral("value");
        writer.PutBlockEnd();
    }
    void Restore(const char* name, ModelScan& scan) {
        std::string first;
        if (scan.Symbol() == model_symbol::kBlockOpen) {
            scan.Next();
            first = scan.TokenText();
        }
        restored.push_back(std::string(name) + " " + first);
        while (!scan.AtEnd() && scan.Symbol() != model_symbol::kBlockClose)
            scan.SkipItem();
        if (!scan.AtEnd())
            scan.Next();
    }
};

class WorkspaceFileScan : public ::testing::Test {
protected:
    WorkspaceFileScan() {
        RegisterScannersWithModel();
        SetWorkspaceLayoutServices(&layout);
    }
    ~WorkspaceFileScan() override { SetWorkspaceLayoutServices(nullptr); }
    std::string Written() {
        const std::string path = folder.path() + "/Plant.wsp";
        IModelTextWriter* writer = GetModelTextWriter();
        EXPECT_NE(writer, nullptr);
        EXPECT_TRUE(writer->OpenFile(CString(path.c_str())));
        WriteWorkspaceDescription(*writer);
        writer->CloseFile();
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    platform::os::testing::TempDir folder{"workspace_scan"};
    SectionLayout layout;
};

TEST_F(WorkspaceFileScan, AWrittenFileRestoresItsSectionsAndPassesOverTheRest) {
    const std::string text = Written();
    EXPECT_EQ(text.substr(0, 12), "Header ( \r\n ") << text;
    EXPECT_NE(
        text.find("FileName '' )\r\nFileUnits (  )\r\nScreen ( w1 'value' )\r\nWindows ( main 'value' )"),
        std::string::npos)
        << text;
    RestoreWorkspaceText(text);
    EXPECT_EQ(layout.restored,
              (std::vector<std::string>{"Screen w1", "Windows main", "POUEditorsOnline ed"}));
}

TEST_F(WorkspaceFileScan, UnknownItemsArePassedOverWithTheirBlocks) {
    struct Case {
        const char* text;
        std::vector<std::string> restored;
    };
    const Case cases[] = {
        {"Header ( FileName 'x' ) FileUnits ( Application 'A' )", {}},
        {"Extra ( Windows ( no ) ) Windows ( yes )", {"Windows yes"}},
        {"42 'text' = -5 Screen ( s ) ) POUEditorsOnline ( p )", {"Screen s"}},
        {"Screen", {"Screen "}},
        {"", {}},
    };
    for (const Case& c : cases) {
        layout.restored.clear();
        RestoreWorkspaceText(c.text);
        EXPECT_EQ(layout.restored, c.restored) << c.text;
    }
}

// Damaged workspace files: the reading ends, whatever the text.
TEST_F(WorkspaceFileScan, FuzzedWorkspaceFilesAreReadWithoutHarm) {
    platform::os::testing::MutationFuzzer fuzzer(
        {Written(), "Extra ( ( ( Windows ( a ) ) ) Screen ( b )"},
        {"(", ")", "'", "Screen", "Windows", "POUEditorsOnline", "=", "-", "(*", "*)"});
    fuzzer.MaxSize(4000).Budget(std::chrono::milliseconds(1000));
    fuzzer.Run([&](std::string_view input) {
        layout.restored.clear();
        RestoreWorkspaceText(std::string(input));
        EXPECT_LE(layout.restored.size(), input.size());
    });
}

} // namespace
