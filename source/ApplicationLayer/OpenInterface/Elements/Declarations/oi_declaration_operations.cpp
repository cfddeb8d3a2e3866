#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declaration_operations.h"

#include "platform/xml/xml.h"
#include "runtime/base/codepage_convert.h"
#include "platform/os/hook_ledger.h"
#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_comm_variables.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declarations.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_parameters.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_signals.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_variables.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_project_model.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Lookups/oi_type_lookups.h"
#include "source/DataLayer/AppObjects/POU/Base/change_report.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/Base/model_callbacks.h"
#include "source/DataLayer/AppObjects/POU/Declarations/declarations_from_text.h"
#include "source/DataLayer/AppObjects/POU/Instances/communication_variable.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/signal.h"
#include "source/DataLayer/AppObjects/POU/OpenInterface/member_operations.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/Queries/model_queries.h"

namespace {

namespace px = platform::xml;

OIMessageDocumentWriter gMessageDocumentWriter = nullptr;
OITerminalPlacer gTerminalPlacer = nullptr;

// Where a declaration of one kind goes in its owner, and whether the owner may hold it.
struct DeclarationTarget {
    const char* element = nullptr;
    int32_t declarationKind = kDeclVariable;
    ObjInst* first = nullptr;
    bool suits = false;
    bool controlModule = false;
};

DeclarationTarget ParameterTarget(int32_t kind, POUType& owner) {
    DeclarationTarget target;
    target.declarationKind = kDeclParameter;
    switch (kind) {
    case OI_PARAMETER:
        target.element = "Parameter";
        target.suits = !owner.IsCMType() && !owner.IsProgType() && !owner.IsSingleDiagramType() &&
                       (owner.IsFBType() || owner.IsFuncType() || owner.IsDiagramType());
        target.first = owner.FirstParameter();
        break;
    case OI_EXTENSIBLEPARAMETER:
        target.element = "ExtensibleParameter";
        target.suits = owner.IsFBType();
        target.first = owner.FirstExtensibleParameter();
        break;
    case OI_CMPARAMETER:
        target.element = "CMParameter";
        target.suits = owner.IsCMType() && !owner.IsRootModType();
        target.first = owner.FirstParameter();
        target.controlModule = true;
        break;
    default:
        break;
    }
    return target;
}

DeclarationTarget VariableTarget(int32_t kind, POUType& owner) {
    DeclarationTarget target;
    switch (kind) {
    case OI_VARIABLE:
        target.element = "Variable";
        target.suits = !owner.IsFuncType();
        target.first = owner.FirstVariable();
        break;
    case OI_EXTERNALVARIABLE:
        target.element = "ExternalVariable";
        target.suits =
            (owner.IsFBType() && !owner.IsProgType()) || (owner.IsCMType() && !owner.IsRootModType());
        target.first = owner.FirstExternalVariable();
        break;
    case OI_GLOBALVARIABLE:
        target.element = "GlobalVariable";
        target.suits = owner.IsRootModType();
        target.first = owner.FirstGlobalVariable();
        break;
    case OI_COMMUNICATIONVARIABLE:
        target.element = "CommVariable";
        target.declarationKind = kDeclCommunicationVariable;
        target.suits = HoldsCommVariables(owner);
        target.first = owner.FirstCommunicationVariable();
        break;
    default:
        break;
    }
    target.controlModule = owner.IsCMType();
    return target;
}

// The model's creation of one declaration from its texts: the name, the owner, a name in use, then
// the declaration itself in place of existing. S_OK, or the failure with its text.
HRESULT CreateDeclaration(OIComponent& component, const DeclarationTarget& target, int32_t parameterKind,
                          int32_t variableKind, ObjInst* existing, POUType& owner, DeclarationRow row,
                          MessageBucket& bucket, ObjInst** made) {
    *made = nullptr;
    const bool storage = component.IsSourceCodeForm();
    row.name.Trim();
    char ident[kIdentLength];
    if (!storage && !IdentFromName(row.name.str(), ident)) {
        component.SetError(kOIMsgBadName);
        return OI_E_NAME;
    }
    TextToIdent(ident, row.name.Left(kIdentLength).GetString());
    if (!target.suits) {
        component.SetError(kOIMsgBadPath);
        return OI_E_PATH;
    }
    const bool ownName = existing != nullptr && IdentsEqual(existing->OwnIdent(), ident, false);
    if (!storage && !ownName)
        for (ObjInst* m = target.first; m != nullptr; m = static_cast<ObjInst*>(SuccElem(m)))
            if (m != existing && IdentsEqual(m->OwnIdent(), ident, false)) {
                component.SetError(kOIMsgNameInUse);
                return OI_E_ALREADYEXIST;
            }
    // An empty acknowledge group follows the owner's SIL level.
    if (variableKind == OI_COMMUNICATIONVARIABLE && row.intervalTime.IsEmpty())
        row.intervalTime = owner.GetSILLevel() != 0 ? "0" : "auto";
    // The model builds and places it: in place of existing, else at the end of its list.
    OIMemberRequest request;
    request.row = row;
    request.position = existing;
    request.append = existing == nullptr;
    request.noCheck = storage;
    request.nameChecked = true;
    request.messages = &bucket;
    request.extensibleParameter = parameterKind == OI_EXTENSIBLEPARAMETER;
    request.variableList = variableKind == OI_EXTERNALVARIABLE ? OIVariableList::kExternalVariables
                           : variableKind == OI_GLOBALVARIABLE ? OIVariableList::kGlobalVariables
                                                               : OIVariableList::kVariables;
    OIResult result;
    if (parameterKind >= 0)
        *made = OIInsertParameter(&owner, request, result);
    else if (variableKind == OI_COMMUNICATIONVARIABLE)
        *made = OIInsertCommunicationVariable(&owner, request, result);
    else
        *made = OIInsertVariable(&owner, request, result);
    if (*made == nullptr) {
        component.SetErrorCode(result.code, static_cast<uint32_t>(result.text));
        return result.code;
    }
    return S_OK;
}

// The parse, the root's name and the read under one catch of what the XML layer throws.
template <class ReadRoot>
HRESULT ReadDeclarationDocument(OIComponent& component, const char* element, const CString& content,
                                ReadRoot&& read) {
    px::Node root = component.ParseOpenIFDocument(content);
    if (!root)
        return component.GetResult();
    try {
        if (element == nullptr || root.Name() != element) {
            component.SetErrorWithText(OI_E_XML, CString(root.Name().c_str()) + " ", kOIMsgXmlRoot);
            return OI_E_XML;
        }
        return read(root);
    } catch (const std::exception& error) {
        component.SetResult(E_FAIL);
        component.SetMessage(error.what());
        return OI_E_XML;
    }
}

// The name and type of the element when it replaces a declaration, else those of the operation.
void TakeNameAndType(const px::Node& root, bool replacing, const CString& name, const CString& dataType,
                     DeclarationRow& row) {
    row.name = replacing ? OIAttributeText(root, "Name") : name;
    row.type = replacing ? OIAttributeText(root, "Type") : dataType;
}

// The graph nodes that follow from the walk's position, handed to the diagram of a control module.
void PlaceTerminals(POUType& owner, px::Node child, const CString& name, bool autoPoint) {
    std::vector<OIGraphNode> nodes;
    if (autoPoint && child && child.Name() == "AutoPoint") {
        OIGraphNode node;
        node.name = name.str();
        node.displayName = OIAttributeText(child, "AutoPos").str();
        node.autoPoint = true;
        nodes.push_back(node);
        child = NextElementSibling(child);
    }
    for (; child && child.Name() == "GraphNode"; child = NextElementSibling(child))
        nodes.push_back(ReadGraphNode(child));
    PlaceOITerminals(owner, nodes);
}

std::u16string FallbackMessageDocument(const MessageBucket& bucket, const char* namespaceUri) {
    XMLTextWriter writer;
    writer.SetIndent(true);
    writer.StartDocument();
    writer.SetDefaultNamespace(namespaceUri);
    writer.StartElement("Messages");
    for (MessageBase* m = const_cast<MessageBucket&>(bucket).First(); m != nullptr;
         m = const_cast<MessageBucket&>(bucket).Next()) {
        CString text;
        m->GetText(text);
        writer.WriteTextElement("Message", text.str());
    }
    writer.EndElement();
    return AnsiToUtf16(writer.GetText());
}

// The owner of a declaration the operation looked up, if it is a POU type.
POUType* OwnerOf(const ObjInst& inst) {
    ObjType* holder = inst.GetHoldingType();
    return holder != nullptr && holder->IsPOUType() ? static_cast<POUType*>(holder) : nullptr;
}

} // namespace

