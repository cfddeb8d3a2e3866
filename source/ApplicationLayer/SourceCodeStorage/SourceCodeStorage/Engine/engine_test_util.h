#pragma once
// Tests only: the runtime the storage engine stands on (that of the back end, with its captured
// message boxes and output-pane lines) and the source-code schema registered as the program does.

#include "platform/storage/storage_class.h"
#include "runtime/base/crc_ccitt.h"
#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "runtime/base/super_str.h"
#include "runtime/system/files/file_utility.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/backend_test_util.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_code_parser.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/object_xml_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/storage_engine_module.h"
#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/source_code_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/project_model_module.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace engine_testing {

using backend_testing::MessageBoxes;
using backend_testing::OutputPane;

// The central storage of the program's storage interface, which every test of the engine shares: a
// scripted one, made the platform's storage class before the interface connects to it.
inline backend_testing::FakeStorage& ProgramStorage() {
    static backend_testing::FakeStorage storage;
    static backend_testing::FakeStorageClass storageClass(&storage);
    static bool connected = [] {
        CStorageInterface::Instance();
        return true;
    }();
    (void)connected;
    return storage;
}

// The program's storage interface ends its session while the test program still runs: at exit its
// storage would set error texts that live per thread and are gone by then.
class EngineTestEnvironment : public ::testing::Environment {
public:
    void TearDown() override { ReleaseStorageIfCreated(); }
};
inline ::testing::Environment* const gEngineTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new EngineTestEnvironment);

inline void InitEngineRuntime() {
    backend_testing::InitRuntime();
    static bool done = [] {
        ProgramStorage();
        InitSuperStrings();
        InitPOUModelObjects();
        InitSourceStorageEngine();
        return true;
    }();
    (void)done;
}

// The runtime and the project model's services, once.
inline void InitEngineModel() {
    InitEngineRuntime();
    static bool done = [] {
        InitProjectModel();
        return true;
    }();
    (void)done;
}

// While it lives: a project in the folder made the current project, and every document read from and
// written to local files.
class LocalFileProject {
public:
    explicit LocalFileProject(const std::string& folder)
        : project_(new Project("Plant", folder.c_str())), former_(CurrentProject) {
        FileMode(true);
        CurrentProject = project_.get();
    }
    ~LocalFileProject() {
        FileMode(false);
        project_.reset();
        CurrentProject = former_;
    }
    LocalFileProject(const LocalFileProject&) = delete;
    LocalFileProject& operator=(const LocalFileProject&) = delete;
    Project* operator->() const { return project_.get(); }

private:
    static void FileMode(bool on) {
        CStorageInterface& storage = CStorageInterface::Instance();
        storage.ExportInProgress = on;
        storage.TemplateReadInProgress = on;
    }
    std::unique_ptr<Project> project_;
    Project* former_;
};

// The program's storage interface on a SQLite central storage of the test's own while it lives; the
// scripted storage again afterwards.
class CentralStorageInPlace {
public:
    explicit CentralStorageInPlace(const std::string& path) {
        CStorageInterface& storage = CStorageInterface::Instance();
        storage.ReleaseStorage();
        NyStorageLocation location;
        location.path = path;
        EXPECT_EQ(RegisterNyStorageClass(location), S_OK);
        EXPECT_EQ(storage.ConnectStorage(), S_OK);
        RevokeNyStorageClass();
    }
    ~CentralStorageInPlace() {
        CStorageInterface& storage = CStorageInterface::Instance();
        storage.ReleaseStorage();
        backend_testing::FakeStorageClass scripted(&ProgramStorage());
        storage.ConnectStorage();
    }
};

// While it lives: the setting "Templates" names the folder (made when missing); its former value
// afterwards.
class TemplatesSetting {
public:
    explicit TemplatesSetting(const std::string& folder) {
        const char* former = std::getenv("Templates");
        had_ = former != nullptr;
        kept_ = had_ ? former : "";
        FileUtility::createDirectoryPath(CString(folder.c_str()));
        ::setenv("Templates", folder.c_str(), 1);
    }
    ~TemplatesSetting() {
        if (had_)
            ::setenv("Templates", kept_.c_str(), 1);
        else
            ::unsetenv("Templates");
    }
    TemplatesSetting(const TemplatesSetting&) = delete;
    TemplatesSetting& operator=(const TemplatesSetting&) = delete;

private:
    bool had_ = false;
    std::string kept_;
};

