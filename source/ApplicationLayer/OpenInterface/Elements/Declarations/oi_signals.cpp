#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_signals.h"

#include "platform/xml/xml.h"
#include "runtime/base/list.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_content_builder.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declaration_operations.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declarations.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_xml_frame.h"
#include "source/DataLayer/AppObjects/POU/Base/member_list.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/Declarations/declarations_from_text.h"
#include "source/DataLayer/AppObjects/POU/Instances/instance_texts.h"
#include "source/DataLayer/AppObjects/POU/Instances/signal.h"
#include "source/DataLayer/AppObjects/POU/OpenInterface/member_operations.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"

#include <exception>

void WriteSignal(XMLTextWriter& writer, const OIComponent& component, const Signal& signal, bool standalone) {
    if (standalone)
        StartOIDocumentElement(writer, component, "Signal");
    else
        writer.StartElement("Signal");
    writer.AddAttribute("Name", signal.GetName().str());
    writer.AddAttribute("Path", signal.GetMemberPath().str());
    writer.AddAttribute("Direction", signal.GetValue() == 0 ? "in" : signal.GetValue() == 1 ? "out" : "");
    writer.AddAttribute("AcknowledgeGroup", signal.GetText().str());
    const CString description = GetSignalDescription(signal);
    if (!description.IsEmpty())
        writer.WriteTextElement("Description", description.str());
    writer.EndElement();
}

void WriteSignals(XMLTextWriter& writer, const OIComponent& component, const POUType& owner) {
    writer.StartElement("Signals");
    for (Signal* s = owner.FirstSignal(); s != nullptr; s = static_cast<Signal*>(SuccElem(s)))
        WriteSignal(writer, component, *s, false);
    writer.EndElement();
}

namespace {

namespace px = platform::xml;

// The texts of one "Signal" element; the acknowledge group as the element gives it.
DeclarationRow SignalRow(const px::Node& element) {
    DeclarationRow row;
    row.name = OIAttributeText(element, "Name");
    row.signalText = OIAttributeText(element, "Path");
    row.direction = OIAttributeText(element, "Direction");
    row.intervalTime = OIAttributeText(element, "AcknowledgeGroup");
    ReadLeadingDescription(element, row.description);
    return row;
}

// Creates the signal through the model, in place of existing or at the end of the owner's list.
HRESULT InsertSignal(OIComponent& component, int32_t kind, POUType& owner, Signal* existing,
                     const DeclarationRow& row, MessageBucket& bucket) {
    OIMemberRequest request;
    request.row = row;
    request.position = existing;
    request.append = existing == nullptr;
    request.noCheck = component.IsSourceCodeForm();
    request.messages = &bucket;
    OIResult result;
    if (kind != OI_SIGNAL) {
        component.SetErrorCode(OI_E_NAME, kOIMsgBadName);
        return OI_E_NAME;
    }
    if (OIInsertSignal(&owner, request, result) == nullptr) {
        component.SetErrorCode(result.code, static_cast<uint32_t>(result.text));
        return result.code;
    }
    return S_OK;
}

// Reads one "Signal" document into a new signal of the owner.
HRESULT ReadSignal(OIComponent& component, int32_t kind, Signal* existing, POUType& owner,
                   const CString& signalName, const CString& content, MessageBucket& bucket) {
    if (OpenIF* scope = component.GetScope())
        scope->SetObjectInWork(&owner);
    try {
        px::Node root = component.ParseOpenIFDocument(content);
        if (!root)
            return component.GetResult();
        if (kind != OI_SIGNAL || root.Name() != "Signal") {
            component.SetErrorCode(OI_E_XML, kOIMsgXmlRoot);
            return OI_E_XML;
        }
        DeclarationRow row = SignalRow(root);
        if (existing == nullptr)
            row.name = signalName;
        return InsertSignal(component, kind, owner, existing, row, bucket);
    } catch (const std::exception& error) {
        component.SetResult(E_FAIL);
        component.SetMessage(error.what());
        return OI_E_XML;
    }
}

// The parent at the path as a POU type whose content may be changed; null with the failure set.
POUType* ChangeableParent(OIComponent& component, const CString& pathToParent, HRESULT& result) {
    ObjType* parent = component.FindObjTypeByPath(pathToParent);
    if (OpenIF* scope = component.GetScope())
        scope->SetObjectInWork(parent);
    if (parent == nullptr) {
        result = component.GetResult();
        return nullptr;
    }
    if (!parent->IsPOUType()) {
        component.SetErrorCode(OI_E_PATH, kOIMsgBadPath);
        result = OI_E_PATH;
        return nullptr;
    }
    result = component.CheckTypeModifiable(parent, true);
    return SUCCEEDED(result) ? static_cast<POUType*>(parent) : nullptr;
}

} // namespace

