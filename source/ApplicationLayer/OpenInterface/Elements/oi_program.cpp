#include "source/ApplicationLayer/OpenInterface/Elements/oi_program.h"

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

// The attributes of the program the reader sets before its children, kept to be put back when the
// reading fails.
struct ProgramHeader {
    explicit ProgramHeader(const ProgInst& program)
        : name(program.OwnIdent()), task(GetWithTask(program)), instGuid(program.GetInstGUID()),
          accessLevel(program.GetAccessLevel()), forceLevel(program.GetForceLevel()) {
        const auto& type = *static_cast<const POUType*>(program.GetType());
        type.GetGUID(typeGuid);
        silLevel = type.GetSILLevel();
        simulation = type.GetSimulationFlag();
    }
    void Restore(ProgInst& program) const {
        auto& type = *static_cast<POUType*>(program.GetType());
        program.SetIdent(name.c_str());
        SetWithTaskText(program, task.str().c_str());
        program.SetInstGUID(instGuid);
        program.SetAccessLevel(accessLevel);
        program.SetForceLevel(forceLevel);
        type.SetGUID(typeGuid);
        type.SetSILLevel(silLevel);
        type.SetSimulationFlag(simulation);
    }

    std::string name;
    CString task;
    GUID instGuid;
    GUID typeGuid{};
    int32_t accessLevel;
    int32_t forceLevel;
    int32_t silLevel = 0;
    bool simulation = false;
};

// The children of "Program" in the order they are read.
enum class ProgramChild {
    Variables,
    CommVariables,
    Signals,
    FunctionBlocks,
    GeneratedVariables,
    InitValues,
    CodeBlocks
};

HRESULT ReadProgramElement(OIComponent& component, const px::Node& element, ProgInst& program,
                           const CString& ownerPath, MessageBucket& bucket) {
    auto* type = static_cast<POUType*>(program.GetType());
    const ProgramHeader header(program);
    try {
        OIContentBuilder builder(*type, component.IsSourceCodeForm(), &bucket);
        // The content is replaced as a whole: what the element lacks ends up empty.
        builder.StartList(MemberList::Variables);
        builder.StartList(MemberList::CommunicationVariables);
        builder.StartList(MemberList::Signals);
        if (component.IsSourceCodeForm()) {
            const std::string name = OIAttributeText(element, "Name").str();
            char ident[kIdentLength];
            if (!name.empty()) {
                TextToIdent(ident, name.c_str());
                program.SetIdent(ident);
            }
        }
        const CString task = OIAttributeText(element, "TaskConnection");
        if (IsValidTaskConnection(task))
            SetWithTaskText(program, task.str().c_str());
        ApplyTypeGuid(component, *type, OIAttributeText(element, "TypeGuid"));
        ApplyInstGuid(component, program, OIAttributeText(element, "InstGuid"));
        ReadSILLevel(element, *type);
        ReadSimulationMark(element, *type);
        ReadAccessLevel(element, program);
        ReadSafetyType(element, program);

        // One cursor over the children: a child out of this order is passed over, and with it every
        // child due before it.
        static constexpr std::pair<const char*, ProgramChild> kOrder[] = {
            {"Variables", ProgramChild::Variables},
            {"CommVariables", ProgramChild::CommVariables},
            {"Signals", ProgramChild::Signals},
            {"FunctionBlocks", ProgramChild::FunctionBlocks},
            {"GeneratedVariables", ProgramChild::GeneratedVariables},
            {"InitValues", ProgramChild::InitValues},
            {"CodeBlocks", ProgramChild::CodeBlocks},
        };
        px::Node cursor = FirstChildElement(element);
        const px::Node* initValues = nullptr;
        px::Node initValuesNode;
        for (const auto& [name, child] : kOrder) {
            if (!cursor || cursor.Name() != name)
                continue;
            switch (child) {
            case ProgramChild::Variables:
                ReadVariables(cursor, builder, nullptr);
                break;
            case ProgramChild::CommVariables:
                ReadCommVariables(cursor, builder);
                break;
            case ProgramChild::Signals:
                ReadSignals(cursor, builder);
                break;
            case ProgramChild::InitValues:
                initValuesNode = cursor;
                initValues = &initValuesNode;
                break;
            default:
                // Function blocks and code blocks have readers of their own; generated variables are
                // the compiler's and only stepped over.
                break;
            }
            cursor = NextElementSibling(cursor);
        }
        CString description;
        if (cursor && cursor.Name() == "Description")
            description = ReadDescriptionText(cursor);
        builder.Commit();
        if (initValues != nullptr)
            ReadInitValues(component, *initValues, *type, ownerPath, bucket);
        else
            type->SetInitValues(nullptr);
        SuperStr text = nullptr;
        if (!description.IsEmpty())
            CStringToSuperString(description, &text);
        type->SetDescription(text);
        ReadInternalChangeTime(component, element, *type);
        ReportChange(type, 1);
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

HRESULT ReadProgramDocumentAt(OIComponent& component, const CString& content, ProgInst& program,
                              const CString& ownerPath, MessageBucket& bucket) {
    try {
        px::Node root = component.ParseOpenIFDocument(content);
        if (!root)
            return component.GetResult();
        if (root.Name() != "Program") {
            component.SetErrorCode(OI_E_XML, kOIMsgXmlRoot);
            return OI_E_XML;
        }
        return ReadProgramElement(component, root, program, ownerPath, bucket);
    } catch (const std::exception& error) {
        component.SetResult(E_FAIL);
        component.SetMessage(error.what());
        return OI_E_XML;
    }
}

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
    result = ReadProgramDocumentAt(component, content, program, ownerPath, bucket);
    messages = OIMessageDocument(bucket, component.GetNamespace());
    if (OpenIF* scope = component.GetScope())
        scope->SetObjectInWork(program.GetType());
    return result;
}

} // namespace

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

