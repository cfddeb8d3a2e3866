#include "source/ApplicationLayer/OpenInterface/Elements/Instances/oi_single_pou.h"

#include "platform/xml/xml.h"
#include "runtime/base/guid.h"
#include "runtime/base/ident.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/CodeBlocks/oi_code_block.h"
#include "source/ApplicationLayer/OpenInterface/Elements/CodeBlocks/oi_code_block_readers.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_comm_variables.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_content_builder.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declarations.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_element_walk.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_init_values.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_member_names.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_signals.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_variables.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Instances/oi_instance_lists.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_control_modules.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_diagram_types.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_function_blocks.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_pou_type_fields.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_type_attributes.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_type_children.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_name_checks.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if_error.h"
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

#include <exception>
#include <string>
#include <utility>

namespace {

namespace px = platform::xml;

// The attributes of the program the reader sets before its children, kept to be put back when the
// reading fails.
struct SinglePOUHeader {
    explicit SinglePOUHeader(const POUInst& program)
        : name(program.OwnIdent()), task(GetWithTask(program)), instGuid(program.GetInstGUID()),
          accessLevel(program.GetAccessLevel()), forceLevel(program.GetForceLevel()) {
        const auto& type = *static_cast<const POUType*>(program.GetType());
        type.GetGUID(typeGuid);
        silLevel = type.GetSILLevel();
        restrictedSIL = OIRestrictedSIL(type);
        simulation = type.GetSimulationFlag();
        reservedBy = type.GetLockText();
        if (program.IsDiagramInst())
            batchKind = static_cast<const DiagramInst&>(program).GetBatchObjectKind();
    }
    void Restore(POUInst& program) const {
        auto& type = *static_cast<POUType*>(program.GetType());
        program.SetIdent(name.c_str());
        SetWithTaskText(program, task.str().c_str());
        program.SetInstGUID(instGuid);
        program.SetAccessLevel(accessLevel);
        program.SetForceLevel(forceLevel);
        type.SetGUID(typeGuid);
        type.SetSILLevel(silLevel);
        OISetRestrictedSIL(type, restrictedSIL);
        type.SetSimulationFlag(simulation);
        type.SetLockText(reservedBy);
        if (program.IsDiagramInst())
            static_cast<DiagramInst&>(program).SetBatchObjectKind(batchKind);
    }

    std::string name;
    CString task;
    GUID instGuid;
    GUID typeGuid{};
    int32_t accessLevel;
    int32_t forceLevel;
    bool restrictedSIL = false;
    CString reservedBy;
    int32_t silLevel = 0;
    bool simulation = false;
    int32_t batchKind = 0;
};

// The children of a program or diagram in the order they are read.
enum class SinglePOUChild {
    Variables,
    CommVariables,
    Signals,
    FunctionBlocks,
    ControlModules,
    DiagramInstances,
    GeneratedVariables,
    InitValues,
    CodeBlocks
};

} // namespace

