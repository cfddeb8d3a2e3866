#include "source/DataLayer/cc_objects/HWUnit/hw_library_visitors.h"

#include "runtime/base/cstring.h"
#include "source/ApplicationLayer/io_framework/HWDescription/hw_type_info.h"
#include "source/DataLayer/cc_objects/Base/hw_type_identifier.h"
#include "source/DataLayer/cc_objects/HWConfiguration/hw_configuration.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_model_test_util.h"
#include "source/DataLayer/cc_objects/HWUnit/hw_unit.h"
#include "source/DataLayer/cc_objects/HWUnit/Tree/hw_unit_type_info_model.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <utility>

namespace {

using namespace CC_Objects;
using namespace hw_model_testing;

// A unit whose binding is recorded instead of carried out.
class BindingUnit : public CCO_HWUnit {
public:
    using CCO_HWUnit::CCO_HWUnit;
    void SetHWTypeRef(IHWTypeInfo* type) override { boundTo = type; }
    void LinkToUndefinedHWTypeInfo() override { linkedToUndefined = true; }
    void MarkChangedAlias() override { marked = true; }

    IHWTypeInfo* boundTo = nullptr;
    bool linkedToUndefined = false;
    bool marked = false;
};

// A unit whose type information has gone missing.
class TypelessUnit : public BindingUnit {
public:
    using BindingUnit::BindingUnit;
    IHWTypeInfo* GetHWTypeInfo() override { return nullptr; }
};

// The libraries' types by identifier text, the basic flag and the version of each library.
class LibraryModel : public CCO_HWUnitTypeInfoModel {
public:
    using CCO_HWUnitTypeInfoModel::CCO_HWUnitTypeInfoModel;
    IHWTypeInfo* FindHWTypeInfo(HWLibraryUnit* library, const CString& idText) override {
        std::string key = idText.GetString();
        for (char& c : key)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        auto found = types.find({library, key});
        return found != types.end() ? found->second : nullptr;
    }
    bool IsBasicHWLibrary(const HWLibraryUnit* library) override { return library == basic; }
    void GetLibraryVersion(const HWLibraryUnit*, int32_t& major, int32_t& minor, int32_t& build) override {
        major = version[0];
        minor = version[1];
        build = version[2];
    }

    std::map<std::pair<HWLibraryUnit*, std::string>, IHWTypeInfo*> types;
    const HWLibraryUnit* basic = nullptr;
    int32_t version[3] = {6, 1, 0};
};

class LibraryVisitorTest : public HWModelTest {
protected:
    void SetUp() override {
        HWModelTest::SetUp();
        previous_ = &HWTypeInfoModel();
        model_ = std::make_unique<LibraryModel>(*previous_);
        SetHWTypeInfoModel(model_.get());
    }
    void TearDown() override {
        SetHWTypeInfoModel(previous_);
        HWModelTest::TearDown();
    }

    IHWTypeInfo* TypeIn(int library, uint32_t code, bool listed = true) {
        TypeSpec spec;
        spec.code = code;
        spec.library = library;
        spec.positions = 8;
        IHWTypeInfo* type = Type(spec);
        if (listed)
            model_->types[{LibraryOf(type), std::to_string(code)}] = type;
        return type;
    }
    HWLibraryUnit* LibraryOf(IHWTypeInfo* type) { return HWTypeInfoModel().GetHWLibrary(type->GetHWType()); }
    BindingUnit* Add(IHWUnit* parent, IHWTypeInfo* type, uint16_t position, uint32_t identifier = 0) {
        const HWTypeIdentifier id(identifier);
        auto* unit = new BindingUnit(type, identifier != 0 ? &id : nullptr);
        EXPECT_EQ(unit->InsertIntoParent(parent, position), 0u);
        return unit;
    }

