#include "source/ApplicationLayer/OpenInterface/Elements/Instances/oi_instance_operations.h"

#include "platform/xml/xml.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declaration_operations.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declarations.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Instances/oi_instance_lists.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Instances/oi_instance_readers.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if_error.h"
#include "source/ApplicationLayer/OpenInterface/Lookups/oi_type_lookups.h"
#include "source/ApplicationLayer/OpenInterface/Operations/oi_operation_checks.h"
#include "source/ApplicationLayer/OpenInterface/Operations/oi_operation_texts.h"
#include "source/DataLayer/AppObjects/POU/Base/change_report.h"
#include "source/DataLayer/AppObjects/POU/Base/member_list.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/Instances/data_attributes.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/OpenInterface/member_operations.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"

#include <exception>

namespace {

namespace px = platform::xml;

constexpr uint32_t kOIMsgSingleModuleExpected = 21065;
constexpr uint32_t kOIMsgReusableModuleExpected = 21066;

// The parse and the read under one catch of what the XML layer throws.
template <class ReadRoot>
HRESULT ReadInstanceDocument(OIComponent& component, const CString& content, ReadRoot&& read) {
    try {
        const px::Node root = component.ParseOpenIFDocument(content);
        if (!root)
            return component.GetResult();
        return read(root);
    } catch (const OpenIFError& error) {
        return component.TakeError(error);
    } catch (const std::exception& error) {
        component.SetResult(E_FAIL);
        component.SetMessage(error.what());
        return OI_E_XML;
    }
}

HRESULT WrongRoot(OIComponent& component, uint32_t message) {
    component.SetErrorCode(OI_E_XML, message);
    return OI_E_XML;
}

using MemberInsert = POUInst* (*)(POUType* owner, OIMemberRequest& request, OIResult& result);

// The model builds the instance and puts it in place of existing, else at the end of its list. The
// task connection is applied afterwards: the model would refuse the whole instance for one it cannot
// take, where the document leaves it unapplied.
HRESULT InsertInstance(OIComponent& component, MemberInsert insert, POUType& owner, POUInst* existing,
                       DeclarationRow row, const CString& guid, MessageBucket& bucket, POUInst** made) {
    row.task = CString();
    OIMemberRequest request;
    request.row = row;
    request.guid = guid;
    request.position = existing;
    request.append = existing == nullptr;
    request.noCheck = component.IsSourceCodeForm();
    request.messages = &bucket;
    OIResult result;
    *made = insert(&owner, request, result);
    if (*made == nullptr) {
        component.SetErrorCode(result.code, static_cast<uint32_t>(result.text));
        return result.code;
    }
    return S_OK;
}

POUInst* InsertFunctionBlock(POUType* owner, OIMemberRequest& request, OIResult& result) {
    return static_cast<POUInst*>(OIInsertFBInst(owner, request, result));
}

POUInst* InsertControlModule(POUType* owner, OIMemberRequest& request, OIResult& result) {
    return OIInsertCMInst(owner, request, result);
}

POUInst* InsertDiagramInstance(POUType* owner, OIMemberRequest& request, OIResult& result) {
    return OIInsertDiagramInst(owner, request, result);
}

// The name and type of the element when it replaces an instance, else those of the operation.
DeclarationRow ElementRow(const px::Node& root, bool replacing, const CString& name, const CString& type) {
    DeclarationRow row = OIInstanceRow(root);
    if (!replacing) {
        row.name = name;
        row.type = type;
    }
    return row;
}

void SetObjectInWork(OIComponent& component, ObjType* object) {
    if (OpenIF* scope = component.GetScope())
        scope->SetObjectInWork(object);
}

POUType* HolderOf(const ObjInst& instance) {
    ObjType* holder = instance.GetHoldingType();
    return holder != nullptr && holder->IsPOUType() ? CastToPOUType(holder) : nullptr;
}

// The frame of the creating operations: arguments, parent (refused by the rule with OI_E_PATH), its
// checks, then the creation.
template <class Component, class ParentRefused, class Create>
HRESULT NewInstance(OpenIF* scope, const CString& name, const CString& type, const CString& pathToParent,
                    std::u16string* messages, ParentRefused&& refused, Create&& create) {
    return RunOIOperation<Component>(
        scope,
        [&](Component& component) -> HRESULT {
            if (FAILED(component.CheckMessagesArgument(messages)))
                return E_INVALIDARG;
            messages->clear();
            if (name.IsEmpty() || type.IsEmpty()) {
                component.SetError(kOIMsgBadName);
                return OI_E_NAME;
            }
            ObjType* parent = component.FindObjTypeByPath(pathToParent);
            SetObjectInWork(component, parent);
            if (parent == nullptr)
                return component.GetResult();
            if (!parent->IsPOUType() || refused(*CastToPOUType(parent))) {
                component.SetErrorCode(OI_E_PATH, kOIMsgBadPath);
                return OI_E_PATH;
            }
            POUType& owner = *CastToPOUType(parent);
            HRESULT result = component.CheckTypeModifiable(parent, true);
            if (SUCCEEDED(result))
                result = component.CheckReserved(OITypeReservationOwner(&owner));
            if (FAILED(result))
                return result;
            MessageBucket bucket;
            result = create(component, owner, bucket);
            if (FAILED(result))
                return result;
            *messages = OIMessageDocument(bucket, component.GetNamespace());
            return S_OK;
        },
        false, true);
}

// The frame of the changing operations: the instance at the path (one of another kind refused with
// the text and the path), its owner's checks, the read; the messages document whatever the read gave.
template <class Component, class IsKind, class Read>
HRESULT SetInstance(OpenIF* scope, const CString& path, IsKind&& isKind, uint32_t notKindMessage,
                    std::u16string* messages, Read&& read) {
    return RunOIOperation<Component>(
        scope,
        [&](Component& component) -> HRESULT {
            if (FAILED(component.CheckMessagesArgument(messages)))
                return E_INVALIDARG;
            messages->clear();
            ObjInst* found = component.FindInstanceByPath(path, kOIInstAny);
            if (found == nullptr)
                return component.GetResult();
            if (!isKind(*found)) {
                component.SetErrorWithText(OI_E_DOESNTEXIST, path, notKindMessage);
                return OI_E_DOESNTEXIST;
            }
            POUType* owner = HolderOf(*found);
            if (owner == nullptr) {
                component.SetErrorCode(OI_E_PATH, kOIMsgBadPath);
                return OI_E_PATH;
            }
            HRESULT result = component.CheckInstanceModifiable(found);
            if (SUCCEEDED(result))
                result = component.CheckReserved(OITypeReservationOwner(owner));
            if (FAILED(result))
                return result;
            MessageBucket bucket;
            result = read(component, static_cast<POUInst&>(*found), *owner, bucket);
            *messages = OIMessageDocument(bucket, component.GetNamespace());
            return result;
        },
        false, true);
}

HRESULT ReadReusableModuleElement(OIComponent& component, const px::Node& root, CMInst& instance,
                                  POUType& owner, MessageBucket& bucket) {
    CString graphics;
    CString description;
    const px::Node connections = WalkOIModuleChildren(root, true, graphics, description);
    ApplyOITaskConnection(component.IsSourceCodeForm(), instance, OIAttributeText(root, "TaskConnection"));
    SetOIInstanceDescription(instance, description);
    ReadVisibilityInGraphics(instance, OIAttributeText(root, "VisibilityInGraphics"));
    ApplyOIInstanceGuid(instance, OIAttributeText(root, "Guid"));
    const DeclarationRow row = OIInstanceRow(root);
    ApplyOIPlacementFlags(instance, row.options[0], row.options[1]);
    instance.SetAccessLevel(AccessLevelFromText(row.accessLevel));
    instance.SetForceLevel(ForceLevelFromText(row.force));
    ReadTypeGuid(root, instance);
    ReadCMConnections(connections, instance, &bucket);
    ReportChange(&owner, 1);
    return S_OK;
}

// A function block or diagram instance made from its element, in place of existing when given;
// only a function block has a task connection.
HRESULT ReplaceFromElement(OIComponent& component, const char* element, MemberInsert insert,
                           POUInst* existing, POUType& owner, const CString& name, const CString& type,
                           const CString& content, MessageBucket& bucket) {
    SetObjectInWork(component, &owner);
    return ReadInstanceDocument(component, content, [&](const px::Node& root) -> HRESULT {
        if (root.Name() != element)
            return WrongRoot(component, kOIMsgXmlRoot);
        const DeclarationRow row = ElementRow(root, existing != nullptr, name, type);
        POUInst* made = nullptr;
        const HRESULT result = InsertInstance(component, insert, owner, existing, row,
                                              OIAttributeText(root, "Guid"), bucket, &made);
        if (FAILED(result))
            return result;
        if (insert == InsertFunctionBlock)
            ApplyOITaskConnection(component.IsSourceCodeForm(), *made, row.task);
        ApplyOIPlacementFlags(*made, row.options[0], row.options[1]);
        SetOIInstanceDescription(*made, OIFirstChildElementText(root));
        ReadTypeGuid(root, *made);
        ReportChange(&owner, 1);
        return S_OK;
    });
}

} // namespace