void SetOIMessageDocumentWriter(OIMessageDocumentWriter writer) {
    NoteHookSlot("SetOIMessageDocumentWriter", writer != nullptr);
    gMessageDocumentWriter = writer;
}

std::u16string OIMessageDocument(const MessageBucket& bucket, const char* namespaceUri) {
    return gMessageDocumentWriter != nullptr ? gMessageDocumentWriter(bucket, namespaceUri)
                                             : FallbackMessageDocument(bucket, namespaceUri);
}

void PlaceOITerminals(POUType& owner, const std::vector<OIGraphNode>& nodes) {
    if (gTerminalPlacer != nullptr)
        gTerminalPlacer(owner, nodes);
}

void SetOITerminalPlacer(OITerminalPlacer placer) {
    NoteHookSlot("SetOITerminalPlacer", placer != nullptr);
    gTerminalPlacer = placer;
}

HRESULT ReadParameterElement(OIComponent& component, int32_t kind, Parameter* existing, POUType& owner,
                             const CString& name, const CString& dataType, const CString& content,
                             MessageBucket& bucket) {
    if (OpenIF* scope = component.GetScope())
        scope->SetObjectInWork(&owner);
    const DeclarationTarget target = ParameterTarget(kind, owner);
    return ReadDeclarationDocument(component, target.element, content, [&](const px::Node& root) -> HRESULT {
        DeclarationRow row;
        TakeNameAndType(root, existing != nullptr, name, dataType, row);
        if (kind != OI_CMPARAMETER)
            row.attributes = OIAttributeText(root, "Attribute");
        row.direction = OIAttributeText(root, "Direction");
        row.parameterClass = OIAttributeText(root, "FDPort");
        row.initialValue = OIAttributeText(root, "InitialValue");
        ReadAccessTexts(root, row);
        if (kind != OI_EXTENSIBLEPARAMETER) {
            ReadPermissionTexts(root, row);
        }
        row.batch = OIAttributeText(root, "BatchProperty");
        const px::Node after = ReadLeadingDescription(root, row.description);
        ObjInst* made = nullptr;
        const HRESULT created =
            CreateDeclaration(component, target, kind, -1, existing, owner, row, bucket, &made);
        if (FAILED(created))
            return created;
        ReadTypeGuid(root, *made);
        if (kind == OI_CMPARAMETER)
            PlaceTerminals(owner, after, row.name, true);
        return S_OK;
    });
}

