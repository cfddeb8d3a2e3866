#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_pou_type_reader.h"

#include "runtime/base/guid.h"
#include "runtime/base/list.h"
#include "runtime/base/pstring.h"
#include "source/ApplicationLayer/OpenInterface/Elements/CodeBlocks/oi_code_block_readers.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declaration_operations.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_element_walk.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Instances/oi_instance_lists.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Instances/oi_instance_readers.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_parameters.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_pou_type_fields.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_type_attributes.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_variables.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_text_message.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if_error.h"
#include "source/ApplicationLayer/OpenInterface/Operations/oi_operation_checks.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_xml_frame.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_node_helpers.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/sc_utility.h"
#include "source/DataLayer/AppObjects/POU/Base/change_report.h"
#include "source/DataLayer/AppObjects/POU/Base/member_list.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

namespace {

namespace px = platform::xml;

// A schema boolean attribute; absent gives the fallback, another text refuses the document.
bool BooleanAttribute(const px::Node& element, const char* name, bool fallback) {
    std::string text;
    if (!element.GetAttribute(name, text))
        return fallback;
    if (IsSchemaTrue(text))
        return true;
    if (text == "0" || text == "false")
        return false;
    // Validation refuses such a value; a document that escaped it is refused here.
    throw std::invalid_argument(std::string(name) + " is no boolean: " + text);
}

// The GUIDs of the single control-module types among the type's control-module instances.
std::vector<GUID> SingleModuleTypes(const POUType& type) {
    std::vector<GUID> guids;
    for (CMInst* inst = type.FirstCMInst(); inst != nullptr; inst = static_cast<CMInst*>(SuccElem(inst))) {
        const ObjType* single = inst->GetType();
        if (single != nullptr && single->IsSingleModType())
            guids.push_back(single->GUIDRef());
    }
    return guids;
}

// What the first list holds and the second does not.
std::vector<GUID> Missing(const std::vector<GUID>& from, const std::vector<GUID>& in) {
    std::vector<GUID> result;
    for (const GUID& guid : from)
        if (std::find(in.begin(), in.end(), guid) == in.end())
            result.push_back(guid);
    return result;
}

} // namespace

OIPOUTypeRead::OIPOUTypeRead(OIComponent& readingComponent, POUType& readType, MessageBucket& readBucket)
    : component(readingComponent), type(readType), bucket(readBucket), header(readType),
      builder(readType, readingComponent.IsSourceCodeForm(), &readBucket) {}

HRESULT ReadPOUTypeHeader(OIComponent& component, const px::Node& element, POUType& type) {
    HRESULT result = ReadTypeHeader(component, element, type);
    // The protection data is compared only where the document carries it (our writers leave it out).
    if (SUCCEEDED(result) && element.IsAttributeSpecified("EncPassword"))
        result = component.CheckEncryptedPassword(&type, element);
    if (FAILED(result)) {
        component.SetErrorCode(result, kOIMsgXmlRoot);
        return result;
    }
    return S_OK;
}

void ReadPOUTypeFlags(const OIComponent& component, const px::Node& element, POUType& type,
                      uint32_t eventBits) {
    const bool alarmOwner = IsSchemaTrue(OIAttributeText(element, "AlarmOwner").str());
    type.SetPOUFlags((type.GetPOUFlags() & ~kOIAlarmOwner) | (alarmOwner ? kOIAlarmOwner : 0));
    // The shared reader takes every event bit the element carries; a kind keeps those it has not.
    constexpr uint32_t kEventBits = kOICreateEventAspect | kOICreateSimpleEventAspect | kOIGetBatchObjectData;
    const uint32_t others = kEventBits & ~eventBits;
    const uint32_t before = type.GetPOUFlags();
    if (!ReadPOUFlagAttributes(component, element, type, alarmOwner))
        throw std::invalid_argument("a flag of the type is no boolean");
    type.SetPOUFlags((type.GetPOUFlags() & ~others) | (before & others));
    type.SetPOUSpareFlag(BooleanAttribute(element, "EmbeddedGraphicsVisible", false) ? 1 : 0);
}

void ReadInteractionWindow(const px::Node& element, POUType& type) {
    const CString text = OIAttributeText(element, "InteractionWindow");
    if (text.IsEmpty()) {
        type.SetThirdText(nullptr);
        return;
    }
    pString window = __CreateString(0, text.GetString());
    type.SetThirdText(window);
    DeleteString(&window);
}

