#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"

#include "platform/ui/resource_library.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/oi_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using oitest::OITest;
using oitest::Text;

class OIComponentTest : public OITest {};

TEST_F(OIComponentTest, StartsWithTheDefaultTextAndNoResult) {
    OIControlModule component(nullptr, true, false);
    EXPECT_EQ(component.GetMessage(), Text(kOIMsgNoError));
    EXPECT_FALSE(component.GetMessage().IsEmpty());
    EXPECT_EQ(component.GetResult(), S_OK);
    EXPECT_TRUE(component.IsRecursive());
    EXPECT_FALSE(component.IsFullContent());
    OIController plain(nullptr);
    EXPECT_FALSE(plain.IsRecursive());
    EXPECT_TRUE(plain.IsFullContent());

    const platform::ui::ResourceLibrary* texts = platform::ui::ResourceHandle();
    platform::ui::SetResourceHandle(nullptr);
    OIComponent withoutTexts(nullptr);
    platform::ui::SetResourceHandle(texts);
    EXPECT_EQ(withoutTexts.GetMessage(), "No error message!");
}

TEST_F(OIComponentTest, ErrorSettersJoinTextsAndKeepTheOldTextWhenOneIsMissing) {
    OIComponent component(nullptr);
    EXPECT_TRUE(component.SetErrorWithText(OI_E_DOESNTEXIST, "abc", kOIMsgNotFoundSuffix));
    EXPECT_EQ(component.GetResult(), OI_E_DOESNTEXIST);
    EXPECT_EQ(component.GetMessage(), "abc" + Text(kOIMsgNotFoundSuffix));
    EXPECT_EQ(component.GetMessage(), "abc does not exist.");

    EXPECT_TRUE(component.SetError(kOIMsgBadPath));
    EXPECT_EQ(component.GetResult(), E_FAIL);
    EXPECT_EQ(component.GetMessage(), Text(kOIMsgBadPath));

    constexpr uint32_t kNoSuchText = 20999;
    EXPECT_FALSE(component.SetErrorCode(OI_E_NAME, kNoSuchText));
    EXPECT_EQ(component.GetResult(), OI_E_NAME);
    EXPECT_EQ(component.GetMessage(), Text(kOIMsgBadPath));
}

TEST_F(OIComponentTest, OpenIFErrorsJoinTheirTexts) {
    OpenIFError error(OI_E_DOESNTEXIST, 21020, "BasicLib 1.0-2", kOIMsgNotFoundSuffix);
    EXPECT_EQ(error.GetCode(), OI_E_DOESNTEXIST);
    EXPECT_EQ(error.GetMessage(), "Library BasicLib 1.0-2 does not exist.");
    OpenIFError copy = error;
    EXPECT_EQ(copy.GetMessage(), error.GetMessage());
    EXPECT_EQ(OpenIFError(OI_E_PATH, kOIMsgBadPath).GetMessage(), Text(kOIMsgBadPath));

    CString joined;
    EXPECT_FALSE(AppendMessageTexts(20999, "x", kOIMsgNotFoundSuffix, joined));
    EXPECT_EQ(joined, "x does not exist.");
}

TEST_F(OIComponentTest, AnOperationReturnsTheWorkersResultAndCarriesItsTextToTheScope) {
    OpenIF scope(false);
    scope.SetMessage("kept");
    HRESULT result = RunOIOperation<OIFunctionBlock>(&scope, [](OIFunctionBlock& component) {
        component.SetName("FB1");
        return S_OK;
    });
    EXPECT_EQ(result, S_OK);
    EXPECT_EQ(scope.GetMessage(), "kept");

    result = RunOIOperation<OIDataType>(&scope, [](OIDataType& component) {
        component.SetErrorCode(OI_E_NAME, kOIMsgBadName);
        return OI_E_NAME;
    });
    EXPECT_EQ(result, OI_E_NAME);
    EXPECT_EQ(scope.GetMessage(), Text(kOIMsgBadName));

    result = RunOIOperation<OIControlModuleType>(
        &scope,
        [](OIControlModuleType& component) -> HRESULT {
            EXPECT_TRUE(component.IsRecursive());
            throw OpenIFError(OI_E_DOESNTEXIST, 21015, "Valve", kOIMsgNotFoundSuffix);
        },
        true, true);
    EXPECT_EQ(result, OI_E_DOESNTEXIST);
    EXPECT_EQ(scope.GetMessage(), "Control module type Valve does not exist.");
}

