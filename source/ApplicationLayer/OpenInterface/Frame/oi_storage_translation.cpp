#include "source/ApplicationLayer/OpenInterface/Frame/oi_storage_translation.h"

#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_control_modules.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_data_type.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_diagram.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_diagram_types.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_function_blocks.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_program.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_application_operations.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/write_model_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/object_xml_services.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/diagram_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/fb_type.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"

namespace {

using TavSourceCodeStorage::WriteTranslationOptions;

constexpr char kNoTranslationText[] = "The object XML translation is not available";

// The single POU's document through its instance, which the document names.
template <class Component, class Instance, class Writer>
HRESULT WriteThroughInstance(OpenIF& scope, const ObjType& type, XMLTextWriter& writer, Writer write) {
    const ObjInst* instance = type.GetSingleInstance();
    return RunOIOperation<Component>(
        &scope,
        [&](Component& component) -> HRESULT {
            if (instance == nullptr) {
                component.SetMessage("The single type has no instance");
                return E_POINTER;
            }
            write(writer, component, static_cast<const Instance&>(*instance), true);
            return S_OK;
        },
        false, true);
}

class OIWriteServices final : public TavSourceCodeStorage::WriteModelServices {
public:
    HRESULT WriteType(ObjType& type, const char*, const WriteTranslationOptions& options,
                      XMLTextWriter& writer, CString& errorText) override {
        return WriteOITypeDocument(type, options, writer, errorText);
    }
};

// The controller settings answer as without a translation.
class OIObjectXmlServices final : public TavSourceCodeStorage::ObjectXmlServices {
public:
    HRESULT SetRootModType(ApplicationUnit& application, const XMLNode& node, MessageBucket& bucket,
                           CString& errorText) override {
        OpenIF scope(true);
        const HRESULT result = ::SetRootModType(&scope, application, node, bucket);
        if (FAILED(result))
            errorText = scope.GetMessage();
        return result;
    }
    HRESULT WriteRootModType(ApplicationUnit& application, XMLTextWriter& writer,
                             CString& errorText) override {
        OpenIF scope(true);
        const HRESULT result = RunOIOperation<OIApplication>(
            &scope,
            [&](OIApplication& component) -> HRESULT {
                ::WriteRootModType(writer, component, application);
                return S_OK;
            },
            false, true);
        if (FAILED(result))
            errorText = scope.GetMessage();
        return result;
    }
    HRESULT WriteTypeDocument(ObjType& type, XMLTextWriter& writer, CString& errorText) override {
        WriteTranslationOptions options;
        options.typeGuids = true;
        return WriteOITypeDocument(type, options, writer, errorText);
    }
    HRESULT GetControllerSettings(ControlSystem&, XMLTextWriter&, CString& errorText) override {
        errorText = kNoTranslationText;
        return E_NOTIMPL;
    }
    HRESULT SetControllerSettings(ControlSystem&, const XMLNode&, CString&) override { return S_OK; }
};

} // namespace

HRESULT WriteOITypeDocument(ObjType& type, const WriteTranslationOptions& options, XMLTextWriter& writer,
                            CString& errorText) {
    OpenIF scope(true);
    scope.SetUseGuids(options.typeGuids);
    scope.SetGeneratedVariables(options.generatedVariables);
    HRESULT result;
    if (type.IsStructType()) {
        result = GetDataType(&scope, *CastToStructType(&type), writer);
    } else if (type.IsSingleProgType()) {
        result = WriteThroughInstance<OIProgram, ProgInst>(scope, type, writer, WriteProgram);
    } else if (type.IsSingleDiagramType()) {
        result = WriteThroughInstance<OIDiagram, DiagramInst>(scope, type, writer, WriteDiagram);
    } else if (type.IsReusableDiagramType()) {
        result = GetDiagramType(&scope, static_cast<const DiagramType&>(type), writer);
    } else if (type.IsSingleModType()) {
        result = GetSingleControlModule(&scope, static_cast<const SingleModType&>(type), writer);
    } else if (type.IsReusableModType()) {
        result = GetControlModuleType(&scope, static_cast<const CMType&>(type), writer);
    } else if (type.IsFBType() && !type.IsProgType()) {
        result = GetFunctionBlockType(&scope, static_cast<const FBType&>(type), writer);
    } else {
        scope.SetMessage("The type has no document of its own");
        result = E_NOTIMPL;
    }
    if (FAILED(result)) {
        errorText = scope.GetMessage();
        return result;
    }
    return S_OK;
}

void RegisterOIStorageTranslation() {
    static OIWriteServices writeServices;
    static OIObjectXmlServices xmlServices;
    TavSourceCodeStorage::SetWriteModelServices(&writeServices);
    TavSourceCodeStorage::SetObjectXmlServices(&xmlServices);
}
