#include "source/ApplicationLayer/OpenInterface/Frame/oi_storage_translation.h"

#include "runtime/base/codepage_convert.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Controller/oi_controller_settings.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_control_modules.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_data_type.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Instances/oi_diagram.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_diagram_types.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_function_blocks.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Instances/oi_program.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Instances/oi_single_control_module.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_storage_hardware_translation.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/refresh_model_services.h"
#include "source/ApplicationLayer/OpenInterface/Units/oi_application_operations.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/write_model_services.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Services/object_xml_services.h"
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
            write(writer, component, static_cast<const Instance&>(*instance), true, CString(), -1);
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
    HRESULT GetHWType(HWType& type, const WriteTranslationOptions& options, XMLTextWriter& writer,
                      CString& errorText) override {
        return WriteOIHWTypeDocument(type, options, writer, errorText);
    }
    HRESULT GetHardwareUnit(CCO_HWUnit& unit, ControlSystem& controller,
                            const WriteTranslationOptions& options, XMLTextWriter& writer,
                            CString& errorText) override {
        return WriteOIHWUnitDocument(unit, controller, options, writer, errorText);
    }
    HRESULT GetTask(void* task, ControlSystem& controller, const WriteTranslationOptions& options,
                    XMLTextWriter& writer, CString& errorText) override {
        return WriteOITaskDocument(task, controller, options, writer, errorText);
    }
    HRESULT GetAccessVariables(ControlSystem& controller, const WriteTranslationOptions& options,
                               XMLTextWriter& writer, CString& errorText) override {
        return WriteOIAccessVariablesDocument(controller, options, writer, errorText);
    }
};

// The read side of the stored documents: the type documents and the hardware documents by their
// readers, the stand-in's other answers.
class OIRefreshServices final : public OIHardwareRefreshServices {
public:
    HRESULT SetType(ObjType& type, const char*, const std::u16string& text, bool,
                    CString& errorText) override {
        return SetOITypeFromDocument(type, text, errorText);
    }
};

// The root module type and the controller settings are ours.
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
    // The settings element goes into the controller's document.
    HRESULT GetControllerSettings(ControlSystem& controller, XMLTextWriter& writer,
                                  CString& errorText) override {
        OpenIF scope(true);
        scope.SetDocumentMode(false);
        const HRESULT result = ::GetControllerSettings(&scope, &controller, writer);
        if (FAILED(result))
            errorText = scope.GetMessage();
        return result;
    }
    // A document without the element leaves the settings as they are.
    HRESULT SetControllerSettings(ControlSystem& controller, const XMLNode& node,
                                  CString& errorText) override {
        if (!node)
            return S_OK;
        OpenIF scope(true);
        const HRESULT result = ImportControllerSettings(&scope, &controller, node);
        if (FAILED(result))
            errorText = scope.GetMessage();
        return result;
    }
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

HRESULT SetOITypeFromDocument(ObjType& type, const std::u16string& text, CString& errorText) {
    OpenIF scope(true);
    scope.SetNoCheck(true);
    scope.SetSkipRebinding(true);
    scope.SetSkipDiagramUpdate(true);
    const CString content(Utf16ToAnsi(text).c_str());
    std::u16string messages;
    HRESULT result;
    if (type.IsStructType()) {
        result = ImportDataType(&scope, *CastToStructType(&type), content, &messages);
    } else if (type.IsSingleProgType() || type.IsSingleDiagramType()) {
        ObjInst* instance = type.GetSingleInstance();
        if (instance == nullptr) {
            errorText = "The single type has no instance";
            return E_POINTER;
        }
        result = type.IsSingleProgType() ? SetProgramFromStorage(&scope, static_cast<ProgInst&>(*instance),
                                                                 content, &messages, nullptr)
                                         : SetDiagramFromStorage(&scope, static_cast<DiagramInst&>(*instance),
                                                                 content, &messages, nullptr);
    } else if (type.IsReusableDiagramType()) {
        result = ImportDiagramType(&scope, static_cast<DiagramType&>(type), content, &messages);
    } else if (type.IsSingleModType()) {
        result = ImportSingleControlModule(&scope, static_cast<SingleModType&>(type), content, &messages);
    } else if (type.IsReusableModType()) {
        result = ImportControlModuleType(&scope, static_cast<CMType&>(type), content, &messages);
    } else if (type.IsFBType() && !type.IsProgType()) {
        result = ImportFunctionBlockType(&scope, static_cast<FBType&>(type), content, &messages);
    } else {
        scope.SetMessage("The type has no document of its own");
        result = E_NOTIMPL;
    }
    if (FAILED(result))
        errorText = scope.GetMessage();
    return result;
}

void RegisterOIStorageTranslation() {
    static OIWriteServices writeServices;
    static OIObjectXmlServices xmlServices;
    static OIRefreshServices refreshServices;
    TavSourceCodeStorage::SetRefreshModelServices(&refreshServices);
    TavSourceCodeStorage::SetWriteModelServices(&writeServices);
    TavSourceCodeStorage::SetObjectXmlServices(&xmlServices);
}