    IHWTypeInfoModel* previous_ = nullptr;
    std::unique_ptr<LibraryModel> model_;
};

TEST_F(LibraryVisitorTest, UndefinedUnitsAreBoundToTheLibraryTypeOfTheirIdentifier) {
    IHWTypeInfo* rack = TypeIn(0, 900);
    IHWTypeInfo* module = TypeIn(1, 501);
    CCO_HWConfiguration* configuration = Configuration(rack);
    IHWUnit* top = configuration->GetTopHWUnit();
    BindingUnit* known = Add(top, TypeIn(0, 502), 1);
    BindingUnit* matching = Add(top, Undefined(), 2, 501);
    BindingUnit* missing = Add(top, Undefined(), 3, 777);

    HWUnitList connected;
    HWUnitList unconnected;
    configuration->ConnectToHWType(LibraryOf(module), &connected, &unconnected);
    EXPECT_EQ(connected, HWUnitList{matching});
    EXPECT_EQ(unconnected, HWUnitList{missing});
    EXPECT_EQ(matching->boundTo, module);
    EXPECT_EQ(known->boundTo, nullptr);
    EXPECT_EQ(missing->boundTo, nullptr);

    // A tree without undefined units is left alone.
    connected.clear();
    unconnected.clear();
    Configuration(rack)->ConnectToHWType(LibraryOf(module), &connected, &unconnected);
    EXPECT_TRUE(connected.empty());
    EXPECT_TRUE(unconnected.empty());
}

TEST_F(LibraryVisitorTest, ReplacingALibraryRebindsItsUnitsAndLeavesOthersAlone) {
    IHWTypeInfo* rack = TypeIn(2, 900);
    IHWTypeInfo* oldModule = TypeIn(0, 501);
    IHWTypeInfo* oldGone = TypeIn(0, 502);
    IHWTypeInfo* newModule = TypeIn(1, 501);
    IHWTypeInfo* thirdParty = TypeIn(3, 501);
    CCO_HWConfiguration* configuration = Configuration(rack);
    IHWUnit* top = configuration->GetTopHWUnit();
    BindingUnit* rebound = Add(top, oldModule, 1);
    BindingUnit* gone = Add(top, oldGone, 2);
    BindingUnit* third = Add(top, thirdParty, 3);
    BindingUnit* undefinedFound = Add(top, Undefined(), 4, 501);
    BindingUnit* undefinedMissing = Add(top, Undefined(), 5, 999);

    HWUnitList reboundList;
    HWUnitList notFound;
    HWUnitList newlyBound;
    configuration->ReplaceHWType(LibraryOf(oldModule), LibraryOf(newModule), &reboundList, &notFound,
                                 &newlyBound);
    EXPECT_EQ(reboundList, HWUnitList{rebound});
    EXPECT_EQ(notFound, (HWUnitList{gone, undefinedMissing}));
    EXPECT_EQ(newlyBound, HWUnitList{undefinedFound});
    EXPECT_EQ(rebound->boundTo, newModule);
    EXPECT_TRUE(gone->linkedToUndefined);
    EXPECT_FALSE(undefinedMissing->linkedToUndefined);
    EXPECT_EQ(gone->GetHWTypeIdentifier()->GetIntValue(), 502u);
    EXPECT_EQ(third->boundTo, nullptr);
    EXPECT_FALSE(third->marked);
    EXPECT_TRUE(rebound->marked && gone->marked && undefinedFound->marked && undefinedMissing->marked);
}

TEST_F(LibraryVisitorTest, TheBasicLibraryRenumbersTwoModulesBelowItsRack) {
    struct Case {
        int32_t version[3];
        uint32_t unitType;
        uint32_t lookedUp; // the identifier the unit ends with
    } cases[] = {
        {{6, 1, 0}, 21495809, 21495810},
        {{6, 0, 5}, 21495809, 21495809},
        {{5, 9, 9}, 21495810, 21495809},
        {{6, 0, 0}, 21495810, 21495810},
    };
    for (const Case& c : cases) {
        IHWTypeInfo* rack = TypeIn(2, 37761800);
        IHWTypeInfo* oldModule = TypeIn(0, c.unitType);
        IHWTypeInfo* newModule = TypeIn(1, c.lookedUp);
        model_->basic = LibraryOf(newModule);
        std::copy(std::begin(c.version), std::end(c.version), model_->version);
        CCO_HWConfiguration* configuration = Configuration(rack);
        BindingUnit* unit = Add(configuration->GetTopHWUnit(), oldModule, 1);
        HWUnitList rebound;
        HWUnitList notFound;
        HWUnitList newlyBound;
        configuration->ReplaceHWType(LibraryOf(oldModule), LibraryOf(newModule), &rebound, &notFound,
                                     &newlyBound);
        EXPECT_EQ(unit->boundTo, newModule) << c.version[0] << "." << c.version[1] << "." << c.version[2];
        EXPECT_EQ(unit->GetHWTypeIdentifier()->GetIntValue(), c.lookedUp) << c.version[1];
    }
}

TEST_F(LibraryVisitorTest, AUnitWithoutTypeInformationStopsTheReplacement) {
    IHWTypeInfo* rack = TypeIn(2, 900);
    IHWTypeInfo* replaced = TypeIn(0, 501);
    CCO_HWConfiguration* configuration = Configuration(rack);
    auto* typeless = new TypelessUnit(rack, nullptr);
    ASSERT_EQ(typeless->InsertIntoParent(configuration->GetTopHWUnit(), 1), 0u);
    BindingUnit* after = Add(configuration->GetTopHWUnit(), rack, 2);
    ReplaceHWTypeVisitor visitor(LibraryOf(replaced), LibraryOf(replaced), nullptr, nullptr, nullptr);
    std::vector<std::string> lines;
    lines = LogLinesOf([&] { EXPECT_FALSE(configuration->GetTopHWUnit()->Accept(visitor)); });
    EXPECT_EQ(visitor.GetErrorCode(), 1000u);
    EXPECT_FALSE(after->marked); // the walk ends at the failing unit
    EXPECT_TRUE(Contains(lines, "Failed to fetch HWTypeInfo (HWUnit: 1, File: CCO_IHWUnit_Visitors, Line: "));
}

} // namespace
