#include "source/ApplicationLayer/OpenInterface/Elements/Instances/oi_single_control_module.h"

#include "platform/xml/xml.h"
#include "runtime/base/guid.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/CodeBlocks/oi_code_block.h"
#include "source/ApplicationLayer/OpenInterface/Elements/CodeBlocks/oi_code_block_readers.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_comm_variables.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_content_builder.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declaration_operations.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declarations.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_element_walk.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_init_values.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_member_names.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_parameters.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_signals.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_variables.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Instances/oi_instance_readers.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Instances/oi_single_pou.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_pou_type_fields.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_pou_type_reader.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_type_attributes.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_type_header_keeper.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_text_message.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Lookups/oi_type_lookups.h"
#include "source/ApplicationLayer/OpenInterface/Operations/oi_operation_checks.h"
#include "source/ApplicationLayer/OpenInterface/Operations/oi_operation_texts.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_node_helpers.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_xml_frame.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/instance_paths.h"
#include "source/DataLayer/AppObjects/POU/Base/change_report.h"
#include "source/DataLayer/AppObjects/POU/Base/member_list.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/OpenInterface/member_operations.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"

#include <exception>
#include <vector>

namespace {

namespace px = platform::xml;

// Bit 0 of the POU flags: the module owns its alarms.
constexpr uint32_t kAlarmOwnerFlag = 0x1;

POUType* HolderOf(const ObjType& type) {
    const ObjInst* instance = type.GetSingleInstance();
    ObjType* holder = instance != nullptr ? instance->GetHoldingType() : nullptr;
    return holder != nullptr && holder->IsPOUType() ? CastToPOUType(holder) : nullptr;
}

// The first type around the module that is no single control module (an application's root module
// counts as none).
POUType* NearestNonSingleOwner(const ObjType& type) {
    POUType* holder = HolderOf(type);
    while (holder != nullptr && holder->IsSingleModType() && !holder->IsRootModType())
        holder = HolderOf(*holder);
    return holder;
}

void AddDiscarded(MessageBucket& bucket, const char* format, const SingleModType& type) {
    AddOIMessage(bucket, kOIInformationLevel, format,
                 SCUtility::GetFullInstancePath(type.GetSingleInstance(), false));
}

HRESULT FailXml(OIComponent& component, const std::exception& error) {
    component.SetResult(E_FAIL);
    component.SetMessage(error.what());
    return OI_E_XML;
}

// The type part of the element; the builder replaces every declaration list. A failing read leaves
// the header as it was.
HRESULT ReadTypePart(OIComponent& component, const px::Node& root, SingleModType& type,
                     MessageBucket& bucket) {
    CheckOIMemberNames(component, root);
    OITypeHeaderKeeper header(type);
    ApplyTypeGuid(component, type, OIAttributeText(root, "TypeGuid"));
    // The protection is compared only where the document carries it: the storage's writer leaves it
    // out of modules whose unit has no password.
    const HRESULT protection =
        root.IsAttributeSpecified("EncPassword") ? component.CheckEncryptedPassword(&type, root) : S_OK;
    if (FAILED(protection)) {
        component.SetErrorCode(protection, kOIMsgXmlRoot);
        return protection;
    }
    ReadSILLevel(component, root, type);
    ReadSimulationMark(root, type);
    ReadSaveDate(component, root, type);
    ReadReservedByFunction(root, type);
    const CString alarmOwner = OIAttributeText(root, "AlarmOwner");
    const bool owner = alarmOwner == "1" || alarmOwner == "true";
    type.SetPOUFlags((type.GetPOUFlags() & ~kAlarmOwnerFlag) | (owner ? kAlarmOwnerFlag : 0));
    ReadInteractionWindow(root, type);
    OISetBatchObjectKind(type, BatchObjectKindFromText(OIAttributeText(root, "BatchObject")));

    OIContentBuilder builder(type, component.IsSourceCodeForm(), &bucket);
    for (MemberList list : {MemberList::Parameters, MemberList::Variables, MemberList::ExternalVariables,
                            MemberList::CommunicationVariables, MemberList::Signals})
        builder.StartList(list);
    std::vector<OIGraphNode> terminals;

    OIChildCursor children(root);
    CString graphics;
    const px::Node diagram = children.Take("CMTypeGraphics");
    if (diagram)
        GetElementText(graphics, diagram);
    const POUType* holder = HolderOf(type);
    const bool inApplicationRoot = holder != nullptr && holder->IsRootModType();
    if (px::Node list = children.Take("CMParameters"))
        ReadParameters(list, builder, &terminals);
    if (px::Node list = children.Take("Variables"))
        ReadVariables(list, builder, &terminals);
    if (px::Node list = children.Take("ExternalVariables"))
        ReadExternalVariables(list, builder, &terminals);
    if (px::Node list = children.Take("CommVariables")) {
        if (inApplicationRoot)
            ReadCommVariables(list, builder);
        else
            AddDiscarded(bucket, "Communication Variables for %s was discarded", type);
    }
    if (px::Node list = children.Take("Signals")) {
        if (inApplicationRoot)
            ReadSignals(list, builder);
        else
            AddDiscarded(bucket, "Signals for %s was discarded", type);
    }
    const px::Node functionBlocks = children.Take("FunctionBlocks");
    const px::Node modules = children.Take("ControlModules");
    children.Take("GeneratedVariables");
    const px::Node initValues = children.Take("InitValues");
    builder.StartCodeBlocks();
    if (px::Node blocks = children.Take("CodeBlocks"))
        ReadCodeBlocks(component, blocks, builder);
    const px::Node description = children.Take("Description");

    // The picture changes only once the content was read.
    if (diagram)
        SetOIDiagramFromText(type, graphics);
    if (graphics.IsEmpty())
        if (px::Node size = root.SelectSingleNode("./tav:GraphSize"))
            ReadOIGraphSize(type, size);
    builder.Commit();
    PlaceOITerminals(type, terminals);
    if (functionBlocks)
        ReadOIInstanceList(OIInstanceList::FunctionBlocks, component, functionBlocks, type, bucket);
    if (modules)
        ReadOIInstanceList(OIInstanceList::ControlModules, component, modules, type, bucket);
    if (initValues) {
        const POUType* nearest = NearestNonSingleOwner(type);
        if (nearest != nullptr && nearest->IsRootModType())
            ReadInitValues(component, initValues, type,
                           SCUtility::GetFullInstancePath(type.GetSingleInstance(), false), bucket);
        else if (FirstChildElement(initValues))
            AddDiscarded(bucket, "InitValues for %s was discarded", type);
    }
    ApplyTypeDescription(type, description);
    // The change is reported first: the stored change time then stands.
    ReportChange(&type, 1);
    ReadInternalChangeTime(component, root, type);
    header.Finished();
    return S_OK;
}

// Protection (the messages differ for a new module and a changed one), the unit and the reservation.
HRESULT CheckTypeForChange(OIComponent& component, POUType& type, bool forNewModule) {
    const HRESULT result = component.CheckTypeModifiable(&type, forNewModule);
    return FAILED(result) ? result : component.CheckReserved(OITypeReservationOwner(&type));
}

void SetCurrentObject(OIComponent& component, ObjType* type) {
    if (OpenIF* scope = component.GetScope())
        scope->SetObjectInWork(type);
}

} // namespace