void WriteProgram(XMLTextWriter& writer, const OIComponent& component, const ProgInst& program,
                  bool standalone) {
    const auto& type = *static_cast<const POUType*>(program.GetType());
    const bool reduced = IsReducedForm(component);
    if (standalone)
        StartOIDocumentElement(writer, component, "Program");
    else
        writer.StartElement("Program");
    writer.AddAttributeIdent("Name", program.OwnIdent());
    writer.AddAttribute("TaskConnection", GetWithTask(program).str());
    if (component.IsUseGuids() && !reduced) {
        GUID guid{};
        type.GetGUID(guid);
        writer.AddAttribute("TypeGuid", GuidToString(guid));
        writer.AddAttribute("InstGuid", GuidToString(program.GetInstGUID()));
    }
    WriteSILAttributes(writer, component, type);
    if (!reduced)
        writer.AddAttribute("SimulationMark", type.GetSimulationFlag() ? "1" : "0");
    WriteVersionInfoAttributes(writer, component);
    if (!reduced) {
        writer.AddAttribute("AccessLevel", AccessLevelText(program.GetAccessLevel()).str());
        writer.AddAttribute("SafetyType", ForceLevelText(program.GetForceLevel()).str());
    }
    if (component.IsFullContent() && !reduced) {
        WriteVariables(writer, component, type, nullptr);
        WriteCommVariables(writer, component, type);
        WriteSignals(writer, component, type);
        if (const ISDataCollection* values = type.GetInitValues(); values != nullptr && values->Count() > 0)
            values->WriteInitValuesXML(writer);
        WriteCodeBlocks(writer, component, type);
    }
    WriteTypeDescription(writer, type);
    writer.EndElement();
}

void WritePrograms(XMLTextWriter& writer, const OIComponent& component, const POUType& root) {
    writer.StartElement("Programs");
    for (ProgInst* p = root.FirstProgram(); p != nullptr; p = static_cast<ProgInst*>(SuccElem(p)))
        WriteProgram(writer, component, *p, false);
    writer.EndElement();
}

HRESULT ReadProgram(OIComponent& component, const px::Node& element, ProgInst& program,
                    MessageBucket& bucket) {
    return ReadProgramElement(component, element, program, program.GetName(), bucket);
}

HRESULT ReadProgramDocument(OIComponent& component, const CString& content, ProgInst& program,
                            MessageBucket& bucket) {
    return ReadProgramDocumentAt(component, content, program, program.GetName(), bucket);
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

HRESULT NewProgram(OpenIF* scope, const CString& programName, SourceCodeUnit* application,
                   const CString& programContent, std::u16string* messages) {
    return RunOIOperation<OIProgram>(scope, [&](OIProgram& component) -> HRESULT {
        if (FAILED(component.CheckMessagesArgument(messages)))
            return E_INVALIDARG;
        messages->clear();
        ObjType* rootType =
            application != nullptr ? GetOIProjectModel().GetRootModType(application) : nullptr;
        if (rootType == nullptr || !rootType->IsPOUType()) {
            component.SetErrorCode(OI_E_DOESNTEXIST, kOIMsgNoApplication);
            return OI_E_DOESNTEXIST;
        }
        if (programName.IsEmpty()) {
            component.SetErrorCode(OI_E_NAME, kOIMsgBadName);
            return OI_E_NAME;
        }
        auto* root = static_cast<POUType*>(rootType);
        HRESULT result = CheckProgramOwner(component, root);
        if (FAILED(result))
            return result;
        OIResult created;
        ProgInst* program = OICreateApplicationProgram(root, programName, created);
        if (program == nullptr) {
            component.SetErrorCode(created.code, static_cast<uint32_t>(created.text));
            return created.code;
        }
        MessageBucket bucket;
        if (!programContent.IsEmpty()) {
            result = ReadProgramDocumentAt(component, programContent, *program, program->GetName(), bucket);
            if (FAILED(result)) {
                DeleteMember(program, true);
                return result;
            }
        }
        if (scope != nullptr)
            scope->SetObjectInWork(program->GetType());
        *messages = OIMessageDocument(bucket, component.GetNamespace());
        return S_OK;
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