// The object XML translation as the engine's writes need it: empty bodies of the application's root
// module type and of the controller's settings, a small document of a type, and a chosen failure.
class BodiesStandIn final : public TavSourceCodeStorage::ObjectXmlServices {
public:
    BodiesStandIn() { TavSourceCodeStorage::SetObjectXmlServices(this); }
    ~BodiesStandIn() { TavSourceCodeStorage::SetObjectXmlServices(nullptr); }
    HRESULT SetRootModType(ApplicationUnit&, const XMLNode&, MessageBucket&, CString&) override {
        return S_OK;
    }
    HRESULT WriteRootModType(ApplicationUnit&, XMLTextWriter& writer, CString& errorText) override {
        if (FAILED(rootFailure)) {
            errorText = "The root module type is refused";
            return rootFailure;
        }
        writer.StartElement("RootModType");
        writer.EndElement();
        return S_OK;
    }
    HRESULT GetControllerSettings(ControlSystem&, XMLTextWriter& writer, CString&) override {
        writer.StartElement("CommonControllerSettings");
        writer.EndElement();
        return S_OK;
    }
    HRESULT SetControllerSettings(ControlSystem&, const XMLNode&, CString&) override { return S_OK; }
    HRESULT WriteTypeDocument(ObjType& type, XMLTextWriter& writer, CString& errorText) override {
        if (type.GetName() == CString(failType.c_str())) {
            errorText = "The type is refused";
            return E_FAIL;
        }
        ++typesWritten;
        if (onWriteType)
            onWriteType(type);
        writer.StartElementNS(type.IsDataType() ? "DataType" : "FunctionBlockType", kSourceCodeNamespace);
        writer.AddAttribute("Name", type.GetName().str());
        writer.AddAttribute("Body", typeBody.c_str());
        writer.EndElement();
        return S_OK;
    }

    HRESULT rootFailure = S_OK;
    int typesWritten = 0;
    std::string typeBody = "first";
    std::string failType;
    // Runs as each type's document is written.
    std::function<void(ObjType&)> onWriteType;
};

inline GUID GuidOf(const char* text) {
    GUID guid{};
    GuidFromString(text, &guid);
    return guid;
}

// A 32-character identifier from a text, as the model's constructors take names.
struct Id {
    explicit Id(const char* text) { TextToIdent(chars, text); }
    operator const char*() const { return chars; }
    char chars[kIdentLength];
};

// A file's bytes as they stand; empty when it cannot be read.
inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A file of the test data folder.
inline std::string TestDataFile(const std::string& name) {
    return ReadWholeFile(std::string(TAVRIN_TESTDATA_DIR) + "/" + name);
}

// Compares with the golden file byte for byte; TAVRIN_UPDATE_GOLDEN=1 writes it anew instead.
inline void ExpectGoldenFile(const std::string& text, const std::string& name) {
    if (const char* update = std::getenv("TAVRIN_UPDATE_GOLDEN"); update != nullptr && *update == '1') {
        std::ofstream(std::string(TAVRIN_TESTDATA_DIR) + "/" + name, std::ios::binary) << text;
        return;
    }
    EXPECT_EQ(text, TestDataFile(name)) << name;
}

// A document's text closed with its check sum, as the writer closes it, then the root's end tag.
inline std::string WithCheckSum(const std::string& body, const std::string& closing) {
    std::string text = body + "<CheckSum";
    CRC_CCITT crc;
    crc.Reset();
    crc.AddUChar(reinterpret_cast<const unsigned char*>(text.data()), static_cast<uint32_t>(text.size()));
    return text + " Value=\"" + std::to_string(crc.GetCRC()) + "\"/>" + closing;
}

// A type into the unit's data types (id class 0) or function block types, with the GUID.
inline void AddUnitType(SourceCodeUnit* unit, ObjType* type, const GUID& guid) {
    type->SetGUID(guid);
    if (type->GetIdClass() == 0)
        unit->GetTypeDefs()->InsertDataType(type);
    else
        unit->GetTypeDefs()->InsertFBType(type);
}

// The identities of a unit's types by name.
inline std::map<std::string, GUID> TypeGuidsByName(SourceCodeUnit* unit) {
    std::map<std::string, GUID> types;
    for (int32_t idClass = 0; idClass < 4; ++idClass)
        for (ObjType* type = unit->FirstObjTypeOfKind(idClass); type != nullptr;
             type = static_cast<ObjType*>(SuccElem(type)))
            types[type->GetName().str()] = type->GUIDRef();
    return types;
}

inline int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

} // namespace engine_testing