HRESULT SetFunctionBlockContent(OIComponent& component, POUInst* existing, POUType& owner,
                                const CString& name, const CString& type, const CString& content,
                                MessageBucket& bucket) {
    return ReplaceFromElement(component, "FunctionBlock", InsertFunctionBlock, existing, owner, name, type,
                              content, bucket);
}

HRESULT ReadControlModuleElement(OIComponent& component, CMInst& instance, const CString& content,
                                 MessageBucket& bucket) {
    POUType* owner = HolderOf(instance);
    SetObjectInWork(component, owner);
    return ReadInstanceDocument(component, content, [&](const px::Node& root) -> HRESULT {
        const ObjType* type = instance.GetType();
        const bool single = type != nullptr && type->IsSingleModType();
        if (root.Name() == "SingleControlModule") {
            if (!single)
                return WrongRoot(component, kOIMsgSingleModuleExpected);
            ReadSingleControlModuleInstance(component, root, instance, bucket);
            return S_OK;
        }
        if (root.Name() != "ControlModule")
            return WrongRoot(component, kOIMsgXmlRoot);
        if (single)
            return WrongRoot(component, kOIMsgReusableModuleExpected);
        if (owner == nullptr) {
            component.SetErrorCode(OI_E_PATH, kOIMsgBadPath);
            return OI_E_PATH;
        }
        return ReadReusableModuleElement(component, root, instance, *owner, bucket);
    });
}