HRESULT ReadVariableElement(OIComponent& component, int32_t kind, DataInst* existing, POUType& owner,
                            const CString& name, const CString& dataType, const CString& content,
                            MessageBucket& bucket) {
    if (OpenIF* scope = component.GetScope())
        scope->SetObjectInWork(&owner);
    const DeclarationTarget target = VariableTarget(kind, owner);
    return ReadDeclarationDocument(component, target.element, content, [&](const px::Node& root) -> HRESULT {
        DeclarationRow row;
        if (kind == OI_COMMUNICATIONVARIABLE) {
            uint32_t uniqueId = 0;
            row = ReadCommVariableRow(root, owner.GetSILLevel() != 0, uniqueId);
            TakeNameAndType(root, existing != nullptr, name, dataType, row);
            ObjInst* made = nullptr;
            const HRESULT created =
                CreateDeclaration(component, target, -1, kind, existing, owner, row, bucket, &made);
            if (FAILED(created))
                return created;
            SetCommVariableUniqueId(*made, uniqueId);
            ReadTypeGuid(root, *made);
            return S_OK;
        }
        TakeNameAndType(root, existing != nullptr, name, dataType, row);
        row.attributes = OIAttributeText(root, "Attribute");
        if (kind != OI_EXTERNALVARIABLE)
            row.initialValue = OIAttributeText(root, "InitialValue");
        ReadPermissionTexts(root, row);
        // External and global variables take no batch word.
        if (kind == OI_VARIABLE)
            row.batch = OIAttributeText(root, "BatchProperty");
        ReadAccessTexts(root, row);
        const px::Node after = ReadLeadingDescription(root, row.description);
        ObjInst* made = nullptr;
        const HRESULT created =
            CreateDeclaration(component, target, -1, kind, existing, owner, row, bucket, &made);
        if (FAILED(created))
            return created;
        ReadTypeGuid(root, *made);
        if (target.controlModule)
            PlaceTerminals(owner, after, row.name, false);
        return S_OK;
    });
}