TEST_F(OIComponentTest, ThrownErrorsLeaveTheComponentFailed) {
    OIComponent component(nullptr);
    EXPECT_EQ(component.TakeError(OpenIFError(OI_E_XML, kOIMsgXmlRoot)), OI_E_XML);
    EXPECT_EQ(component.GetResult(), E_FAIL);
    EXPECT_EQ(component.GetMessage(), Text(kOIMsgXmlRoot));
}

TEST_F(OIComponentTest, AMissingMessagesArgumentIsRefused) {
    OIComponent component(nullptr);
    std::u16string messages;
    EXPECT_EQ(component.CheckMessagesArgument(&messages), S_OK);
    EXPECT_EQ(component.GetResult(), S_OK);
    EXPECT_EQ(component.CheckMessagesArgument(nullptr), E_INVALIDARG);
    EXPECT_EQ(component.GetResult(), E_FAIL);
    EXPECT_EQ(component.GetMessage(), Text(kOIMsgNoMessagesArgument));
}

TEST_F(OIComponentTest, StorageCodesMapToInterfaceCodes) {
    const std::pair<uint32_t, HRESULT> cases[] = {
        {0x8004ABB0u, E_ABORT},
        {0x8004ABB1u, static_cast<HRESULT>(0x8ABB45C0u)},
        {0x8004ABB2u, OI_E_XML},
        {0x8004ABB3u, OI_E_XML},
        {0x8004ABB4u, OI_E_CHECKSUMCODEPAGE},
        {0x8004ABB5u, OI_E_CHECKSUM},
        {0x8004ABB6u, OI_E_VERSION},
        {0x8004ABB7u, OI_E_ALREADYEXIST},
        {0x8004ABB8u, OI_E_DOESNTEXIST},
        {0x8004ABB9u, OI_E_NAME_CONFLICT},
        {0x8004ABBAu, OI_E_DECRYPTION},
        {0x8004ABBBu, OI_E_RESERVATION},
        {0x8004ABAFu, static_cast<HRESULT>(0x8004ABAFu)},
        {0x8004ABBCu, static_cast<HRESULT>(0x8004ABBCu)},
        {0x8004C3D0u, E_ABORT},
        {0x8004C3D1u, static_cast<HRESULT>(0x8C3D45C0u)},
        {0x8004C3D3u, OI_E_XML},
        {0x8004C3D4u, OI_E_CHECKSUMCODEPAGE},
        {0x8004C3D7u, OI_E_ALREADYEXIST},
        {0x8004C3DBu, OI_E_RESERVATION},
        {0x8004C3DCu, static_cast<HRESULT>(0x8004C3DCu)},
        {0x8004C3CFu, static_cast<HRESULT>(0x8004C3CFu)},
        {0x80004005u, E_FAIL},
        {0u, S_OK},
    };
    for (const auto& [code, mapped] : cases)
        EXPECT_EQ(MapStorageError(static_cast<HRESULT>(code)), mapped) << std::hex << code;
}

TEST_F(OIComponentTest, TheNamespaceFollowsTheScopesForm) {
    OIComponent without(nullptr);
    EXPECT_STREQ(without.GetNamespace(), "TavOpenIFSchema3_0");
    OpenIF automation(false);
    EXPECT_STREQ(OIComponent(&automation).GetNamespace(), "TavOpenIFSchema3_0");
    OpenIF storageScope(true);
    EXPECT_STREQ(OIComponent(&storageScope).GetNamespace(), "TavSourceCodeSchema3_0");
}

} // namespace
