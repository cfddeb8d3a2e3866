#include "app/test_templates/test_application_templates.h"

#include "platform/storage/storage_class.h"
#include "runtime/base/heap.h"
#include "runtime/base/list.h"
#include "runtime/base/message_param.h"
#include "runtime/base/pstring.h"
#include "runtime/base/super_str.h"
#include "runtime/system/files/file_utility.h"
#include "runtime/system/objects/change_stamp.h"
#include "source/ApplicationLayer/AppCompiler/scanner/model_scanner_bridge.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_module.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/source_storage_core.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/storage_engine_module.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/OpenInterface/member_operations.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/root_mod_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/UnitOperations/vmt_test.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/CtrlObjects/ModApplic/project_model_module.h"

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// The identities share one stem; the last byte tells the document apart.
constexpr GUID Fixed(uint8_t n) {
    return GUID{0x7e57a991, 0x51c4, 0x4d2e, {0x9b, 0x3a, 0x00, 0x00, 0x00, 0x00, 0x00, n}};
}

// The variable's type from its name's stem: the channel it is connected to has that type.
const char* TypeOfVariable(const char* name) {
    struct Stem {
        const char* prefix;
        const char* type;
    };
    // "realio" before "real": the longer stem wins.
    static const Stem kStems[] = {
        {"realio", "RealIO"}, {"real", "real"}, {"dint", "dint"}, {"bool", "bool"}, {"dword", "dword"},
    };
    for (const Stem& stem : kStems)
        if (std::strncmp(name, stem.prefix, std::strlen(stem.prefix)) == 0)
            return stem.type;
    return nullptr;
}

// Change times stay at day 0, as the documents' save dates do: nothing in a template dates it.
void ClearChangeTimes(ObjType& type) {
    type.GetDeclarationStamp().m_ChangeTime = ChangeStamp::ChangeTime{0, 0};
    type.GetInterfaceStamp().m_ChangeTime = ChangeStamp::ChangeTime{0, 0};
}

[[noreturn]] void Fail(const CString& unit, const std::string& text) {
    throw std::runtime_error(unit.str() + ": " + text);
}

void AddProgram(ApplicationUnit& application, const TestApplicationTemplate& entry) {
    OIResult result;
    ProgInst* program = OICreateApplicationProgram(application.GetRootModType(), kTestProgramName, result);
    if (program == nullptr)
        Fail(application.GetName(), "The program cannot be made");
    program->SetInstGUID(entry.program);
    program->GetType()->SetGUID(entry.programType);
    auto* type = static_cast<POUType*>(program->GetType());
    MessageBucket messages;
    for (const TestVariable& variable : TestProgramVariables()) {
        if (variable.type == nullptr)
            Fail(application.GetName(), std::string("No type is known for the variable ") + variable.name);
        OIMemberRequest request;
        request.row.name = variable.name;
        request.row.type = variable.type;
        request.append = true;
        request.messages = &messages;
        if (OIInsertVariable(type, request, result) == nullptr)
            Fail(application.GetName(), std::string("The variable cannot be declared: ") + variable.name);
    }
    ClearChangeTimes(*type);
}

} // namespace

const std::vector<TestApplicationTemplate>& TestApplicationTemplates() {
    static const std::vector<TestApplicationTemplate> templates = {
        {"CompilerTest", kAppTypeCompilerTest, Fixed(0x31), Fixed(0x32), Fixed(0x33), Fixed(0x34)},
        {"CompilerTest51", kAppTypeCompilerTestAlt, Fixed(0x51), Fixed(0x52), Fixed(0x53), Fixed(0x54)},
        {"VirtualMachineTest", kAppTypeVMTest, Fixed(0x21), Fixed(0x22), Fixed(0x23), Fixed(0x24)},
    };
    return templates;
}

std::vector<TestVariable> TestProgramVariables() {
    std::vector<TestVariable> variables;
    for (const char* name : VMTTestVariableNames())
        variables.push_back({name, TypeOfVariable(name)});
    return variables;
}

void InitTemplateWriting() {
    static const bool done = [] {
        InitHeap();
        InitStrings();
        InitSuperStrings();
        InitStringPar();
        InitPOUModelObjects();
        RegisterScannersWithModel();
        InitProjectModel();
        InitXmlParserCheck();
        InitSourceStorageEngine();
        // Without a storage of the moment the interface would look for the central one.
        NyStorageLocation location;
        location.path = ":memory:";
        if (RegisterNyStorageClass(location) == S_OK) {
            CStorageInterface::Instance();
            RevokeNyStorageClass();
        }
        return true;
    }();
    (void)done;
}

void WriteTestApplicationTemplates(const CString& templatesFolder) {
    const CString folder = FileUtility::mergePaths(templatesFolder, kTestApplicationsFolder);
    FileUtility::createDirectoryPath(folder);
    Project* const former = CurrentProject;
    auto project = std::make_unique<Project>(kTestApplicationsFolder, folder.GetString());
    CurrentProject = project.get();
    try {
        for (const TestApplicationTemplate& entry : TestApplicationTemplates()) {
            auto* application = new ApplicationUnit(entry.name, folder.GetString());
            application->CreateContents();
            application->SetIdentityGUID(entry.identity);
            application->SetAppType(entry.appType);
            project->AppendApplication(application);
            AddProgram(*application, entry);
            application->GetRootModType()->SetGUID(entry.root);
            ClearChangeTimes(*application->GetRootModType());
            TavSourceCodeStorage::SourceStorageCore::Instance().Export(application, folder);
        }
    } catch (...) {
        CurrentProject = former;
        throw;
    }
    CurrentProject = former;
}