namespace {

// The frame of the two creating operations: arguments, parent, its checks, then the element or the
// bare declaration.
template <class Component, class Create>
HRESULT NewDeclaration(OpenIF* scope, const CString& name, const CString& dataType,
                       const CString& pathToParent, std::u16string* messages, bool refuseRootType,
                       Create&& create) {
    return RunOIOperation<Component>(
        scope,
        [&](Component& component) -> HRESULT {
            component.SetName(name);
            component.SetTypeName(dataType);
            if (FAILED(component.CheckMessagesArgument(messages)))
                return E_INVALIDARG;
            messages->clear();
            MessageBucket bucket;
            if (name.IsEmpty() || dataType.IsEmpty()) {
                component.SetError(kOIMsgBadName);
                return OI_E_NAME;
            }
            ObjType* parent = component.FindObjTypeByPath(pathToParent);
            if (scope != nullptr)
                scope->SetObjectInWork(parent);
            if (parent == nullptr)
                return component.GetResult();
            if (refuseRootType && parent->IsRootModType()) {
                component.SetErrorCode(OI_E_PATH, kOIMsgBadPath);
                return OI_E_PATH;
            }
            if (!parent->IsPOUType()) {
                component.SetErrorCode(OI_E_PATH, kOIMsgBadPath);
                return OI_E_PATH;
            }
            auto& owner = static_cast<POUType&>(*parent);
            HRESULT result = component.CheckTypeModifiable(parent, true);
            if (SUCCEEDED(result))
                result = component.CheckReserved(&owner);
            if (SUCCEEDED(result))
                result = create(component, owner, bucket);
            if (FAILED(result))
                return result;
            *messages = OIMessageDocument(bucket, component.GetNamespace());
            return S_OK;
        },
        false, true);
}

} // namespace

HRESULT NewParameter(OpenIF* scope, int32_t kind, const CString& name, const CString& dataType,
                     const CString& pathToParent, const CString& content, std::u16string* messages) {
    return NewDeclaration<OIParameter>(
        scope, name, dataType, pathToParent, messages, true,
        [&](OIParameter& component, POUType& owner, MessageBucket& bucket) -> HRESULT {
            if (!content.IsEmpty())
                return ReadParameterElement(component, kind, nullptr, owner, name, dataType, content, bucket);
            DeclarationRow row;
            row.name = name;
            row.type = dataType;
            row.parameterClass = "yes";
            row.direction = kind == OI_CMPARAMETER ? "unspecified" : "";
            ObjInst* made = nullptr;
            return CreateDeclaration(component, ParameterTarget(kind, owner), kind, -1, nullptr, owner, row,
                                     bucket, &made);
        });
}

