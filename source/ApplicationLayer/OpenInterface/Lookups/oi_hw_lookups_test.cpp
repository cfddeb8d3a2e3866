#include "source/ApplicationLayer/OpenInterface/Lookups/oi_hw_lookups.h"

#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Lookups/oi_hardware_model.h"
#include "source/ApplicationLayer/OpenInterface/oi_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using oitest::FakeUnit;
using oitest::OITest;
using oitest::Text;

struct FakeHWUnit {
    CString name;
    int32_t position = 0;
    FakeHWUnit* parent = nullptr;
    std::vector<FakeHWUnit*> children;
    FakeUnit reservation;
    std::vector<int> connections; // connection numbers
};

struct FakeConnection {
    CHWAddress address;
};

CCO_HWUnit* Hw(FakeHWUnit* unit) {
    return reinterpret_cast<CCO_HWUnit*>(unit);
}
FakeHWUnit* Fake(CCO_HWUnit* unit) {
    return reinterpret_cast<FakeHWUnit*>(unit);
}

// One controller "C1" with a tree of units, a library "Lib" with two types.
class FakeHardware : public OIHardwareModel {
public:
    FakeHardware() {
        root.name = "C1";
        Add(&root, "Rack", 0);
        Add(root.children[0], "Cpu.Main", 1);
        Add(root.children[0], "IO", 11);
        Add(root.children[0]->children[1], "Card", 3);
        connections.resize(3);
        root.children[0]->children[0]->connections = {0, 1};
        root.children[0]->children[1]->connections = {2};
    }

    FakeHWUnit* Add(FakeHWUnit* parent, const char* name, int32_t position) {
        owned.push_back(std::make_unique<FakeHWUnit>());
        FakeHWUnit* unit = owned.back().get();
        unit->name = name;
        unit->position = position;
        unit->parent = parent;
        parent->children.push_back(unit);
        return unit;
    }
    FakeHWUnit* At(const std::vector<int>& positions) {
        FakeHWUnit* unit = &root;
        for (int position : positions) {
            auto it = std::find_if(unit->children.begin(), unit->children.end(),
                                   [&](FakeHWUnit* child) { return child->position == position; });
            if (it == unit->children.end())
                return nullptr;
            unit = *it;
        }
        return unit;
    }

