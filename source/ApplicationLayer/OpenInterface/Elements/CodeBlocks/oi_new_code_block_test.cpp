#include "source/ApplicationLayer/OpenInterface/Elements/CodeBlocks/oi_code_block_readers.h"

#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Operations/oi_operations_test_util.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using OINewCodeBlockTest = oitest::OIOperationsTest;

std::string BlockNames(const POUType& type) {
    std::string names;
    for (void* b = type.FirstCodeBlock(); b != nullptr; b = SuccElem(b)) {
        CString name;
        static_cast<CodeBlockType*>(b)->GetNameString(name);
        names += name.str() + " ";
    }
    return names;
}

TEST_F(OINewCodeBlockTest, AnEmptyContentMakesAnEmptyBlockOfTheKind) {
    std::u16string messages;
    for (const auto& [kind, name] :
         {std::pair{OI_ST, "Text"}, std::pair{OI_IL, "List"}, std::pair{OI_SFC, "Chart"}})
        ASSERT_EQ(NewCodeBlock(&scope, "Lib.PidLoop", kind, name, "", &messages), S_OK)
            << name << ": " << scope.GetMessage().GetString();
    EXPECT_EQ(BlockNames(*pid), "List Text Chart ") << "text blocks go first, charts last";
    EXPECT_NE(dynamic_cast<SequenceListType*>(
                  static_cast<CodeBlockType*>(SuccElem(SuccElem(pid->FirstCodeBlock())))),
              nullptr);
    EXPECT_NE(messages.find(u"Messages"), std::u16string::npos);
    EXPECT_EQ(scope.GetObjectInWork(), pid);
}

TEST_F(OINewCodeBlockTest, RefusedBlocksLeaveTheTypeAsItWas) {
    std::u16string messages;
    const struct {
        const char* path;
        int32_t kind;
        const char* name;
        HRESULT result;
        uint32_t message;
    } cases[] = {
        {"Lib.PidLoop", OI_ST, "", OI_E_NAME, kOIMsgBadName},
        {"App1", OI_ST, "Code", OI_E_PATH, kOIMsgBadPath},
        {"Lib.PidLoop", OI_FD, "Drawn", OI_E_TYPE, 21138},
        {"Lib.PidLoop", 9, "Odd", OI_E_TYPE, 21138},
        {"Lib.PidLoop", OI_ST, "1st", OI_E_NAME, kOIMsgBadName},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NewCodeBlock(&scope, c.path, c.kind, c.name, "", &messages), c.result) << c.name;
        EXPECT_EQ(scope.GetMessage(), oitest::Text(c.message)) << c.name;
    }
    ASSERT_EQ(NewCodeBlock(&scope, "Lib.PidLoop", OI_ST, "Code", "", &messages), S_OK);
    EXPECT_EQ(NewCodeBlock(&scope, "Lib.PidLoop", OI_IL, "CODE", "", &messages), OI_E_ALREADYEXIST);
    model.protectedTypes.insert(pid);
    EXPECT_EQ(NewCodeBlock(&scope, "Lib.PidLoop", OI_ST, "More", "", &messages), E_ACCESSDENIED);
    EXPECT_EQ(BlockNames(*pid), "Code ");
    EXPECT_EQ(NewCodeBlock(&scope, "Lib.PidLoop", OI_ST, "More", "", nullptr), E_INVALIDARG);
}

} // namespace