void ReadSignals(const px::Node& element, OIContentBuilder& builder) {
    builder.StartList(MemberList::Signals);
    const bool sil = builder.Owner().GetSILLevel() != 0;
    int32_t position = 1;
    for (px::Node child = element.FirstChild(); child; child = child.NextSibling()) {
        if (child.Type() != px::NodeType::Element)
            continue;
        DeclarationRow row = SignalRow(child);
        if (sil && !child.IsAttributeSpecified("AcknowledgeGroup"))
            row.intervalTime = "0";
        builder.Create(kDeclSignal, MemberList::Signals, row, position);
        ++position;
    }
}

HRESULT NewSignal(OpenIF* scope, int32_t kind, const CString& signalName, const CString& pathToParent,
                  const CString& content, std::u16string* messages) {
    return RunOIOperation<OISignal>(scope, [&](OISignal& component) -> HRESULT {
        component.SetName(signalName);
        if (FAILED(component.CheckMessagesArgument(messages)))
            return E_INVALIDARG;
        messages->clear();
        if (signalName.IsEmpty()) {
            component.SetErrorCode(OI_E_NAME, kOIMsgBadName);
            return OI_E_NAME;
        }
        HRESULT result = S_OK;
        POUType* parent = ChangeableParent(component, pathToParent, result);
        if (parent == nullptr)
            return result;
        MessageBucket bucket;
        if (content.IsEmpty()) {
            DeclarationRow row;
            row.name = signalName;
            result = InsertSignal(component, kind, *parent, nullptr, row, bucket);
        } else {
            result = ReadSignal(component, kind, nullptr, *parent, signalName, content, bucket);
        }
        if (FAILED(result))
            return result;
        *messages = OIMessageDocument(bucket, component.GetNamespace());
        return S_OK;
    });
}

HRESULT SetSignal(OpenIF* scope, int32_t kind, const CString& signalName, const CString& pathToParent,
                  const CString& content, std::u16string* messages) {
    return RunOIOperation<OISignal>(scope, [&](OISignal& component) -> HRESULT {
        component.SetName(signalName);
        if (FAILED(component.CheckMessagesArgument(messages)))
            return E_INVALIDARG;
        messages->clear();
        ObjType* parent = component.FindObjTypeByPath(pathToParent);
        Signal* signal = nullptr;
        if (parent != nullptr && parent->IsPOUType() && kind == OI_SIGNAL)
            for (Signal* s = static_cast<POUType*>(parent)->FirstSignal(); s != nullptr && signal == nullptr;
                 s = static_cast<Signal*>(SuccElem(s)))
                if (s->GetName().CompareNoCase(signalName) == 0)
                    signal = s;
        if (parent != nullptr && signal == nullptr)
            component.SetErrorWithText(OI_E_DOESNTEXIST, signalName, kOIMsgNotFoundSuffix);
        if (signal == nullptr)
            return component.GetResult();
        auto* owner = static_cast<POUType*>(parent);
        HRESULT result = component.CheckTypeModifiable(owner, true);
        if (FAILED(result))
            return result;
        MessageBucket bucket;
        result = ReadSignal(component, kind, signal, *owner, signalName, content, bucket);
        *messages = OIMessageDocument(bucket, component.GetNamespace());
        return result;
    });
}