HRESULT ReadDiagramInstance(OIComponent& component, DiagramInst* existing, POUType& parent,
                            const CString& name, const CString& type, const CString& content,
                            MessageBucket& bucket) {
    return ReplaceFromElement(component, "DiagramInstance", InsertDiagramInstance, existing, parent, name,
                              type, content, bucket);
}

HRESULT NewFunctionBlock(OpenIF* scope, const CString& functionBlockName, const CString& functionBlockType,
                         const CString& pathToParent, const CString& functionBlockContent,
                         std::u16string* messages) {
    return NewInstance<OIFunctionBlock>(
        scope, functionBlockName, functionBlockType, pathToParent, messages,
        [](const POUType& parent) { return parent.IsRootModType(); },
        [&](OIFunctionBlock& component, POUType& owner, MessageBucket& bucket) -> HRESULT {
            component.SetName(functionBlockName);
            component.SetTypeName(functionBlockType);
            if (!functionBlockContent.IsEmpty())
                return SetFunctionBlockContent(component, nullptr, owner, functionBlockName,
                                               functionBlockType, functionBlockContent, bucket);
            DeclarationRow row;
            row.name = functionBlockName;
            row.type = functionBlockType;
            row.options[0] = 1;
            POUInst* made = nullptr;
            const HRESULT result =
                InsertInstance(component, InsertFunctionBlock, owner, nullptr, row, CString(), bucket, &made);
            if (SUCCEEDED(result))
                ApplyOIPlacementFlags(*made, 1, 0);
            return result;
        });
}