HRESULT ReadSinglePOU(OIComponent& component, const px::Node& element, POUInst& program,
                      const CString& ownerPath, MessageBucket& bucket) {
    const bool diagram = program.IsDiagramInst();
    auto* type = static_cast<POUType*>(program.GetType());
    const SinglePOUHeader header(program);
    try {
        CheckOIMemberNames(component, element);
        OIContentBuilder builder(*type, component.IsSourceCodeForm(), &bucket);
        // The content is replaced as a whole: what the element lacks ends up empty.
        builder.StartList(MemberList::Variables);
        builder.StartList(MemberList::CommunicationVariables);
        builder.StartList(MemberList::Signals);
        builder.StartCodeBlocks();
        if (component.IsSourceCodeForm()) {
            const std::string name = OIAttributeText(element, "Name").str();
            char ident[kIdentLength];
            if (!name.empty()) {
                TextToIdent(ident, name.c_str());
                program.SetIdent(ident);
            }
        }
        if (diagram)
            static_cast<DiagramInst&>(program).SetBatchObjectKind(
                BatchObjectKindFromText(OIAttributeText(element, "BatchObject")));
        const CString task = OIAttributeText(element, "TaskConnection");
        if (IsValidTaskConnection(task))
            SetWithTaskText(program, task.str().c_str());
        ApplyTypeGuid(component, *type, OIAttributeText(element, "TypeGuid"));
        ApplyInstGuid(component, program, OIAttributeText(element, "InstGuid"));
        ReadSILLevel(component, element, *type);
        ReadSimulationMark(element, *type);
        ReadReservedByFunction(element, *type);
        ReadAccessLevel(element, program);
        ReadSafetyType(element, program);

        // One cursor over the children: a child out of this order is passed over, and with it every
        // child due before it.
        static constexpr std::pair<const char*, SinglePOUChild> kOrder[] = {
            {"Variables", SinglePOUChild::Variables},
            {"CommVariables", SinglePOUChild::CommVariables},
            {"Signals", SinglePOUChild::Signals},
            {"FunctionBlocks", SinglePOUChild::FunctionBlocks},
            {"ControlModules", SinglePOUChild::ControlModules},
            {"DiagramInstances", SinglePOUChild::DiagramInstances},
            {"GeneratedVariables", SinglePOUChild::GeneratedVariables},
            {"InitValues", SinglePOUChild::InitValues},
            {"CodeBlocks", SinglePOUChild::CodeBlocks},
        };
        px::Node cursor = FirstChildElement(element);
        const px::Node* initValues = nullptr;
        px::Node initValuesNode;
        for (const auto& [name, child] : kOrder) {
            if (!cursor || cursor.Name() != name)
                continue;
            if (!diagram &&
                (child == SinglePOUChild::ControlModules || child == SinglePOUChild::DiagramInstances))
                continue;
            switch (child) {
            case SinglePOUChild::Variables:
                ReadVariables(cursor, builder, nullptr);
                break;
            case SinglePOUChild::CommVariables:
                ReadCommVariables(cursor, builder);
                break;
            case SinglePOUChild::Signals:
                ReadSignals(cursor, builder);
                break;
            case SinglePOUChild::FunctionBlocks:
                ReadFunctionBlocks(component, cursor, builder);
                break;
            case SinglePOUChild::ControlModules:
                ReadControlModules(component, cursor, builder);
                break;
            case SinglePOUChild::DiagramInstances:
                ReadDiagramInstances(component, cursor, builder);
                break;
            case SinglePOUChild::InitValues:
                initValuesNode = cursor;
                initValues = &initValuesNode;
                break;
            case SinglePOUChild::CodeBlocks:
                ReadCodeBlocks(component, cursor, builder);
                break;
            default:
                // Generated variables are the compiler's and only stepped over.
                break;
            }
            cursor = NextElementSibling(cursor);
        }
        const px::Node description = cursor && cursor.Name() == "Description" ? cursor : px::Node();
        builder.Commit();
        if (initValues != nullptr)
            ReadInitValues(component, *initValues, *type, ownerPath, bucket);
        else
            type->SetInitValues(nullptr);
        ApplyTypeDescription(*type, description);
        // The change report stamps the type: the stored time is set after it, so that it stands.
        ReportChange(type, 1);
        ReadInternalChangeTime(component, element, *type);
        return S_OK;
    } catch (const OpenIFError& error) {
        header.Restore(program);
        return component.TakeError(error);
    } catch (const std::exception& error) {
        header.Restore(program);
        component.SetResult(E_FAIL);
        component.SetMessage(error.what());
        return OI_E_XML;
    }
}

void ReadAccessLevel(const px::Node& element, ObjInst& instance) {
    instance.SetAccessLevel(AccessLevelFromText(OIAttributeText(element, "AccessLevel")));
}

void ApplyTypeGuid(const OIComponent& component, ObjType& type, const CString& text) {
    GUID guid{};
    if (component.IsUseGuids() && !text.IsEmpty() && GuidFromString(text.str(), &guid))
        type.SetGUID(guid);
}

void ApplyInstGuid(const OIComponent& component, ObjInst& instance, const CString& text) {
    GUID guid{};
    if (component.IsUseGuids() && instance.IsPOUInst() && !text.IsEmpty() &&
        GuidFromString(text.str(), &guid))
        static_cast<POUInst&>(instance).SetInstGUID(guid);
}

int32_t BatchObjectKindFromText(const CString& text) {
    // The older names of the shared kinds are read too.
    if (text == "EquipmentModule")
        return 3;
    if (text == "CoreEquipmentModule")
        return 7;
    if (text == "Core")
        return 8;
    for (int32_t kind = 1; kind <= 10; ++kind)
        if (text == GetBatchObjectKindName(kind))
            return kind;
    return 0;
}

