#include "source/DataLayer/CtrlObjects/ModApplic/InitValues/init_values_reader.h"

#include "platform/os/fuzz_test_util.h"
#include "runtime/base/ident.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/DataLayer/AppObjects/POU/Base/change_report.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/InitValues/is_data_collection.h"
#include "source/DataLayer/CtrlObjects/ModApplic/project_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string GoldenInitValues() {
    std::ifstream file(std::string(TAVRIN_TESTDATA_DIR) + "/init_values.xml", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    std::string golden = text.str();
    while (!golden.empty() && (golden.back() == '\n' || golden.back() == '\r'))
        golden.pop_back();
    return golden;
}

// Loads the text and reads its document element; null when either fails.
std::unique_ptr<ISDataCollection> Read(const std::string& text, POUType* owner = nullptr) {
    XMLUtility xml;
    XMLNode root = xml.LoadXML(std::string_view(text));
    return std::unique_ptr<ISDataCollection>(root ? ReadInitValuesXML(root, owner) : nullptr);
}

std::string Written(const ISDataCollection& collection) {
    XMLTextWriter writer;
    collection.WriteInitValuesXML(writer);
    return writer.GetText();
}

// "path: name=value, name=value" per record, in the collection's order.
std::vector<std::string> Contents(const ISDataCollection& collection) {
    std::vector<std::string> lines;
    for (const ISDataPOU* record : collection.GetRecords()) {
        std::string line = record->GetPath().str() + ":";
        for (const ISInitVal& value : record->GetValues())
            line += " " + value.name.str() + "=" + value.value.str();
        lines.push_back(line);
    }
    return lines;
}

TEST(InitValuesReader, TheGoldenDocumentReadsAndWritesBackUnchanged) {
    const std::string golden = GoldenInitValues();
    ASSERT_FALSE(golden.empty());
    std::unique_ptr<ISDataCollection> collection = Read(golden);
    ASSERT_NE(collection, nullptr);
    EXPECT_EQ(Contents(*collection),
              (std::vector<std::string>{"pump: On=TRUE", "Tank.Level: High=90.0 Name=\"A&B\" <x>"}));
    EXPECT_EQ(Written(*collection), golden);
}

TEST(InitValuesReader, ChildrenGroupByPathInDocumentOrder) {
    const struct {
        const char* what;
        const char* document;
        std::vector<std::string> contents;
    } cases[] = {
        {"equal paths join, another case finds the record",
         "<InitValues><InitValue POUPath='A' Name='x' Value='1'/><InitValue POUPath='A' Name='y' Value='2'/>"
         "<InitValue POUPath='B' Name='z' Value='3'/><InitValue POUPath='a' Name='w' "
         "Value='4'/></InitValues>",
         {"A: x=1 y=2 w=4", "B: z=3"}},
        {"missing attributes read as empty texts, the empty path is the type itself",
         "<InitValues><InitValue Name='x'/><InitValue POUPath='' Value='5'/></InitValues>",
         {": x= =5"}},
        {"names and values are trimmed, paths are not",
         "<InitValues><InitValue POUPath=' P ' Name='  n ' Value=' 7  '/></InitValues>",
         {" P : n=7"}},
        {"children count whatever their names; text between them does not",
         "<InitValues>text<Other POUPath='Q' Name='n' Value='v'/><![CDATA[x]]></InitValues>",
         {"Q: n=v"}},
        {"no children, no records", "<InitValues/>", {}},
        {"a namespace prefix is no obstacle",
         "<p:InitValues xmlns:p='urn:x'><p:InitValue POUPath='R' Name='n' Value='v'/></p:InitValues>",
         {"R: n=v"}},
    };
    for (const auto& c : cases) {
        std::unique_ptr<ISDataCollection> collection = Read(c.document);
        ASSERT_NE(collection, nullptr) << c.what;
        EXPECT_EQ(Contents(*collection), c.contents) << c.what;
    }
    EXPECT_EQ(Read("<InitValue POUPath='A' Name='x' Value='1'/>"), nullptr) << "another root is refused";
}

TEST(InitValuesReader, ReadingReportsNothingButLaterChangesAreReported) {
    char ident[kIdentLength];
    TextToIdent(ident, "Main");
    std::unique_ptr<SingleProgType> owner(new SingleProgType(ident));
    struct Listener : IChangeReportListener {
        void TypeChanged(SourceCodeUnit*, ObjType*, int32_t) override { ++heard; }
        int heard = 0;
    } listener;
    AddChangeReportListener(&listener);
    std::unique_ptr<ISDataCollection> collection = Read(GoldenInitValues(), owner.get());
    ASSERT_NE(collection, nullptr);
    EXPECT_EQ(listener.heard, 0);
    EXPECT_TRUE(collection->IsModified());
    collection->RemoveByName("pump");
    EXPECT_EQ(listener.heard, 1);
    RemoveChangeReportListener(&listener);
}

TEST(InitValuesReader, FuzzedDocumentsReadToAStableCollection) {
    const std::string golden = GoldenInitValues();
    platform::os::testing::MutationFuzzer fuzzer(
        {golden,
         "<InitValues><InitValue POUPath='A' Name='x' Value='1'/><InitValue POUPath='a' Name='y' "
         "Value=' 2 '/><InitValue Name='z' Value='3'/></InitValues>",
         "<InitValues/>"},
        {"<InitValue ", "POUPath=\"", "Name=\"", "Value=\"", "/>", "</InitValues>", "&amp;", "&#10;", "&lt;",
         "<![CDATA[", "xmlns:p=\"u\" ", "p:", "<!-- c -->", "\xe4"});
    fuzzer.MaxSize(4096).Run([](std::string_view input) {
        std::unique_ptr<ISDataCollection> first = Read(std::string(input));
        if (first == nullptr)
            return;
        // Paths are unique without regard to case, and each is found again.
        for (const ISDataPOU* record : first->GetRecords())
            ASSERT_EQ(first->Find(record->GetPath()), record);
        const std::string written = Written(*first);
        std::unique_ptr<ISDataCollection> second = Read(written);
        ASSERT_NE(second, nullptr) << written;
        EXPECT_EQ(Contents(*second), Contents(*first));
        EXPECT_EQ(Written(*second), written);
    });
}

} // namespace
