// The engine's deletes on the scripted central storage: which documents each delete removes and
// writes, in which order and transaction, that the object is back in its place afterwards (also when
// the storage refuses), and the subject a refusal names.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/source_storage_core.h"

#include "runtime/base/list.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/refresh_model_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/engine_operations_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/unit_document_records.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/diagram_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/prog_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_folder.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_library_contents.h"
#include "source/DataLayer/cc_objects/HWLibrary/hw_type.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace TavSourceCodeStorage {
namespace {

using engine_testing::Id;
using Calls = std::vector<std::string>;

class EngineDeletes : public engine_testing::ScriptedProjectTest {
protected:
    void SetUp() override {
        ScriptedProjectTest::SetUp();
        recipe = AddStruct("Recipe", 8);
        batch = AddStruct("Batch", 9);
        RootModType* root = mixer->GetRootModType();
        firstDiagram = AddDiagram(root, "Fill", 10);
        secondDiagram = AddDiagram(root, "Drain", 11);
        auto* programType = new SingleProgType(Id("Main"));
        programType->SetGUID(backend_testing::Id(12));
        programType->SetOwningUnit(mixer);
        program = new ProgInst(Id("Main"));
        program->SetType(programType);
        root->AppendProgram(program);
        tank = new ReusableModType(Id("Tank"));
        tank->SetGUID(backend_testing::Id(13));
        mixer->GetTypeDefs()->InsertCMType(tank);
        auto* moduleType = new SingleModType(Id("Level"));
        moduleType->SetGUID(backend_testing::Id(14));
        moduleType->SetOwningUnit(mixer);
        module = new CMInst(Id("Level"));
        module->SetType(moduleType);
        tank->AppendCMInst(module);
        analogIn = HWLibraryContents::AddHWType(*hwLibrary, "AI810", "AI810");
        analogIn->SetGuidValue(backend_testing::Id(15));
    }

    StructType* AddStruct(const char* name, uint32_t id) {
        auto* type = new StructType(Id(name));
        type->SetGUID(backend_testing::Id(id));
        mixer->GetTypeDefs()->InsertDataType(type);
        return type;
    }
    DiagramInst* AddDiagram(POUType* owner, const char* name, uint32_t id) {
        auto* type = new SingleDiagramType(Id(name));
        type->SetGUID(backend_testing::Id(id));
        type->SetOwningUnit(mixer);
        auto* instance = new DiagramInst(Id(name));
        instance->SetType(type);
        owner->AppendDiagramInst(instance);
        return instance;
    }

