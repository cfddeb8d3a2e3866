// Saving a large project in the central storage on SQLite: the first save of every document, then
// the save of one changed type and of its application's document alone, measured in one run and
// given as ratios to the first save.
//
//   source_storage_write_benchmark [types]   (10000 types when not given)

#include "platform/storage/storage_class.h"
#include "runtime/base/heap.h"
#include "runtime/base/ident.h"
#include "runtime/base/message_param.h"
#include "runtime/base/pstring.h"
#include "runtime/base/super_str.h"
#include "runtime/base/time_text.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_code_parser.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/storage_interface.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/document_frame.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/object_xml_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/source_storage_core.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Engine/storage_engine_module.h"
#include "source/DataLayer/AppObjects/POU/Base/model_objects.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/application_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"
#include "source/DataLayer/CtrlObjects/ModApplic/project_model_module.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

using namespace TavSourceCodeStorage;

// Type documents of a few hundred bytes; the application's root module type empty.
class BenchBodies final : public ObjectXmlServices {
public:
    HRESULT SetRootModType(ApplicationUnit&, const XMLNode&, MessageBucket&, CString&) override {
        return S_OK;
    }
    HRESULT WriteRootModType(ApplicationUnit&, XMLTextWriter& writer, CString&) override {
        writer.StartElement("RootModType");
        writer.EndElement();
        return S_OK;
    }
    HRESULT GetControllerSettings(ControlSystem&, XMLTextWriter&, CString&) override { return E_NOTIMPL; }
    HRESULT SetControllerSettings(ControlSystem&, const XMLNode&, CString&) override { return E_NOTIMPL; }
    HRESULT WriteTypeDocument(ObjType& type, XMLTextWriter& writer, CString&) override {
        writer.StartElementNS("DataType", kSourceCodeNamespace);
        writer.AddAttribute("Name", type.GetName().str());
        for (int n = 0; n < 8; ++n) {
            writer.StartElement("Component");
            writer.AddAttribute("Name", ("Member" + std::to_string(n)).c_str());
            writer.AddAttribute("Type", "dint");
            writer.EndElement();
        }
        writer.EndElement();
        return S_OK;
    }
};

GUID UnitId(uint32_t n) {
    GUID g{};
    g.Data1 = n;
    g.Data2 = 0x39;
    g.Data3 = 0x5A;
    return g;
}

double Seconds(const std::function<void()>& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    const uint32_t count = argc > 1 ? static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)) : 10000;
    InitHeap();
    InitStrings();
    InitTimeTexts();
    InitStringPar();
    InitSuperStrings();
    InitPOUModelObjects();
    InitSourceStorageEngine();
    InitProjectModel();
    BenchBodies bodies;
    SetObjectXmlServices(&bodies);

    char pattern[] = "/tmp/tavrin_write_bench_XXXXXX";
    if (::mkdtemp(pattern) == nullptr)
        return 1;
    NyStorageLocation location;
    location.path = std::string(pattern) + "/central.db";
    if (FAILED(RegisterNyStorageClass(location)))
        return 1;
    CStorageInterface& storage = CStorageInterface::Instance();
    RevokeNyStorageClass();

    auto* project = new Project("Plant", pattern);
    project->SetIdentityGUID(UnitId(1));
    CurrentProject = project;
    auto* application = new ApplicationUnit("Mixer", pattern);
    application->CreateContents();
    application->SetIdentityGUID(UnitId(2));
    project->AppendApplication(application);
    StructType* changed = nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        char name[33];
        std::snprintf(name, sizeof name, "Recipe%-26u", i);
        auto* type = new StructType(name);
        type->SetGUID(UnitId(100 + i));
        application->GetTypeDefs()->InsertDataType(type);
        if (i == count / 2)
            changed = type;
    }

    SourceStorageCore& core = SourceStorageCore::Instance();
    try {
        const double whole = Seconds([&] { core.Write(project, true); });
        std::printf("%u types: the first save of every document: %.2f s (reference 1.0)\n", count, whole);
        const double oneType = Seconds([&] { core.Write(static_cast<ObjType*>(changed)); });
        std::printf("one changed type saved again: %.4f s (%.5f of the first save)\n", oneType,
                    oneType / whole);
        application->SetState(1);
        const double container = Seconds([&] { core.Write(application, false); });
        std::printf("its application's document alone: %.4f s (%.5f of the first save)\n", container,
                    container / whole);
    } catch (const SourceError& error) {
        std::printf("the save failed: %s\n", error.what());
        return 1;
    }
    CurrentProject = nullptr;
    storage.ReleaseStorage();
    std::string clean = std::string("rm -rf '") + pattern + "'";
    return std::system(clean.c_str()) == 0 ? 0 : 1;
}