HRESULT ReadSingleControlModuleType(OIComponent& component, SingleModType& type, const CString& content,
                                    MessageBucket& bucket) {
    try {
        px::Node root = component.ParseOpenIFDocument(content);
        if (!root)
            return component.GetResult();
        if (root.Name() != "SingleControlModule") {
            component.SetErrorCode(OI_E_XML, kOIMsgXmlRoot);
            return OI_E_XML;
        }
        return ReadTypePart(component, root, type, bucket);
    } catch (const OpenIFError& error) {
        return component.TakeError(error);
    } catch (const std::exception& error) {
        return FailXml(component, error);
    }
}

HRESULT ReadSingleControlModuleInstanceDocument(OIComponent& component, CMInst& instance,
                                                const CString& content, MessageBucket& bucket) {
    try {
        px::Node root = component.ParseOpenIFDocument(content);
        if (root && root.Name() == "SingleControlModule")
            ReadOISingleModuleInstance(component, root, instance, bucket);
    } catch (const std::exception&) {
        // The type part has accepted the same document; the instance part keeps what it had.
    }
    return S_OK;
}

HRESULT NewSingleControlModuleIn(OIComponent& component, const CString& name, POUType& parent,
                                 const CString& content, std::u16string* messages, CMInst** createdModule) {
    messages->clear();
    HRESULT result = CheckTypeForChange(component, parent, true);
    if (FAILED(result))
        return result;
    MessageBucket bucket;
    OIResult created;
    CMInst* instance = OICreateApplicationControlModule(&parent, name, created);
    if (instance == nullptr) {
        component.SetError(created.code == OI_E_NAME ? kOIMsgBadName : kOIMsgNameInUse);
        return created.code;
    }
    auto& type = static_cast<SingleModType&>(*instance->GetType());
    if (!content.IsEmpty()) {
        result = ReadSingleControlModuleType(component, type, content, bucket);
        if (SUCCEEDED(result))
            result = ReadSingleControlModuleInstanceDocument(component, *instance, content, bucket);
        if (FAILED(result)) {
            component.SetResult(E_FAIL);
            DeleteMember(instance, true);
            return result;
        }
    }
    SetCurrentObject(component, &type);
    *messages = OIMessageDocument(bucket, component.GetNamespace());
    if (createdModule != nullptr)
        *createdModule = instance;
    return S_OK;
}

