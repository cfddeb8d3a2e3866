#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/document_facts.h"

#include <gtest/gtest.h>

namespace {

TEST(DocumentFacts, TheRootsKindNameAndSaveDate) {
    struct Case {
        const char* text;
        const char* kind;
        const char* name;
        const char* saveDate;
    };
    const Case kCases[] = {
        {"<?xml version=\"1.0\"?>\r\n<!-- a <note> -->\r\n<Application xmlns=\"TavSourceCodeSchema3_0\" "
         "Name=\"App1\" SaveDate=\"2003-11-03-15:03:15.416\">",
         "Application", "App1", "2003-11-03-15:03:15.416"},
        {"<tav:DataType TypeName=\"X\" Name=\"DT1\"/>", "DataType", "DT1", ""},
        {"<?xml?><HWUnit Address=\"1.2\"><Inner Name=\"no\" SaveDate=\"2001-01-01-00:00:00.000\"/>", "HWUnit",
         "", "2001-01-01-00:00:00.000"},
        {"<Task SaveDate=\"2001-01", "Task", "", ""},
        {"<?xml never closed", "", "", ""},
        {"", "", "", ""},
        {"<X Name=\"unterminated", "X", "", ""},
    };
    for (const Case& c : kCases) {
        DocumentFacts facts = ScanDocumentFacts(c.text);
        EXPECT_EQ(facts.kind, CString(c.kind)) << c.text;
        EXPECT_EQ(facts.name, CString(c.name)) << c.text;
        EXPECT_EQ(facts.saveDate, CString(c.saveDate)) << c.text;
    }
}

TEST(DocumentFacts, ASaveDateCountsOnlyWithinTheLimit) {
    CString date = "kept";
    std::string text = std::string(10, ' ') + "SaveDate=\"2001-02-03-04:05:06.007\"";
    EXPECT_FALSE(FindSaveDateText(text, 42, date));
    EXPECT_EQ(date, CString("kept"));
    EXPECT_TRUE(FindSaveDateText(text, 43, date));
    EXPECT_EQ(date, CString("2001-02-03-04:05:06.007"));
}

} // namespace