    HWLibraryUnit* FindHWLibraryByName(const CString& name) override {
        return name.CompareNoCase("Lib") == 0 ? reinterpret_cast<HWLibraryUnit*>(&library) : nullptr;
    }
    HWType* FindHWTypeByBinaryGUID(HWLibraryUnit*, const GUID& guid) override {
        return guid == typeGuid ? reinterpret_cast<HWType*>(&types[0]) : nullptr;
    }
    HWType* FindHWTypeByName(HWLibraryUnit*, const CString& name) override {
        for (CString& type : types)
            if (type.CompareNoCase(name) == 0)
                return reinterpret_cast<HWType*>(&type);
        return nullptr;
    }
    CCO_HWUnit* FindHWUnitByPath(const CString& path) override {
        ++pathLookups;
        CStringArray items;
        CString rest = path;
        CString controller = rest.Left(rest.Find('.') < 0 ? rest.GetLength() : rest.Find('.'));
        if (controller != "C1")
            return nullptr;
        std::vector<int> positions;
        for (int start = rest.Find('.') < 0 ? -1 : rest.Find('.') + 1; start >= 0;) {
            CString item = rest.Tokenize(".", start);
            if (item.IsEmpty())
                break;
            if (item.SpanIncluding("0123456789") != item)
                return nullptr;
            positions.push_back(atoi(item));
        }
        return Hw(At(positions));
    }
    Reservable* GetReservationOwner(CCO_HWUnit* unit) override {
        return reinterpret_cast<Reservable*>(&Fake(unit)->reservation);
    }
    int32_t GetSubUnitCount(CCO_HWUnit* unit) override {
        return static_cast<int32_t>(Fake(unit)->children.size());
    }
    CCO_HWUnit* GetSubUnit(CCO_HWUnit* unit, int32_t index) override {
        return Hw(Fake(unit)->children[index]);
    }
    CString GetUnitName(CCO_HWUnit* unit) override { return Fake(unit)->name; }
    int32_t GetPosition(CCO_HWUnit* unit) override { return Fake(unit)->position; }
    CHWAddress GetAddress(CCO_HWUnit* unit) override {
        std::string text;
        for (FakeHWUnit* u = Fake(unit); u != &root; u = u->parent)
            text = std::to_string(u->position) + (text.empty() ? "" : "." + text);
        return CHWAddress(text);
    }
    bool MoveToPositionIsValid(CCO_HWUnit*, int32_t position) override { return position != refusedPosition; }
    std::vector<void*> CollectVariableConnections(CCO_HWUnit* unit) override {
        std::vector<void*> found;
        for (int number : Fake(unit)->connections)
            found.push_back(&connections[static_cast<size_t>(number)]);
        return found;
    }
    void SetConnectionAddress(void* connection, const CHWAddress& address) override {
        static_cast<FakeConnection*>(connection)->address = address;
    }
    void BeginUnitsChange(CCO_HWUnit*, CCO_HWUnit*) override { log += "begin;"; }
    void EndUnitsChange(CCO_HWUnit*, CCO_HWUnit*) override { log += "end;"; }
    void CutHWUnits(CCO_HWUnit*, CCO_HWUnit*) override { log += "cut;"; }
    int32_t PasteHWUnit(void* context, CCO_HWUnit* unit, int32_t position) override {
        EXPECT_EQ(context, &root);
        log += "paste " + std::string(Fake(unit)->name.GetString()) + " at " + std::to_string(position) + ";";
        Fake(unit)->position = position;
        return pasteStatus;
    }
    int32_t MapHWResultCode(int32_t status) override { return status == 0 ? 0 : status + 1000; }
    void* FindAccessVariableData(const CString& controller) override {
        return controller == "C1" ? &accessData : nullptr;
    }
    void CollectAccessVariablesOfKind(void* data, std::vector<void*>& entries, int32_t kind) override {
        for (int& entry : *static_cast<std::vector<int>*>(data))
            if (entry == kind)
                entries.push_back(&entry);
    }

    FakeHWUnit root;
    std::vector<std::unique_ptr<FakeHWUnit>> owned;
    std::vector<FakeConnection> connections;
    int library = 0;
    std::vector<CString> types{"AI810", "DO810"};
    GUID typeGuid{0x12345678, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}};
    int32_t refusedPosition = -1;
    int32_t pasteStatus = 0;
    int pathLookups = 0;
    std::string log;
    std::vector<int> accessData{1, 3, 1, 4};
};

class OIHWLookupsTest : public OITest {
protected:
    void SetUp() override {
        OITest::SetUp();
        SetOIHardwareModel(&hardware);
    }
    void TearDown() override {
        SetOIHardwareModel(nullptr);
        OITest::TearDown();
    }
    FakeHardware hardware;
};

TEST_F(OIHWLookupsTest, HardwareTypesAreFoundByGuidTextOrName) {
    CString message;
    HRESULT code = S_OK;
    EXPECT_EQ(FindHWTypeInLibraryByName("lib", "do810", message, code),
              reinterpret_cast<HWType*>(&hardware.types[1]));
    EXPECT_EQ(FindHWTypeInLibraryByName("Lib", "{12345678-1234-5678-0102-030405060708}", message, code),
              reinterpret_cast<HWType*>(&hardware.types[0]));
    EXPECT_EQ(code, S_OK);

    EXPECT_EQ(FindHWTypeInLibraryByName("Lib", "AI999", message, code), nullptr);
    EXPECT_EQ(code, OI_E_DOESNTEXIST);
    EXPECT_EQ(message, Text(kOIMsgNoHWType));
    EXPECT_EQ(FindHWTypeInLibraryByName("Other", "AI810", message, code), nullptr);
    EXPECT_EQ(code, OI_E_DOESNTEXIST);
    EXPECT_EQ(message, Text(kOIMsgNoHWLibrary));
}

