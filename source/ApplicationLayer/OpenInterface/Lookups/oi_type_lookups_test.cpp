#include "source/ApplicationLayer/OpenInterface/Lookups/oi_type_lookups.h"

#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/oi_test_support.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/variable.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/diagram_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using oitest::FakeUnit;
using oitest::Id;
using oitest::OITest;
using oitest::Text;

// App1: the root module with the control module Tank (a single type holding the function block Pid,
// the control module Valve and, under one name, a function block and a control module Dup), the
// program Prog1 and the diagram Diag1; the types PID (parameter Gain, extensible parameter In,
// variable V1, code block Code), ValveType (parameter Open), DType and the data type Motor. Lib1: the
// function-block type LibFB.
class OITypeLookupsTest : public OITest {
protected:
    void SetUp() override {
        OITest::SetUp();
        app.name = "App1";
        lib.name = "Lib1";
        lib.application = false;
        model.units["app1"] = &app;
        model.units["lib1"] = &lib;

        pid = new FBType(Id("PID"));
        pid->AppendParameter(new Parameter(Id("Gain")));
        pid->AppendExtensibleParameter(new Parameter(Id("In")));
        pid->AppendVariable(new UserDefVar(Id("V1")));
        pid->AppendCodeBlock(new FunctionDiagramType(Id("Code"), u""));
        valveType = new ReusableModType(Id("ValveType"));
        valveType->AppendParameter(new Parameter(Id("Open")));
        diagramType = new ReusableDiagramType(Id("DType"));
        motor = new StructType(Id("Motor"));
        libFB = new FBType(Id("LibFB"));
        app.types = {pid, valveType, diagramType, motor};
        lib.types = {libFB};

        root = new RootModType(Id("App1"));
        app.rootMod = new CMInst(Id("App1"));
        app.rootMod->SetSingleType(root);
        app.rootType = root;

        auto* tank = new CMInst(Id("Tank"));
        tankType = new SingleModType(Id("Tank"));
        tank->SetSingleType(tankType);
        root->AppendCMInst(tank);
        auto* fb = new FBInst(Id("Pid"));
        fb->SetType(pid);
        tankType->AppendFBInst(fb);
        auto* valve = new CMInst(Id("Valve"));
        valve->SetType(valveType);
        tankType->AppendCMInst(valve);
        dupFB = new FBInst(Id("Dup"));
        dupFB->SetType(pid);
        tankType->AppendFBInst(dupFB);
        dupCM = new CMInst(Id("Dup"));
        dupCM->SetType(valveType);
        tankType->AppendCMInst(dupCM);

        program = new ProgInst(Id("Prog1"));
        programType = new SingleProgType(Id("Prog1"));
        program->SetSingleType(programType);
        root->AppendProgram(program);
        diagram = new DiagramInst(Id("Diag1"));
        diagramSingle = new SingleDiagramType(Id("Diag1"));
        diagram->SetSingleType(diagramSingle);
        root->AppendDiagramInst(diagram);
    }
    void TearDown() override {
        delete app.rootMod;
        for (ObjType* type : app.types)
            delete type;
        for (ObjType* type : lib.types)
            delete type;
        OITest::TearDown();
    }

    FakeUnit app;
    FakeUnit lib;
    FBType* pid = nullptr;
    ReusableModType* valveType = nullptr;
    ReusableDiagramType* diagramType = nullptr;
    ObjType* motor = nullptr;
    FBType* libFB = nullptr;
    RootModType* root = nullptr;
    SingleModType* tankType = nullptr;
    FBInst* dupFB = nullptr;
    CMInst* dupCM = nullptr;
    ProgInst* program = nullptr;
    SingleProgType* programType = nullptr;
    DiagramInst* diagram = nullptr;
    SingleDiagramType* diagramSingle = nullptr;
};

TEST_F(OITypeLookupsTest, TypePaths) {
    const std::pair<const char*, ObjType*> found[] = {
        {"App1", root},
        {"app1.pid", pid},
        {"App1.ValveType", valveType},
        {"App1.DType", diagramType},
        {"App1.Prog1", programType},
        {"App1.Diag1", diagramSingle},
        {"App1.Tank", tankType},
        {"Lib1.LibFB", libFB},
        {"Applications.App1.PID", nullptr}, // collection prefixes are the callers' to strip
    };
    for (const auto& [path, type] : found) {
        CString message;
        HRESULT code = S_OK;
        EXPECT_EQ(FindObjTypeByPath(path, message, code), type) << path;
    }
    const std::pair<const char*, std::pair<HRESULT, uint32_t>> refused[] = {
        {"", {OI_E_PATH, kOIMsgBadPath}},
        {"Nowhere.PID", {OI_E_DOESNTEXIST, kOIMsgNoUnit}},
        {"Lib1", {OI_E_DOESNTEXIST, kOIMsgNoType}},
        {"App1.Nothing", {OI_E_DOESNTEXIST, kOIMsgNoType}},
    };
    for (const auto& [path, expected] : refused) {
        CString message;
        HRESULT code = S_OK;
        EXPECT_EQ(FindObjTypeByPath(path, message, code), nullptr) << path;
        EXPECT_EQ(code, expected.first) << path;
        EXPECT_EQ(message, Text(expected.second)) << path;
    }
}