HRESULT NewSingleControlModule(OpenIF* scope, const CString& name, const CString& pathToParent,
                               const CString& content, std::u16string* messages) {
    return RunOIOperation<OISingleControlModule>(
        scope,
        [&](OISingleControlModule& component) -> HRESULT {
            if (FAILED(component.CheckMessagesArgument(messages)))
                return E_INVALIDARG;
            messages->clear();
            if (name.IsEmpty()) {
                component.SetErrorCode(OI_E_NAME, kOIMsgBadName);
                return OI_E_NAME;
            }
            ObjType* parent = component.FindObjTypeByPath(pathToParent);
            if (parent == nullptr)
                return component.GetResult();
            if (!parent->IsModType()) {
                component.SetErrorCode(OI_E_PATH, kOIMsgBadPath);
                return OI_E_PATH;
            }
            return NewSingleControlModuleIn(component, name, *CastToPOUType(parent), content, messages);
        },
        false, true);
}

HRESULT SetSingleControlModuleType(OIComponent& component, SingleModType& type, const CString& content,
                                   std::u16string* messages) {
    messages->clear();
    HRESULT result = CheckTypeForChange(component, type, false);
    if (FAILED(result))
        return result;
    MessageBucket bucket;
    result = ReadSingleControlModuleType(component, type, content, bucket);
    *messages = OIMessageDocument(bucket, component.GetNamespace());
    SetCurrentObject(component, &type);
    return result;
}

namespace {

// The single control module at the path: a control-module instance in a type whose own type is a
// single control-module type; null with the failure set.
SingleModType* FindSingleModule(OIComponent& component, const CString& path, HRESULT& result) {
    ObjInst* instance = component.FindInstanceByPath(path, kOIInstControlModule);
    result = component.GetResult();
    if (instance == nullptr)
        return nullptr;
    if (!instance->IsCMInst()) {
        component.SetErrorWithText(OI_E_DOESNTEXIST, path, kOIMsgNotControlModule);
        result = OI_E_DOESNTEXIST;
        return nullptr;
    }
    ObjType* type = instance->GetType();
    if (instance->GetHoldingType() == nullptr || type == nullptr) {
        component.SetErrorCode(OI_E_PATH, kOIMsgBadPath);
        result = OI_E_PATH;
        return nullptr;
    }
    if (!type->IsSingleModType() || type->IsRootModType()) {
        component.SetErrorCode(OI_E_PATH, kOIMsgNotSingleModule);
        result = OI_E_PATH;
        return nullptr;
    }
    return static_cast<SingleModType*>(type);
}

} // namespace

HRESULT SetSingleControlModule(OpenIF* scope, const CString& path, const CString& content,
                               std::u16string* messages) {
    return RunOIOperation<OISingleControlModule>(
        scope,
        [&](OISingleControlModule& component) -> HRESULT {
            if (FAILED(component.CheckMessagesArgument(messages)))
                return E_INVALIDARG;
            messages->clear();
            HRESULT result = S_OK;
            SingleModType* type = FindSingleModule(component, path, result);
            return type != nullptr ? SetSingleControlModuleType(component, *type, content, messages) : result;
        },
        false, true);
}

HRESULT ImportSingleControlModule(OpenIF* scope, SingleModType& type, const CString& content,
                                  std::u16string* messages) {
    return RunOIOperation<OISingleControlModule>(
        scope,
        [&](OISingleControlModule& component) {
            return SetSingleControlModuleType(component, type, content, messages);
        },
        false, true);
}