TEST_F(OIHWLookupsTest, UnitNamesInAPathBecomePositions) {
    struct Case {
        const char* path;
        const char* resolved;
    };
    const Case cases[] = {
        {"C1.0.11.3", "C1.0.11.3"},
        {"C1.0.io.card", "C1.0.11.3"},
        {"C1.Rack.IO", "C1.0.11"},
        {"C1.0.Cpu&#46;Main", "C1.0.1"},
        {"C1.0.Nothing.Card", "C1.0.Nothing.Card"},
        {"C1", "C1"},
        {"C2.Rack", "C2.Rack"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveHWPathNamesToPositions(c.path), c.resolved) << c.path;
}

TEST_F(OIHWLookupsTest, SwappedUnitsTradePositionsAndConnections) {
    FakeHWUnit* cpu = hardware.At({0, 1});
    FakeHWUnit* io = hardware.At({0, 11});
    EXPECT_EQ(SwapHardwareUnits(&hardware.root, Hw(cpu), Hw(io)), 0);
    EXPECT_EQ(hardware.log, "begin;cut;paste Cpu.Main at 11;paste IO at 1;end;");
    EXPECT_EQ(cpu->position, 11);
    EXPECT_EQ(io->position, 1);
    EXPECT_EQ(hardware.connections[0].address.ToString(), "0.11");
    EXPECT_EQ(hardware.connections[1].address.ToString(), "0.11");
    EXPECT_EQ(hardware.connections[2].address.ToString(), "0.1");

    hardware.pasteStatus = 5;
    EXPECT_EQ(SwapHardwareUnits(&hardware.root, Hw(cpu), Hw(io)), 1005);
}

TEST_F(OIHWLookupsTest, APositionThatRefusesTheOtherUnitChangesNothing) {
    FakeHWUnit* cpu = hardware.At({0, 1});
    FakeHWUnit* io = hardware.At({0, 11});
    hardware.refusedPosition = 1;
    EXPECT_EQ(SwapHardwareUnits(&hardware.root, Hw(cpu), Hw(io)), 1004);
    EXPECT_EQ(hardware.log, "");
    EXPECT_EQ(cpu->position, 1);
    EXPECT_EQ(hardware.connections[0].address.ToString(), "");
}

TEST_F(OIHWLookupsTest, AUnitTreeIsReservedWhenEveryUnitIs) {
    OpenIF scope(false);
    model.readOnlyIfNotReserved = true;
    for (auto& unit : hardware.owned)
        unit->reservation.state = OIReservationState::ReservedByMe;
    FakeHWUnit* rack = hardware.At({0});
    EXPECT_EQ(OIComponent(&scope).CheckHWUnitTreeReserved(Hw(rack)), S_OK);

    hardware.At({0, 11, 3})->reservation.state = OIReservationState::ReservedByOther;
    OIComponent component(&scope);
    EXPECT_EQ(component.CheckHWUnitTreeReserved(Hw(rack)), OI_E_RESERVATION);
    EXPECT_EQ(component.GetMessage(), Text(kOIMsgNotReserved));
    EXPECT_EQ(OIComponent(&scope).CheckHWUnitTreeReserved(Hw(hardware.At({0, 1}))), S_OK);

    OIComponent none(&scope);
    EXPECT_EQ(none.CheckHWUnitTreeReserved(nullptr), OI_E_PATH);
    EXPECT_EQ(none.GetMessage(), Text(kOIMsgBadPath));
}

TEST_F(OIHWLookupsTest, AccessVariableEntriesOfOneKind) {
    std::vector<void*> entries;
    CollectAccessVariableEntries("C1", 1, entries);
    EXPECT_EQ(entries.size(), 2u);
    CollectAccessVariableEntries("C9", 1, entries);
    EXPECT_EQ(entries.size(), 2u);
}

} // namespace
