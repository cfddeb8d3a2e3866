#include "source/ApplicationLayer/OpenInterface/Elements/oi_program.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_single_pou.h"

#include "platform/xml/xml.h"
#include "runtime/base/guid.h"
#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "runtime/base/super_str.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_code_block.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_comm_variables.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_content_builder.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_declaration_operations.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_declarations.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_init_values.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_signals.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_type_attributes.h"
#include "source/ApplicationLayer/OpenInterface/Elements/oi_variables.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_name_checks.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if_error.h"
#include "source/ApplicationLayer/OpenInterface/Lookups/oi_type_lookups.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_xml_frame.h"
#include "source/DataLayer/AppObjects/POU/Base/change_report.h"
#include "source/DataLayer/AppObjects/POU/Base/member_list.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/Instances/data_attributes.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/OpenInterface/member_operations.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/Queries/model_queries.h"
#include "source/DataLayer/AppObjects/POU/Queries/small_operations.h"
#include "source/DataLayer/CtrlObjects/ModApplic/InitValues/is_data_collection.h"

#include <exception>
#include <utility>

namespace {

namespace px = platform::xml;

constexpr uint32_t kOIMsgNotAProgram = 21027; // after the path of an object that is no program

// The protection, unit and reservation checks of the root module that holds the program.
HRESULT CheckProgramOwner(OIComponent& component, POUType* owner) {
    HRESULT result = component.CheckTypeModifiable(owner, true);
    if (FAILED(result))
        return result;
    SourceCodeUnit* unit = owner != nullptr ? owner->GetSourceCodeUnit() : nullptr;
    if (unit == nullptr || component.IsSourceCodeForm())
        return S_OK;
    return component.CheckUnitReservedForChange(GetOIProjectModel().AsFileOrganizationUnit(unit));
}

// The program found, changed from its document; messages get the messages document also when the
// reading fails.
HRESULT ChangeProgram(OIProgram& component, ProgInst& program, const CString& ownerPath,
                      const CString& content, std::u16string& messages) {
    auto* owner = static_cast<POUType*>(program.GetHoldingType());
    HRESULT result = CheckProgramOwner(component, owner);
    if (FAILED(result))
        return result;
    MessageBucket bucket;
    result = ReadSinglePOUDocument(component, content, program, ownerPath, bucket);
    messages = OIMessageDocument(bucket, component.GetNamespace());
    if (OpenIF* scope = component.GetScope())
        scope->SetObjectInWork(program.GetType());
    return result;
}

} // namespace

void WriteProgram(XMLTextWriter& writer, const OIComponent& component, const ProgInst& program,
                  bool standalone, const CString& restPath, int32_t depth) {
    WriteSinglePOU(writer, component, program, standalone, restPath, depth);
}

void WritePrograms(XMLTextWriter& writer, const OIComponent& component, const POUType& root, int32_t depth) {
    writer.StartElement("Programs");
    for (ProgInst* p = root.FirstProgram(); p != nullptr; p = static_cast<ProgInst*>(SuccElem(p)))
        WriteProgram(writer, component, *p, false, CString(), depth);
    writer.EndElement();
}

HRESULT ReadProgram(OIComponent& component, const px::Node& element, ProgInst& program,
                    MessageBucket& bucket) {
    return ReadSinglePOU(component, element, program, program.GetName(), bucket);
}

HRESULT ReadProgramDocument(OIComponent& component, const CString& content, ProgInst& program,
                            MessageBucket& bucket) {
    return ReadSinglePOUDocument(component, content, program, program.GetName(), bucket);
}

HRESULT GetProgram(OpenIF* scope, const CString& programPath, XMLTextWriter& writer) {
    return RunOIOperation<OIProgram>(scope, [&](OIProgram& component) -> HRESULT {
        ObjInst* found = component.FindInstanceByPath(programPath, kOIInstProgram);
        if (found == nullptr)
            return component.GetResult();
        if (!found->IsProgInst()) {
            component.SetErrorWithText(OI_E_DOESNTEXIST, programPath, kOIMsgNotAProgram);
            return OI_E_DOESNTEXIST;
        }
        WriteProgram(writer, component, *static_cast<ProgInst*>(found), true);
        return S_OK;
    });
}

HRESULT NewProgramIn(OIComponent& component, const CString& name, SourceCodeUnit* application,
                     const CString& content, std::u16string& messages, ProgInst** createdProgram) {
    messages.clear();
    HRESULT result = S_OK;
    POUType* root = NewSinglePOURoot(component, application, name, result);
    if (root == nullptr)
        return result;
    result = CheckProgramOwner(component, root);
    if (FAILED(result))
        return result;
    OIResult created;
    ProgInst* program = OICreateApplicationProgram(root, name, created);
    if (program == nullptr) {
        component.SetErrorCode(created.code, static_cast<uint32_t>(created.text));
        return created.code;
    }
    result = FillNewSinglePOU(component, *program, content, messages);
    if (SUCCEEDED(result) && createdProgram != nullptr)
        *createdProgram = program;
    return result;
}

HRESULT NewProgram(OpenIF* scope, const CString& programName, SourceCodeUnit* application,
                   const CString& programContent, std::u16string* messages) {
    return RunOIOperation<OIProgram>(scope, [&](OIProgram& component) -> HRESULT {
        if (FAILED(component.CheckMessagesArgument(messages)))
            return E_INVALIDARG;
        return NewProgramIn(component, programName, application, programContent, *messages, nullptr);
    });
}

HRESULT SetProgram(OpenIF* scope, const CString& programPath, const CString& programContent,
                   std::u16string* messages) {
    return RunOIOperation<OIProgram>(scope, [&](OIProgram& component) -> HRESULT {
        if (FAILED(component.CheckMessagesArgument(messages)))
            return E_INVALIDARG;
        messages->clear();
        ObjInst* found = component.FindInstanceByPath(programPath, kOIInstProgram);
        if (found == nullptr)
            return component.GetResult();
        if (!found->IsProgInst()) {
            component.SetErrorWithText(OI_E_DOESNTEXIST, programPath, kOIMsgNotAProgram);
            return OI_E_DOESNTEXIST;
        }
        return ChangeProgram(component, *static_cast<ProgInst*>(found), programPath, programContent,
                             *messages);
    });
}

HRESULT SetProgramFromStorage(OpenIF* scope, ProgInst& program, const CString& content,
                              std::u16string* messages, CString* errorText) {
    return RunOIOperation<OIProgram>(scope, [&](OIProgram& component) -> HRESULT {
        std::u16string ignored;
        const HRESULT result = ChangeProgram(component, program, program.GetName(), content,
                                             messages != nullptr ? *messages : ignored);
        if (FAILED(result) && errorText != nullptr)
            *errorText = component.GetMessage();
        return result;
    });
}