    StructType* recipe = nullptr;
    StructType* batch = nullptr;
    DiagramInst* firstDiagram = nullptr;
    DiagramInst* secondDiagram = nullptr;
    ProgInst* program = nullptr;
    ReusableModType* tank = nullptr;
    CMInst* module = nullptr;
    HWType* analogIn = nullptr;
};

TEST_F(EngineDeletes, EachDeleteVisitsInOrderAndLeavesTheObjectInItsPlaceWhetherCommittedOrRefused) {
    struct Case {
        const char* what;
        std::function<void()> remove;
        Calls calls;
        GUID deleted;
        std::function<bool()> inPlace;
        CString subject;
    };
    const Case kCases[] = {
        {"first type of its list",
         [&] { core.Delete(static_cast<ObjType*>(recipe)); },
         {"CreateTransaction", "Delete", "CommitTransaction"},
         backend_testing::Id(8),
         [&] { return mixer->GetTypeDefs()->FirstOfKind(0) == recipe && SuccElem(recipe) == batch; },
         "Recipe"},
        {"second type of its list",
         [&] { core.Delete(static_cast<ObjType*>(batch)); },
         {"CreateTransaction", "Delete", "CommitTransaction"},
         backend_testing::Id(9),
         [&] { return PredElem(batch) == recipe && SuccElem(batch) == nullptr; },
         "Batch"},
        {"diagram after another: the application document, then the diagram's type",
         [&] { core.Delete(secondDiagram); },
         {"CreateTransaction", "Write", "Delete", "CommitTransaction"},
         backend_testing::Id(11),
         [&] { return PredElem(secondDiagram) == firstDiagram; },
         secondDiagram->GetFullInstanceName()},
        {"first diagram",
         [&] { core.Delete(firstDiagram); },
         {"CreateTransaction", "Write", "Delete", "CommitTransaction"},
         backend_testing::Id(10),
         [&] { return mixer->GetRootModType()->FirstDiagramInst() == firstDiagram; },
         firstDiagram->GetFullInstanceName()},
        {"program",
         [&] { core.Delete(program); },
         {"CreateTransaction", "Write", "Delete", "CommitTransaction"},
         backend_testing::Id(12),
         [&] { return mixer->GetRootModType()->FirstProgram() == program; },
         program->GetFullInstanceName()},
        {"control module with its owner written after",
         [&] { core.Delete(module, true); },
         {"CreateTransaction", "Delete", "Write", "CommitTransaction"},
         backend_testing::Id(14),
         [&] { return tank->FirstCMInst() == module; },
         module->GetFullInstanceName()},
        {"control module without its owner",
         [&] { core.Delete(module, false); },
         {"CreateTransaction", "Delete", "CommitTransaction"},
         backend_testing::Id(14),
         [&] { return tank->FirstCMInst() == module; },
         module->GetFullInstanceName()},
        {"hardware type",
         [&] { core.Delete(analogIn); },
         {"CreateTransaction", "Delete", "CommitTransaction"},
         backend_testing::Id(15),
         [&] {
             return HWLibraryContents::FindHWTypeByBinaryGUID(*hwLibrary, backend_testing::Id(15)) ==
                    analogIn;
         },
         hwLibrary->GetNamedVersion() + ".AI810"},
        {"hardware library: the project document is written without it",
         [&] { core.Delete(hwLibrary); },
         {"CreateTransaction", "Write", "CommitTransaction"},
         GUID{},
         [&] { return project->FindHWLibraryByGUID(backend_testing::Id(4)) == hwLibrary; },
         hwLibrary->GetNamedVersion()},
        {"library: the project document is written without it",
         [&] { core.Delete(library); },
         {"CreateTransaction", "Write", "CommitTransaction"},
         GUID{},
         [&] { return project->FindLibraryByGUID(backend_testing::Id(3)) == library; },
         library->GetNamedVersion()},
    };
    for (const Case& c : kCases) {
        ResetStorage();
        ASSERT_NO_THROW(c.remove()) << c.what;
        EXPECT_EQ(DocumentCalls(), c.calls) << c.what;
        EXPECT_EQ(Storage().deleted, c.deleted) << c.what;
        EXPECT_TRUE(c.inPlace()) << c.what << ": not back in its place";

        ResetStorage();
        Storage().answers["CommitTransaction"] = E_FAIL;
        ExpectRefused(c.remove, E_FAIL, kIdsSourceDelete, c.subject, c.what);
        EXPECT_TRUE(c.inPlace()) << c.what << ": a refused delete left the model without it";
        EXPECT_EQ(CStorageInterface::Instance().GetTransactionLevel(), 0) << c.what;
    }
}

TEST_F(EngineDeletes, AProjectWriteThatFailsCancelsTheLibraryDeleteAndKeepsTheLibrary) {
    Storage().answers["Write"] = E_FAIL;
    EXPECT_THROW(core.Delete(library), SourceError);
    EXPECT_EQ(DocumentCalls(), (Calls{"CreateTransaction", "Write", "CancelTransaction"}));
    EXPECT_EQ(project->FindLibraryByGUID(backend_testing::Id(3)), library);
}

TEST_F(EngineDeletes, AHardwareTypeWhoseIdentityAnotherObjectHoldsStaysOut) {
    HWType* twin = HWLibraryContents::AddHWType(*hwLibrary, "AI810b", "AI810");
    twin->SetGuidValue(backend_testing::Id(15));
    core.Delete(analogIn);
    EXPECT_FALSE(InList(analogIn));
    EXPECT_EQ(HWLibraryContents::FindHWTypeByBinaryGUID(*hwLibrary, backend_testing::Id(15)), twin);
    delete analogIn;
}

TEST_F(EngineDeletes, AFunctionBlockGoesBackUnlessItsOwnerGainedAnEqualMember) {
    auto* pump = new FBType(Id("Pump"));
    pump->SetGUID(backend_testing::Id(16));
    mixer->GetTypeDefs()->InsertFBType(pump);
    struct Case {
        const char* what;
        bool twinOfSameIdentity;
        bool twinOfOtherIdentity;
        bool goesBack;
    };
    const Case kCases[] = {
        {"owner holds nothing of the name", false, false, true},
        {"owner gained an equal member while written", true, false, false},
        {"owner gained a member of the name with another identity", false, true, true},
    };
    for (const Case& c : kCases) {
        auto* block = new FBInst(Id("P1"));
        block->SetInstGUID(backend_testing::Id(17));
        pump->AppendFBInst(block);
        FBInst* twin = nullptr;
        translation.onWriteType = [&](ObjType& type) {
            if (&type != pump || !(c.twinOfSameIdentity || c.twinOfOtherIdentity))
                return;
            twin = new FBInst(Id("P1"));
            twin->SetInstGUID(c.twinOfSameIdentity ? backend_testing::Id(17) : backend_testing::Id(18));
            pump->AppendFBInst(twin);
        };
        ResetStorage();
        core.Delete(block);
        // The storage brackets a single document in a transaction of its own.
        EXPECT_EQ(DocumentCalls(), (Calls{"CreateTransaction", "Write", "CommitTransaction"}))
            << c.what << ": the owner's document alone";
        EXPECT_EQ(InList(block), c.goesBack) << c.what;
        for (FBInst* member : {block, twin})
            if (member != nullptr) {
                if (InList(member))
                    TakeOut(member);
                delete member;
            }
    }
    translation.onWriteType = nullptr;

    auto* block = new FBInst(Id("P2"));
    pump->AppendFBInst(block);
    translation.failType = "Pump";
    EXPECT_THROW(core.Delete(block), SourceError);
    EXPECT_EQ(pump->FirstFBInst(), block) << "a refused owner write keeps the block";
}

TEST_F(EngineDeletes, AFolderGoesUnderItsParentOrTheUnitAndComesBackWhenRefused) {
    auto* root = new ApplicationFolder("Plant", GUID{});
    project->SetRootFolder(root);
    SimpleFolder* area = root->AddSubFolderWithGUID("Area", backend_testing::Id(20));
    SimpleFolder* line = area->AddSubFolderWithGUID("Line", backend_testing::Id(21));
    SimpleFolder* cell = area->AddSubFolderWithGUID("Cell", backend_testing::Id(22));

    core.Delete(line, project.get());
    EXPECT_EQ(Storage().deleted, backend_testing::Id(21));
    EXPECT_EQ(Storage().deletedParent, backend_testing::Id(20));
    EXPECT_EQ(area->FindSubFolder("Line"), nullptr);
    EXPECT_EQ(DocumentCalls(), (Calls{"CreateTransaction", "Delete", "CommitTransaction"}));

    Storage().answers["Delete"] = E_FAIL;
    EXPECT_THROW(core.Delete(cell, project.get()), SourceError);
    EXPECT_EQ(area->FindSubFolder("Cell"), cell);

    // Below a top folder without identity the unit is the parent.
    ResetStorage();
    core.Delete(area, project.get());
    EXPECT_EQ(Storage().deletedParent, project->GetIdentityGUID());
    EXPECT_TRUE(root->GetChildren().empty());
}

TEST_F(EngineDeletes, ATaskGoesWithItsControllerDocumentWrittenAndARefusalNamesControllerAndTask) {
    {
        engine_testing::TaskModelStandIn unknown(nullptr);
        ExpectRefused([&] { core.Delete(unknown.AnyTask()); }, E_FAIL, kIdsSourceDelete, "",
                      "a task the task model does not know");
    }
    engine_testing::StoredTaskStandIn stored(controller, "Fast");
    engine_testing::TaskModelStandIn model(&stored);
    Task* task = model.AnyTask();
    ResetStorage();
    core.Delete(task);
    EXPECT_EQ(DocumentCalls(), (Calls{"CreateTransaction", "Delete", "Write", "CommitTransaction"}));
    Storage().answers["CommitTransaction"] = E_FAIL;
    ExpectRefused([&] { core.Delete(task); }, E_FAIL, kIdsSourceDelete, "PLC1.Fast", "refused commit");
}

TEST_F(EngineDeletes, DeletingAUnitsDocumentsLeavesTheUnitToTheCaller) {
    core.DeleteDocuments(mixer);
    EXPECT_EQ(DocumentCalls(), (Calls{"CreateTransaction", "Delete", "CommitTransaction"}));
    EXPECT_EQ(Storage().deleted, mixer->GetIdentityGUID());
    EXPECT_EQ(project->GetApplication("Mixer"), mixer);
    ResetStorage();
    core.DeleteDocuments(controller);
    EXPECT_EQ(Storage().deleted, controller->GetIdentityGUID());
    EXPECT_EQ(project->GetControlSystem("PLC1"), controller);
}

} // namespace
} // namespace TavSourceCodeStorage