TEST_F(OITypeLookupsTest, TypesOfAKind) {
    CString message;
    HRESULT code = S_OK;
    EXPECT_EQ(FindObjTypeOfKind("App1.Motor", kIdClassData, message, code), motor);
    EXPECT_EQ(FindObjTypeOfKind("App1.Prog1", kIdClassProgram, message, code), programType);
    EXPECT_EQ(FindObjTypeOfKind("App1.Diag1", kIdClassDiagram, message, code), diagramSingle);
    EXPECT_EQ(FindObjTypeOfKind("App1.DType", kIdClassDiagram, message, code), diagramType);
    EXPECT_EQ(FindObjTypeOfKind("App1.PID", kIdClassCM, message, code), nullptr);
    EXPECT_EQ(code, OI_E_DOESNTEXIST);
    EXPECT_EQ(message, Text(kOIMsgNoType));
    EXPECT_EQ(FindObjTypeOfKind("App1.Tank.Pid", kIdClassFB, message, code), nullptr);
    EXPECT_EQ(code, OI_E_PATH);
    EXPECT_EQ(FindTypeInUnit(nullptr, "PID", kIdClassFB, message, code), nullptr);
    EXPECT_EQ(message, Text(kOIMsgNoUnit));

    EXPECT_EQ(FindObjTypeAnyKind("App1.Motor", message, code), motor);
    EXPECT_EQ(FindObjTypeAnyKind("App1.PID", message, code), pid);
    EXPECT_EQ(FindObjTypeAnyKind("App1.Unknown", message, code), nullptr);
    EXPECT_EQ(code, OI_E_DOESNTEXIST);
}

TEST_F(OITypeLookupsTest, InstancePathsByKind) {
    auto find = [&](const char* path, int32_t kind) {
        OIComponent component(nullptr);
        return component.FindInstanceByPath(path, kind);
    };
    EXPECT_EQ(find("App1", kOIInstAny), app.rootMod);
    EXPECT_EQ(find("App1.Prog1", kOIInstAny), program);
    EXPECT_EQ(find("App1.Prog1", kOIInstProgram), program);
    EXPECT_EQ(find("App1.Diag1", kOIInstDiagram), diagram);
    EXPECT_EQ(find("App1.Tank", kOIInstControlModule), tankType->GetSingleInstance());
    // The last item: a function block only for its kind or any; any prefers the function block.
    EXPECT_EQ(find("App1.Tank.Dup", kOIInstAny), dupFB);
    EXPECT_EQ(find("App1.Tank.Dup", kOIInstControlModule), dupCM);
    EXPECT_EQ(find("App1.Tank.Dup", kOIInstFunctionBlock), dupFB);
    EXPECT_EQ(find("App1.Tank.Dup", kOIInstDiagram), nullptr);
    EXPECT_EQ(find("App1.Tank.Valve", kOIInstFunctionBlock), nullptr);
    EXPECT_NE(find("App1.Tank.Valve", kOIInstControlModule), nullptr);
    // A path that starts in a reusable type.
    EXPECT_EQ(find("App1.ValveType.Nothing", kOIInstAny), nullptr);

    OIComponent component(nullptr);
    EXPECT_EQ(component.FindInstanceByPath("Lib1.LibFB", kOIInstAny), nullptr);
    EXPECT_EQ(component.GetResult(), OI_E_DOESNTEXIST);
    EXPECT_EQ(component.GetMessage(), "Lib1" + Text(kOIMsgNotApplication));
    EXPECT_EQ(component.FindInstanceByPath("App1.Tank.Nobody", kOIInstAny), nullptr);
    EXPECT_EQ(component.GetMessage(), "Nobody" + Text(kOIMsgNotFoundSuffix));
    EXPECT_EQ(component.FindInstanceByPath("App9.X", kOIInstAny), nullptr);
    EXPECT_EQ(component.GetMessage(), "App9" + Text(kOIMsgNotFoundSuffix));
    EXPECT_EQ(component.FindInstanceByPath("App1", kOIInstProgram), nullptr);
    EXPECT_EQ(component.GetResult(), OI_E_PATH);
    EXPECT_EQ(component.FindInstanceByPath("", kOIInstAny), nullptr);
    EXPECT_EQ(component.GetResult(), OI_E_PATH);
}