HRESULT SetFunctionBlock(OpenIF* scope, const CString& functionBlockPath, const CString& functionBlockContent,
                         std::u16string* messages) {
    return SetInstance<OIFunctionBlock>(
        scope, functionBlockPath, [](const ObjInst& found) { return found.IsFBInst(); },
        kOIMsgNotFunctionBlock, messages,
        [&](OIFunctionBlock& component, POUInst& instance, POUType& owner, MessageBucket& bucket) {
            return SetFunctionBlockContent(component, &instance, owner, CString(), CString(),
                                           functionBlockContent, bucket);
        });
}

HRESULT NewControlModule(OpenIF* scope, const CString& controlModuleName, const CString& controlModuleType,
                         const CString& pathToParent, const CString& controlModuleContent,
                         std::u16string* messages) {
    return NewInstance<OIControlModule>(
        scope, controlModuleName, controlModuleType, pathToParent, messages,
        [](const POUType& parent) { return parent.IsProgType(); },
        [&](OIControlModule& component, POUType& owner, MessageBucket& bucket) -> HRESULT {
            DeclarationRow row;
            row.name = controlModuleName;
            row.type = controlModuleType;
            row.options[0] = 1;
            POUInst* made = nullptr;
            HRESULT result =
                InsertInstance(component, InsertControlModule, owner, nullptr, row, CString(), bucket, &made);
            if (FAILED(result))
                return result;
            ApplyOIPlacementFlags(*made, 1, 0);
            if (controlModuleContent.IsEmpty())
                return S_OK;
            result = ReadControlModuleElement(component, static_cast<CMInst&>(*made), controlModuleContent,
                                              bucket);
            if (FAILED(result))
                DeleteMember(made, true);
            return result;
        });
}

HRESULT SetControlModule(OpenIF* scope, const CString& controlModulePath, const CString& controlModuleContent,
                         std::u16string* messages) {
    return SetInstance<OIControlModule>(
        scope, controlModulePath, [](const ObjInst& found) { return found.IsCMInst(); },
        kOIMsgNotControlModule, messages,
        [&](OIControlModule& component, POUInst& instance, POUType&, MessageBucket& bucket) {
            return ReadControlModuleElement(component, static_cast<CMInst&>(instance), controlModuleContent,
                                            bucket);
        });
}

HRESULT NewDiagramInstance(OpenIF* scope, const CString& diagramInstanceName, const CString& diagramType,
                           const CString& pathToParent, const CString& diagramInstanceContent,
                           std::u16string* messages) {
    return NewInstance<OIDiagramInstance>(
        scope, diagramInstanceName, diagramType, pathToParent, messages,
        [](const POUType& parent) {
            return parent.IsRootModType() || !parent.HasMemberList(MemberList::DiagramInsts);
        },
        [&](OIDiagramInstance& component, POUType& owner, MessageBucket& bucket) -> HRESULT {
            component.SetName(diagramInstanceName);
            component.SetTypeName(diagramType);
            if (!diagramInstanceContent.IsEmpty())
                return ReadDiagramInstance(component, nullptr, owner, diagramInstanceName, diagramType,
                                           diagramInstanceContent, bucket);
            DeclarationRow row;
            row.name = diagramInstanceName;
            row.type = diagramType;
            row.options[0] = 1;
            POUInst* made = nullptr;
            const HRESULT result = InsertInstance(component, InsertDiagramInstance, owner, nullptr, row,
                                                  CString(), bucket, &made);
            if (SUCCEEDED(result))
                ApplyOIPlacementFlags(*made, 1, 0);
            return result;
        });
}

HRESULT SetDiagramInstance(OpenIF* scope, const CString& diagramInstancePath,
                           const CString& diagramInstanceContent, std::u16string* messages) {
    return SetInstance<OIDiagramInstance>(
        scope, diagramInstancePath, [](const ObjInst& found) { return found.IsDiagramInst(); },
        kOIMsgNotDiagram, messages,
        [&](OIDiagramInstance& component, POUInst& instance, POUType& owner, MessageBucket& bucket) {
            return ReadDiagramInstance(component, &static_cast<DiagramInst&>(instance), owner, CString(),
                                       CString(), diagramInstanceContent, bucket);
        });
}