HRESULT ReadSinglePOUDocument(OIComponent& component, const CString& content, POUInst& instance,
                              const CString& ownerPath, MessageBucket& bucket) {
    try {
        px::Node root = component.ParseOpenIFDocument(content);
        if (!root)
            return component.GetResult();
        if (root.Name() != (instance.IsDiagramInst() ? "Diagram" : "Program")) {
            component.SetErrorCode(OI_E_XML, kOIMsgXmlRoot);
            return OI_E_XML;
        }
        return ReadSinglePOU(component, root, instance, ownerPath, bucket);
    } catch (const std::exception& error) {
        component.SetResult(E_FAIL);
        component.SetMessage(error.what());
        return OI_E_XML;
    }
}

void WriteSinglePOU(XMLTextWriter& writer, const OIComponent& component, const POUInst& instance,
                    bool standalone, const CString& restPath, int32_t depth) {
    const char* elementName = instance.IsDiagramInst() ? "Diagram" : "Program";
    const auto& type = *static_cast<const POUType*>(instance.GetType());
    if (!restPath.IsEmpty()) {
        WriteTypeChildren(writer, component, type, restPath, depth);
        return;
    }
    const bool reduced = IsReducedForm(component);
    if (standalone)
        StartOIDocumentElement(writer, component, elementName);
    else
        writer.StartElement(elementName);
    writer.AddAttributeIdent("Name", instance.OwnIdent());
    if (instance.IsDiagramInst()) {
        const int32_t kind = static_cast<const DiagramInst&>(instance).GetBatchObjectKind();
        if (kind != 0)
            writer.AddAttribute("BatchObject", GetBatchObjectKindName(kind));
    }
    writer.AddAttribute("TaskConnection", GetWithTask(instance).str());
    if (component.IsUseGuids() && !reduced) {
        GUID guid{};
        type.GetGUID(guid);
        writer.AddAttribute("TypeGuid", GuidToString(guid));
        writer.AddAttribute("InstGuid", GuidToString(instance.GetInstGUID()));
    }
    WriteSILAttributes(writer, component, type);
    if (!reduced)
        writer.AddAttribute("SimulationMark", type.GetSimulationFlag() ? "1" : "0");
    WriteInternalChangeTime(writer, component, type);
    WriteVersionInfoAttributes(writer, component, &type);
    WriteReservedByFunction(writer, component, type);
    if (!reduced) {
        writer.AddAttribute("AccessLevel", AccessLevelText(instance.GetAccessLevel()).str());
        writer.AddAttribute("SafetyType", ForceLevelText(instance.GetForceLevel()).str());
    }
    if (component.IsFullContent() && !reduced) {
        WriteVariables(writer, component, type, nullptr);
        WriteCommVariables(writer, component, type);
        WriteSignals(writer, component, type);
        WriteFunctionBlocks(writer, component, type, CString(), -1);
        if (instance.IsDiagramInst()) {
            WriteControlModules(writer, component, type, CString(), -1);
            WriteDiagramInstances(writer, component, type, CString(), -1);
        }
        WriteTypeCodeTail(writer, component, type);
    } else {
        WriteTypeChildren(writer, component, type, CString(), depth);
    }
    WriteTypeDescription(writer, type);
    writer.EndElement();
}

POUType* NewSinglePOURoot(OIComponent& component, SourceCodeUnit* application, const CString& name,
                          HRESULT& result) {
    ObjType* rootType = application != nullptr ? GetOIProjectModel().GetRootModType(application) : nullptr;
    if (rootType == nullptr || !rootType->IsPOUType()) {
        component.SetErrorCode(OI_E_DOESNTEXIST, kOIMsgNoApplication);
        result = OI_E_DOESNTEXIST;
        return nullptr;
    }
    if (name.IsEmpty()) {
        component.SetErrorCode(OI_E_NAME, kOIMsgBadName);
        result = OI_E_NAME;
        return nullptr;
    }
    return static_cast<POUType*>(rootType);
}

HRESULT FillNewSinglePOU(OIComponent& component, POUInst& created, const CString& content,
                         std::u16string& messages) {
    MessageBucket bucket;
    if (!content.IsEmpty()) {
        const HRESULT result = ReadSinglePOUDocument(component, content, created, created.GetName(), bucket);
        if (FAILED(result)) {
            DeleteMember(&created, true);
            return result;
        }
    }
    if (OpenIF* scope = component.GetScope())
        scope->SetObjectInWork(created.GetType());
    messages = OIMessageDocument(bucket, component.GetNamespace());
    return S_OK;
}