void ReadPOUTypeChildren(OIPOUTypeRead& read, OIChildCursor& cursor,
                         std::initializer_list<OITypeChild> rows) {
    static constexpr const char* kNames[] = {"Parameters",     "CMParameters",      "ExtensibleParameters",
                                             "Variables",      "ExternalVariables", "FunctionBlocks",
                                             "ControlModules", "DiagramInstances",  "GeneratedVariables",
                                             "CodeBlocks",     "Description"};
    for (OITypeChild row : rows) {
        const px::Node child = cursor.Take(kNames[static_cast<int>(row)]);
        if (!child)
            continue;
        switch (row) {
        case OITypeChild::Parameters:
        case OITypeChild::CMParameters:
            ReadParameters(child, read.builder, read.terminals);
            break;
        case OITypeChild::ExtensibleParameters:
            ReadExtensibleParameters(child, read.builder);
            break;
        case OITypeChild::Variables:
            ReadVariables(child, read.builder, read.terminals);
            break;
        case OITypeChild::ExternalVariables:
            ReadExternalVariables(child, read.builder, read.terminals);
            break;
        case OITypeChild::FunctionBlocks:
            ReadFunctionBlocks(read.component, child, read.builder);
            break;
        case OITypeChild::ControlModules:
            ReadControlModules(read.component, child, read.builder);
            break;
        case OITypeChild::DiagramInstances:
            ReadDiagramInstances(read.component, child, read.builder);
            break;
        case OITypeChild::GeneratedVariables:
            // The compiler's: generated again from the code.
            break;
        case OITypeChild::CodeBlocks:
            ReadCodeBlocks(read.component, child, read.builder);
            break;
        case OITypeChild::Description:
            read.description = child;
            break;
        }
    }
}

void FinishPOUTypeRead(OIPOUTypeRead& read, const px::Node& element) {
    POUType& type = read.type;
    // The lists the kind holds are replaced as a whole by the builder's.
    const std::vector<GUID> singlesBefore =
        read.gatherSingleTypes ? SingleModuleTypes(type) : std::vector<GUID>();
    read.builder.StartCodeBlocks();
    read.builder.Commit();
    if (read.terminals != nullptr)
        PlaceOITerminals(type, *read.terminals);
    if (read.gatherSingleTypes) {
        if (OpenIF* scope = read.component.GetScope()) {
            const std::vector<GUID> singlesAfter = SingleModuleTypes(type);
            scope->GetAddedSingleTypes() = Missing(singlesAfter, singlesBefore);
            scope->GetRemovedSingleTypes() = Missing(singlesBefore, singlesAfter);
        }
    }
    ApplyTypeDescription(type, read.description);
    // The change is reported first: the stored change time then stands.
    ReportChange(&type, 1);
    ReadInternalChangeTime(read.component, element, type);
    read.header.Finished();
}

HRESULT RunPOUTypeRead(OIComponent& component, const std::function<HRESULT()>& read) {
    try {
        return read();
    } catch (const OpenIFError& error) {
        return component.TakeError(error);
    } catch (const std::exception& error) {
        component.SetResult(E_FAIL);
        component.SetMessage(error.what());
        return OI_E_XML;
    }
}

HRESULT ReadPOUTypeDocument(OIComponent& component, const CString& content, const char* rootName,
                            const OIPOUTypeElementReader& read) {
    return RunPOUTypeRead(component, [&]() -> HRESULT {
        const px::Node root = component.ParseOpenIFDocument(content);
        if (!root)
            return component.GetResult();
        if (root.Name() != rootName) {
            component.SetError(kOIMsgXmlRoot);
            return OI_E_XML;
        }
        return read(root);
    });
}

HRESULT ReplacePOUTypeContent(OIComponent& component, POUType& type, const CString& content,
                              std::u16string* messages, OITypeDocumentReader read) {
    messages->clear();
    HRESULT result = component.CheckTypeModifiable(&type, false);
    if (SUCCEEDED(result))
        result = component.CheckReserved(OITypeReservationOwner(&type));
    if (FAILED(result))
        return result;
    MessageBucket bucket;
    result = read(component, type, content, bucket);
    *messages = OIMessageDocument(bucket, component.GetNamespace());
    if (OpenIF* scope = component.GetScope())
        scope->SetObjectInWork(&type);
    return result;
}

HRESULT ReplacePOUTypeAt(OIComponent& component, const CString& typePath, int32_t idClass,
                         bool (*accepts)(const ObjType& type), const CString& content,
                         std::u16string* messages, OITypeDocumentReader read) {
    if (FAILED(component.CheckMessagesArgument(messages)))
        return E_INVALIDARG;
    messages->clear();
    ObjType* type = component.FindObjTypeOfKind(typePath, idClass);
    if (type == nullptr)
        return component.GetResult();
    if (!accepts(*type)) {
        component.SetErrorWithText(OI_E_TYPE, typePath + " ", kOIMsgNoType);
        return OI_E_TYPE;
    }
    return ReplacePOUTypeContent(component, *static_cast<POUType*>(type), content, messages, read);
}