HRESULT NewVariable(OpenIF* scope, int32_t kind, const CString& name, const CString& dataType,
                    const CString& pathToParent, const CString& content, std::u16string* messages) {
    return NewDeclaration<OIVariable>(
        scope, name, dataType, pathToParent, messages, false,
        [&](OIVariable& component, POUType& owner, MessageBucket& bucket) -> HRESULT {
            if (!content.IsEmpty())
                return ReadVariableElement(component, kind, nullptr, owner, name, dataType, content, bucket);
            DeclarationRow row;
            row.name = name;
            row.type = dataType;
            ObjInst* made = nullptr;
            return CreateDeclaration(component, VariableTarget(kind, owner), -1, kind, nullptr, owner, row,
                                     bucket, &made);
        });
}

HRESULT SetParameter(OpenIF* scope, int32_t kind, const CString& parameterPath, const CString& content,
                     std::u16string* messages) {
    return RunOIOperation<OIParameter>(
        scope,
        [&](OIParameter& component) -> HRESULT {
            if (FAILED(component.CheckMessagesArgument(messages)))
                return E_INVALIDARG;
            messages->clear();
            Parameter* parameter = component.FindParameterByPath(kind, parameterPath);
            if (parameter == nullptr)
                return component.GetResult();
            POUType* owner = OwnerOf(*parameter);
            if (owner == nullptr) {
                component.SetErrorCode(OI_E_PATH, kOIMsgBadPath);
                return OI_E_PATH;
            }
            HRESULT result = component.CheckInstanceModifiable(parameter);
            if (SUCCEEDED(result))
                result = component.CheckReserved(owner);
            if (FAILED(result))
                return result;
            MessageBucket bucket;
            result = ReadParameterElement(component, kind, parameter, *owner, CString(), CString(), content,
                                          bucket);
            *messages = OIMessageDocument(bucket, component.GetNamespace());
            return result;
        },
        false, true);
}

HRESULT SetVariable(OpenIF* scope, int32_t kind, const CString& variablePath, const CString& content,
                    std::u16string* messages) {
    return RunOIOperation<OIVariable>(
        scope,
        [&](OIVariable& component) -> HRESULT {
            if (FAILED(component.CheckMessagesArgument(messages)))
                return E_INVALIDARG;
            messages->clear();
            ObjInst* variable = component.FindVariableByPath(kind, variablePath);
            if (variable == nullptr)
                return component.GetResult();
            POUType* owner = OwnerOf(*variable);
            if (owner == nullptr || !variable->IsDataInst()) {
                component.SetErrorCode(OI_E_PATH, kOIMsgBadPath);
                return OI_E_PATH;
            }
            HRESULT result = component.CheckInstanceModifiable(variable);
            if (SUCCEEDED(result))
                result = component.CheckReserved(owner);
            if (FAILED(result))
                return result;
            MessageBucket bucket;
            result = ReadVariableElement(component, kind, static_cast<DataInst*>(variable), *owner, CString(),
                                         CString(), content, bucket);
            *messages = OIMessageDocument(bucket, component.GetNamespace());
            return result;
        },
        false, true);
}

HRESULT CheckOwnerReadable(OIComponent& component, ObjType* owner) {
    if (owner != nullptr && !component.IsProtectionOverride() &&
        GetOIProjectModel().IsProtectedAndNotOverridden(owner)) {
        component.SetError(kOIMsgTypeProtectedWrite);
        return E_ACCESSDENIED;
    }
    return S_OK;
}