TEST_F(OITypeLookupsTest, MembersByPath) {
    OIComponent component(nullptr);
    EXPECT_NE(component.FindCodeBlockByPath("App1.PID.code"), nullptr);
    EXPECT_EQ(component.FindCodeBlockByPath("App1.PID.Other"), nullptr);
    EXPECT_EQ(component.GetResult(), OI_E_DOESNTEXIST);
    EXPECT_EQ(component.GetMessage(), "Other" + Text(kOIMsgNotFoundSuffix));
    EXPECT_EQ(component.FindCodeBlockByPath("App1.PID." + CString(std::string(33, 'c'))), nullptr);
    EXPECT_EQ(component.GetResult(), OI_E_NAME);
    // An unknown type is reported before a bad name.
    EXPECT_EQ(component.FindCodeBlockByPath("App1.Nothing." + CString(std::string(33, 'c'))), nullptr);
    EXPECT_EQ(component.GetResult(), OI_E_DOESNTEXIST);
    EXPECT_EQ(component.GetMessage(), Text(kOIMsgNoType));

    EXPECT_NE(component.FindParameterByPath(OI_PARAMETER, "App1.PID.gain"), nullptr);
    EXPECT_NE(component.FindParameterByPath(OI_EXTENSIBLEPARAMETER, "App1.PID.In"), nullptr);
    EXPECT_NE(component.FindParameterByPath(OI_CMPARAMETER, "App1.ValveType.Open"), nullptr);
    const std::pair<int32_t, const char*> wrongOwner[] = {
        {OI_EXTENSIBLEPARAMETER, "App1.ValveType.Open"},
        {OI_PARAMETER, "App1.ValveType.Open"},
        {OI_CMPARAMETER, "App1.PID.Gain"},
    };
    for (const auto& [kind, path] : wrongOwner) {
        OIComponent wrong(nullptr);
        EXPECT_EQ(wrong.FindParameterByPath(kind, path), nullptr) << path;
        EXPECT_EQ(wrong.GetResult(), OI_E_PATH) << path;
        EXPECT_EQ(wrong.GetMessage(), Text(kOIMsgBadPath)) << path;
    }
    EXPECT_EQ(component.FindParameterByPath(7, "App1.PID.Gain"), nullptr);
    EXPECT_EQ(component.GetMessage(), "Gain" + Text(kOIMsgNotFoundSuffix));

    EXPECT_NE(component.FindVariableByPath(OI_VARIABLE, "App1.PID.V1"), nullptr);
    EXPECT_EQ(component.FindVariableByPath(OI_GLOBALVARIABLE, "App1.PID.V1"), nullptr);
    EXPECT_EQ(component.GetResult(), OI_E_DOESNTEXIST);
    EXPECT_EQ(component.FindVariableByPath(9, "App1.PID.V1"), nullptr);
}

TEST_F(OITypeLookupsTest, TypesByGuidIncludeSingleTypes) {
    EXPECT_EQ(FindTypeByGuid(pid, pid->GUIDRef()), pid);
    // Single module types inside a control-module type.
    EXPECT_EQ(FindTypeByGuid(root, tankType->GUIDRef()), tankType);
    // A single program type leads on to the types of the programs after its own, never back.
    auto* second = new ProgInst(Id("Prog2"));
    auto* secondType = new SingleProgType(Id("Prog2"));
    second->SetSingleType(secondType);
    root->AppendProgram(second);
    EXPECT_EQ(FindTypeByGuid(programType, programType->GUIDRef()), programType);
    EXPECT_EQ(FindTypeByGuid(programType, secondType->GUIDRef()), secondType);
    EXPECT_EQ(FindTypeByGuid(secondType, programType->GUIDRef()), nullptr);
    EXPECT_EQ(FindTypeByGuid(pid, GUID{}), nullptr);
}

TEST_F(OITypeLookupsTest, GuidTextsOnlyReplaceAGuidWhenTheyAreOne) {
    GUID before = pid->GUIDRef();
    SetObjTypeGuidFromText(pid, "");
    SetObjTypeGuidFromText(pid, "not a guid");
    SetObjTypeGuidFromText(pid, "{12345678-1234-5678-0102-030405060708}");
    EXPECT_EQ(pid->GUIDRef(), before);
    SetObjTypeGuidFromText(pid, "12345678-1234-5678-0102-030405060708");
    EXPECT_EQ(GuidToString(pid->GUIDRef()), "12345678-1234-5678-0102-030405060708");
}

} // namespace
