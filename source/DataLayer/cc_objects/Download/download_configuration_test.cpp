#include "source/DataLayer/cc_objects/Download/download_configuration.h"

#include "platform/os/fuzz_test_util.h"
#include "runtime/system/xml/xml_utility.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string ReadDownloadTestFile(const char* name) {
    std::ifstream in(std::string(TAVRIN_TESTDATA_DIR) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool ReadText(DownloadConfiguration& configuration, const std::string& text) {
    return configuration.ReadXMLText(CString(text.c_str()));
}

struct ApplicationExpectation {
    const char* name;
    bool found;
    bool download;
    DownloadRestartMode restart;
};

void ExpectApplications(const DownloadConfiguration& configuration,
                        std::initializer_list<ApplicationExpectation> expected) {
    for (const ApplicationExpectation& e : expected) {
        bool found = !e.found;
        EXPECT_EQ(configuration.GetDownload(e.name, true, found), e.download) << e.name;
        EXPECT_EQ(found, e.found) << e.name;
        EXPECT_EQ(configuration.GetRestart(e.name, found), e.restart) << e.name;
        EXPECT_EQ(found, e.found) << e.name;
    }
}

TEST(DownloadConfigurationTest, AcceptedTextsAndTheirFallbacks) {
    DownloadConfiguration configuration;
    ASSERT_TRUE(ReadText(configuration,
                         "<DownloadConfiguration>"
                         "<DownloadApplication Name=\"A\" Download=\"TRUE\" Restart=\"Warm\"/>"
                         "<DownloadApplication Name=\"a\" Download=\"yes\" Restart=\"warm\"/>"
                         "<DownloadApplication Name=\"B\" Download=\"1\" Restart=\"Evaluate\"/>"
                         "<DownloadApplication Name=\"C\" Download=\"fAlSe\" Restart=\"Init\"/>"
                         "<DownloadApplication Name=\"D\" Download=\"1\" Restart=\"Cold\"/>"
                         "<DownloadApplication Name=\"D\" Download=\"0\"/>"
                         "<DownloadController Name=\"B\" Download=\"true\"/>"
                         "</DownloadConfiguration>"));
    // Names differ by case; the later of two elements of one name wins.
    ExpectApplications(configuration, {{"A", true, true, kDownloadRestartWarm},
                                       {"a", true, false, kDownloadRestartDefault},
                                       {"B", true, true, kDownloadRestartEvaluate},
                                       {"C", true, false, kDownloadRestartInit},
                                       {"D", true, false, kDownloadRestartDefault},
                                       {"E", false, false, kDownloadRestartDefault}});
    bool found = false;
    EXPECT_TRUE(configuration.GetDownload("B", false, found));
    EXPECT_TRUE(found);
    // An application is not a controller.
    EXPECT_FALSE(configuration.GetDownload("A", false, found));
    EXPECT_FALSE(found);

    configuration.Clear();
    ExpectApplications(configuration, {{"A", false, false, kDownloadRestartDefault}});
}

TEST(DownloadConfigurationTest, TheDocumentIsWrittenApplicationsFirstAndReadBack) {
    DownloadConfiguration configuration;
    configuration.SetDownload("Ctrl 1", true, false);
    configuration.SetRestart("Tank<&>", kDownloadRestartCold);
    configuration.SetDownload("Tank<&>", true, true);
    configuration.SetDownload("Boiler", false, true);
    configuration.SetDownload("Ctrl 2", false, false);
    CString text;
    configuration.GetXMLText(text);
    EXPECT_EQ(std::string(text.GetString()), ReadDownloadTestFile("download_configuration.xml"));

    DownloadConfiguration copy;
    ASSERT_TRUE(copy.ReadXMLText(text));
    ExpectApplications(
        copy, {{"Tank<&>", true, true, kDownloadRestartCold}, {"Boiler", true, false, kDownloadRestartInit}});
    bool found = false;
    EXPECT_TRUE(copy.GetDownload("Ctrl 1", false, found));
    EXPECT_FALSE(copy.GetDownload("Ctrl 2", false, found));
    EXPECT_TRUE(found);

    DownloadConfiguration empty;
    empty.GetXMLText(text);
    EXPECT_NE(std::string(text.GetString()).find("<DownloadConfiguration/>"), std::string::npos)
        << text.GetString();
}

TEST(DownloadConfigurationTest, DamagedDocumentsAreRefused) {
    DownloadConfiguration configuration;
    configuration.SetDownload("Kept", true, true);
    // A text that does not load changes nothing.
    EXPECT_FALSE(ReadText(configuration, "<DownloadConfiguration><DownloadApplication Name=\"X\""));
    ExpectApplications(configuration, {{"Kept", true, true, kDownloadRestartInit}});
    // Another root replaces nothing with something: the object is emptied, as for every reader.
    EXPECT_FALSE(ReadText(configuration, "<Configuration/>"));
    ExpectApplications(configuration, {{"Kept", false, false, kDownloadRestartDefault}});
    // What came before an unknown element stays.
    EXPECT_FALSE(ReadText(configuration,
                          "<DownloadConfiguration>\n"
                          "  <DownloadApplication Name=\"X\" Download=\"1\" Restart=\"Cold\"/>\n"
                          "  <Other/>\n"
                          "  <DownloadApplication Name=\"Y\" Download=\"1\"/>\n"
                          "</DownloadConfiguration>"));
    ExpectApplications(configuration, {{"X", true, true, kDownloadRestartCold},
                                       {"Y", false, false, kDownloadRestartDefault}});
}

TEST(DownloadConfigurationTest, TheProcessHasOneObject) {
    EXPECT_EQ(&DownloadConfiguration::GetInstance(), &DownloadConfiguration::GetInstance());
}

TEST(DownloadConfigurationTest, FuzzedDocumentsReadOrAreRefused) {
    platform::os::testing::MutationFuzzer fuzzer(
        {ReadDownloadTestFile("download_configuration.xml"),
         "<DownloadConfiguration><DownloadController Name=\"C\" Download=\"0\"/></DownloadConfiguration>"},
        {"<DownloadApplication ", "<DownloadController ", "Name=\"A\"", "Download=\"true\"",
         "Restart=\"Warm\"", "/>", "</DownloadConfiguration>"});
    fuzzer.MaxSize(2048).Run([](std::string_view input) {
        DownloadConfiguration configuration;
        testing::internal::CaptureStdout();
        configuration.ReadXMLText(CString(std::string(input).c_str()));
        testing::internal::GetCapturedStdout();
        bool found = false;
        const DownloadRestartMode mode = configuration.GetRestart("A", found);
        EXPECT_GE(mode, kDownloadRestartInit);
        EXPECT_LE(mode, kDownloadRestartDefault);
        // Whatever was read is written out again as a document that reads back.
        CString text;
        configuration.GetXMLText(text);
        DownloadConfiguration copy;
        EXPECT_TRUE(copy.ReadXMLText(text)) << text.GetString();
    });
}

} // namespace