HRESULT GetVariable(OpenIF* scope, int32_t kind, const CString& variablePath, XMLTextWriter& writer) {
    return RunOIOperation<OIVariable>(
        scope,
        [&](OIVariable& component) -> HRESULT {
            ObjInst* variable = component.FindVariableByPath(kind, variablePath);
            if (variable == nullptr)
                return component.GetResult();
            const HRESULT readable = CheckOwnerReadable(component, variable->GetHoldingType());
            if (FAILED(readable))
                return readable;
            const POUType* owner = OwnerOf(*variable);
            if (owner == nullptr || !variable->IsDataInst())
                return OI_E_PATH;
            const auto& data = static_cast<const DataInst&>(*variable);
            switch (kind) {
            case OI_VARIABLE:
                WriteVariable(writer, component, data, *owner, true, nullptr);
                return S_OK;
            case OI_EXTERNALVARIABLE:
                WriteExternalVariable(writer, component, data, *owner, true, nullptr);
                return S_OK;
            case OI_GLOBALVARIABLE:
                WriteGlobalVariable(writer, component, data, *owner, true, nullptr);
                return S_OK;
            case OI_COMMUNICATIONVARIABLE:
                if (!variable->IsCommunicationVariable())
                    return OI_E_PATH;
                WriteCommVariable(writer, component, static_cast<const CommunicationVariable&>(data), true);
                return S_OK;
            default:
                return E_NOTIMPL;
            }
        },
        false, true);
}

HRESULT GetParameter(OpenIF* scope, int32_t kind, const CString& parameterPath, XMLTextWriter& writer) {
    return RunOIOperation<OIParameter>(
        scope,
        [&](OIParameter& component) -> HRESULT {
            Parameter* parameter = component.FindParameterByPath(kind, parameterPath);
            if (parameter == nullptr)
                return component.GetResult();
            const HRESULT readable = CheckOwnerReadable(component, parameter->GetHoldingType());
            if (FAILED(readable))
                return readable;
            const POUType* owner = OwnerOf(*parameter);
            if (owner == nullptr)
                return OI_E_PATH;
            if (kind == OI_PARAMETER)
                WriteParameter(writer, component, *parameter, *owner, true, owner->IsFBType(), nullptr);
            else if (kind == OI_EXTENSIBLEPARAMETER)
                WriteExtensibleParameter(writer, component, *parameter, true);
            else if (kind == OI_CMPARAMETER)
                WriteParameter(writer, component, *parameter, *owner, true, false, nullptr);
            return S_OK;
        },
        false, true);
}

HRESULT GetSignal(OpenIF* scope, int32_t kind, const CString& signalName, const CString& pathToParent,
                  XMLTextWriter& writer) {
    return RunOIOperation<OISignal>(
        scope,
        [&](OISignal& component) -> HRESULT {
            ObjType* owner = component.FindObjTypeByPath(pathToParent);
            if (owner == nullptr)
                return component.GetResult();
            const Signal* signal = nullptr;
            if (kind == 0 && owner->IsPOUType())
                for (Signal* s = static_cast<POUType*>(owner)->FirstSignal();
                     s != nullptr && signal == nullptr; s = static_cast<Signal*>(SuccElem(s)))
                    if (s->GetName() == signalName)
                        signal = s;
            if (signal == nullptr) {
                component.SetErrorWithText(OI_E_DOESNTEXIST, signalName, kOIMsgNotFoundSuffix);
                return OI_E_DOESNTEXIST;
            }
            const HRESULT readable = CheckOwnerReadable(component, owner);
            if (FAILED(readable))
                return readable;
            WriteSignal(writer, component, *signal, true);
            return S_OK;
        },
        false, true);
}

HRESULT GetTaskConnection(OpenIF* scope, const CString& objectPath, XMLTextWriter& writer) {
    return RunOIOperation<OITaskConnection>(
        scope,
        [&](OITaskConnection& component) -> HRESULT {
            ObjInst* instance = component.FindInstanceByPath(objectPath, kOIInstAny);
            if (instance == nullptr)
                return component.GetResult();
            const HRESULT readable = CheckOwnerReadable(component, instance->GetHoldingType());
            if (FAILED(readable))
                return readable;
            constexpr size_t kTaskTextLength = 46;
            std::string task;
            if (instance->IsPOUInst())
                task = GetWithTask(static_cast<const POUInst&>(*instance)).str();
            writer.AppendString(task.substr(0, kTaskTextLength));
            return S_OK;
        },
        false, true);
}
