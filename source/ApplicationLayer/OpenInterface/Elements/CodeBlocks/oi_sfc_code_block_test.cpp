#include "source/ApplicationLayer/OpenInterface/Elements/CodeBlocks/oi_sfc_code_block.h"

#include "platform/xml/xml.h"
#include "runtime/base/ident.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if_error.h"
#include "source/ApplicationLayer/OpenInterface/oi_test_support.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/SFC/sequence.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using oitest::Id;

// Short forms of the chart elements.
std::string S(const char* name) {
    return std::string("<SFCStep Name=\"") + name + "\"/>";
}
std::string T(const char* name) {
    return std::string("<SFCTransition Name=\"") + name + "\">Go</SFCTransition>";
}
std::string Branch(const std::string& content, const char* priority = "default") {
    return std::string("<SFCBranch SFCPriority=\"") + priority + "\">" + content + "</SFCBranch>";
}
std::string Selection(const std::string& branches) {
    return "<SFCSelection>" + branches + "</SFCSelection>";
}
std::string Simultaneous(const std::string& branches) {
    return "<SFCSimultaneous>" + branches + "</SFCSimultaneous>";
}
std::string Sub(const std::string& content) {
    return "<SFCSubSequence SubSeqName=\"Sub\">" + content + "</SFCSubSequence>";
}

class OISFCCodeBlockTest : public oitest::OITest {
protected:
    platform::xml::Node Parse(const std::string& content, const char* attributes = "") {
        const std::string text =
            std::string("<?xml version=\"1.0\"?><SFCCodeBlock xmlns=\"TavOpenIFSchema3_0\" "
                        "Name=\"Chart\" ") +
            attributes + ">" + content + "</SFCCodeBlock>";
        platform::xml::Node root = component.ParseOpenIFDocument(CString(text.c_str()));
        EXPECT_TRUE(root) << text << "\n" << component.GetMessage().str();
        return root;
    }

    OpenIF scope{false};
    OIComponent component{&scope};
    std::unique_ptr<FBType> owner = std::make_unique<FBType>(Id("Owner"));
};

TEST_F(OISFCCodeBlockTest, StructureCheck) {
    struct Case {
        std::string content;
        bool valid;
    } cases[] = {
        {"", true},
        {S("A") + T("T1"), true},
        {S("A") + T("T1") + S("B") + T("T2"), true},
        {S("A"), false},
        {T("T1"), false},
        {S("A") + S("B") + T("T1"), false},
        {S("A") + Selection(Branch(T("T1")) + Branch(T("T2") + S("B") + T("T3"))) + S("C") + T("T4"), true},
        {S("A") + T("T0") + Simultaneous(Branch(S("B")) + Branch(S("C") + T("T1") + S("D"))) + T("T2"), true},
        {S("A") + Selection(Branch(T("T1") + S("B")) + Branch(T("T2"))) + S("C") + T("T4"), false},
        {S("A") + T("T0") + Simultaneous(Branch(S("C")) + Branch(T("T1") + S("B"))) + T("T2"), false},
        {S("A") + Selection(Branch(T("T1"), "high") + Branch(T("T2"), "high")) + S("C") + T("T4"), false},
        {S("A") + Selection(Branch(T("T1")) + Branch(T("T2"))) + S("C") + T("T4"), true},
        {S("A") + T("T0") + Simultaneous(Branch(S("B"), "high") + Branch(S("C"))) + T("T2"), false},
        {S("A") + T("T0") + Simultaneous(Branch(S("B"), "none") + Branch(S("C"))) + T("T2"), true},
        {Sub(S("A")) + T("T1"), true},
        {S("A") + Sub(T("T1")) + S("B") + T("T2"), true},
        {S("A") + Sub(T("T1") + S("B")) + T("T2"), false},
    };
    for (const Case& c : cases) {
        platform::xml::Node root = Parse(c.content);
        ASSERT_TRUE(root);
        EXPECT_EQ(CheckSFCSequence(root), c.valid) << c.content;
    }
}

TEST_F(OISFCCodeBlockTest, InvalidChartsCreateNothing) {
    platform::xml::Node root = Parse(S("A"));
    try {
        delete ReadSFCCodeBlock(component, root, *owner);
        FAIL() << "an invalid chart was read";
    } catch (const OpenIFError& error) {
        EXPECT_EQ(error.GetCode(), E_FAIL);
        EXPECT_EQ(error.GetMessage(), oitest::Text(21086));
    }
}

TEST_F(OISFCCodeBlockTest, OptionsAndTheOrderOfSelectionBranches) {
    const std::string chart = S("A") +
                              Selection(Branch(T("Low"), "low") + Branch(T("Plain")) +
                                        Branch(T("Top"), "highest") + Branch(T("High"), "high")) +
                              S("B") + T("Back");
    auto names = [](SeqBlock& block) {
        std::string order;
        for (size_t i = 0; i < block.Count(); ++i)
            if (auto* selection = dynamic_cast<SeqAlternative*>(block.At(i)))
                for (size_t b = 0; b < selection->BranchCount(); ++b) {
                    CString name;
                    IdentToCString(selection->Branch(b)->FirstElement()->NameIdent(), name);
                    order += name.str() + " ";
                }
        return order;
    };
    std::unique_ptr<SeqBlock> ordered(ReadSFCCodeBlock(component, Parse(chart), *owner));
    EXPECT_EQ(names(*ordered), "Top High Low Plain ");
    EXPECT_TRUE(ordered->GetSequenceFlags() & SeqBlock::kSequenceControl);
    EXPECT_EQ(ordered->GetOwnerPOU(), owner.get());

    scope.SetSourceCodeForm(true);
    OIComponent storage(&scope);
    const std::string stored =
        std::string("<?xml version=\"1.0\"?><SFCCodeBlock xmlns=\"TavSourceCodeSchema3_0\" "
                    "Name=\"Chart\" SeqControl=\"0\" StepElapsedTime=\"true\">") +
        chart + "</SFCCodeBlock>";
    platform::xml::Node root = storage.ParseOpenIFDocument(CString(stored.c_str()));
    ASSERT_TRUE(root) << storage.GetMessage().str();
    std::unique_ptr<SeqBlock> asStored(ReadSFCCodeBlock(storage, root, *owner));
    EXPECT_EQ(names(*asStored), "Low Plain Top High ");
    EXPECT_FALSE(asStored->GetSequenceFlags() & SeqBlock::kSequenceControl);
    EXPECT_TRUE(asStored->GetSequenceFlags() & SeqBlock::kStepElapsedTime);
}

} // namespace
