#include "source/ApplicationLayer/OpenInterface/Operations/oi_connections.h"

#include "platform/xml/xml.h"
#include "runtime/base/codepage_convert.h"
#include "runtime/base/ident.h"
#include "runtime/base/list.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declaration_operations.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Lookups/oi_type_lookups.h"
#include "source/ApplicationLayer/OpenInterface/Operations/oi_connection_lines.h"
#include "source/ApplicationLayer/OpenInterface/Operations/oi_operation_checks.h"
#include "source/ApplicationLayer/OpenInterface/Operations/oi_operation_texts.h"
#include "source/ApplicationLayer/OpenInterface/Paths/oi_paths.h"
#include "source/ApplicationLayer/OpenInterface/Settings/oi_settings_texts.h"
#include "source/DataLayer/AppObjects/POU/Base/change_report.h"
#include "source/DataLayer/AppObjects/POU/Base/message_bucket.h"
#include "source/DataLayer/AppObjects/POU/CodeBlocks/code_block.h"
#include "source/DataLayer/AppObjects/POU/Instances/obj_inst.h"
#include "source/DataLayer/AppObjects/POU/Instances/parameter.h"
#include "source/DataLayer/AppObjects/POU/Instances/pou_inst.h"
#include "source/DataLayer/AppObjects/POU/OpenInterface/member_operations.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/cm_type.h"
#include "source/DataLayer/AppObjects/POU/POUTypes/pou_type.h"
#include "source/DataLayer/AppObjects/POU/Parameters/par_alias.h"
#include "source/DataLayer/cc_objects/Base/guid_ex.h"

#include <algorithm>

namespace px = platform::xml;

namespace {

constexpr uint32_t kOIMsgConnectionInDiagram = 21134;
// The model's kind of a function-diagram code block.
constexpr int32_t kFunctionDiagramBlock = 5;
constexpr size_t kIdLength = 36;

bool IsDiagramOwner(const ObjType* owner) {
    return owner != nullptr && (owner->IsDiagramType() || owner->IsSingleDiagramType());
}

// The formal parameter of the instance's type, by identifier without regard to case.
Parameter* FindFormalParameter(ObjType* type, const CString& name) {
    if (type == nullptr || !type->IsPOUType())
        return nullptr;
    for (Parameter* parameter = static_cast<POUType*>(type)->FirstParameter(); parameter != nullptr;
         parameter = static_cast<Parameter*>(SuccElem(parameter)))
        if (parameter->GetName().CompareNoCase(name) == 0)
            return parameter;
    return nullptr;
}

// What both workers check before they read the document: the instance, its type, its owner, the
// parameter and the right to change the owner. The instance, or null with the result to return.
struct ConnectionTarget {
    ObjInst* instance = nullptr;
    ObjType* owner = nullptr;
    Parameter* parameter = nullptr;
    CString instanceName;
    // The path named an instance (the checks after the look-up may still have refused it).
    bool found = false;
};

HRESULT FindConnectionTarget(OIComponent& component, const CString& connectionPath, bool diagram,
                             ConnectionTarget& target) {
    CString instancePath = connectionPath;
    const CString parameterName = PopLastPathItem(instancePath);
    ObjInst* instance = component.FindInstanceByPath(instancePath, kOIInstAny);
    if (instance == nullptr)
        return component.GetResult() != S_OK ? component.GetResult() : OI_E_DOESNTEXIST;
    target.found = true;
    if (!diagram && !instance->IsCMInst()) {
        component.SetErrorWithText(OI_E_DOESNTEXIST, instancePath, kOIMsgNotControlModule);
        return OI_E_DOESNTEXIST;
    }
    ObjType* type = instance->GetType();
    if (type == nullptr || type->IsRootModType()) {
        component.SetError(kOIMsgBadPath);
        return OI_E_PATH;
    }
    ObjType* owner = instance->GetHoldingType();
    if (!diagram && IsDiagramOwner(owner)) {
        component.SetError(kOIMsgConnectionInDiagram);
        return OI_E_PATH;
    }
    if (diagram && !IsDiagramOwner(owner)) {
        CString ownerPath = instancePath;
        PopLastPathItem(ownerPath);
        component.SetErrorWithText(OI_E_DOESNTEXIST, ownerPath, kOIMsgNotDiagram);
        return OI_E_PATH;
    }
    Parameter* parameter = FindFormalParameter(type, parameterName);
    if (parameter == nullptr) {
        component.SetErrorWithText(E_FAIL, parameterName, kOIMsgNotFoundSuffix);
        return OI_E_DOESNTEXIST;
    }
    if (OpenIF* scope = component.GetScope())
        scope->SetObjectInWork(owner);
    HRESULT changeable = component.CheckInstanceModifiable(instance);
    if (SUCCEEDED(changeable))
        changeable = component.CheckReserved(OIInstanceReservationOwner(instance));
    if (FAILED(changeable))
        return changeable;
    target.instance = instance;
    target.owner = owner;
    target.parameter = parameter;
    target.instanceName = LastPathItem(instancePath);
    return S_OK;
}

// The document's root of the expected name, or null with the result set.
px::Node ParseConnectionDocument(OIComponent& component, const CString& content, const char* rootName,
                                 HRESULT& result) {
    px::Node root = component.ParseOpenIFDocument(content);
    if (!root) {
        result = component.GetResult();
        return root;
    }
    if (root.Name() != rootName) {
        component.SetErrorCode(OI_E_XML, kOIMsgXmlRoot);
        result = OI_E_XML;
        return px::Node();
    }
    result = S_OK;
    return root;
}

CString ActualParameterOf(const px::Node& root) {
    std::string text;
    root.GetAttribute("ActualParameter", text);
    return CString(text.c_str());
}

// The model's failure as the component's: its text with the object it names.
HRESULT ModelRefusal(OIComponent& component, const OIResult& result) {
    component.SetErrorWithText(E_FAIL, result.argument, static_cast<uint32_t>(result.text));
    component.SetResult(E_FAIL);
    return result.code;
}

// The actual parameter goes into an attribute value of the stored diagram: characters that would end
// the value or start markup are written as references, so no input can change the document's shape.
std::string AttributeText(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string InvocationKey(const std::string& name) {
    return "<Invocation Name=\"" + name + "\"";
}

// The steps after the document was parsed run under one catch of what the XML layer throws.
template <class Steps> HRESULT UnderXmlCatch(OIComponent& component, Steps&& steps) {
    try {
        return steps();
    } catch (const std::exception& error) {
        component.SetResult(E_FAIL);
        component.SetMessage(error.what());
        return OI_E_XML;
    }
}

} // namespace

HRESULT SetDataConnectionInText(const std::string& text, const CString& instanceName,
                                const CString& parameterName, bool outputParameter,
                                const CString& actualParameter, std::string& result) {
    const std::string invocation = InvocationKey(instanceName.str());
    const size_t invoked = text.find(invocation);
    if (text.empty() || invoked == std::string::npos)
        return S_FALSE;
    // The page whose blocks hold the invocation.
    size_t blocks = std::string::npos;
    size_t blocksEnd = 0;
    for (size_t from = 0;;) {
        blocks = text.find("<Blocks>", from);
        if (blocks == std::string::npos)
            return S_FALSE;
        blocksEnd = text.find("</Blocks>", blocks);
        if (blocksEnd == std::string::npos)
            return S_FALSE;
        if (blocksEnd > invoked)
            break;
        from = blocksEnd;
    }
    const std::string actual = actualParameter.str();
    const std::string source = actual.substr(0, actual.find('.'));
    const size_t sibling = text.find(InvocationKey(source), blocks);
    if (sibling != std::string::npos && sibling < blocksEnd)
        return OI_E_PATH;
    const size_t section = text.find("<DataConnections", blocksEnd);
    if (section == std::string::npos)
        return S_FALSE;
    const size_t tagEnd = text.find('>', section);
    if (tagEnd == std::string::npos)
        return S_FALSE;

    const std::string port = "\"" + instanceName.str() + "." + parameterName.str() + "\"";
    std::string id;
    size_t replaceFrom = std::string::npos;
    size_t replaceTo = std::string::npos;
    const bool selfClosed = text[tagEnd - 1] == '/';
    size_t sectionEnd = std::string::npos;
    if (!selfClosed) {
        sectionEnd = text.find("</DataConnections>", tagEnd);
        if (sectionEnd == std::string::npos)
            return S_FALSE;
        const size_t named = text.find(port, section);
        if (named != std::string::npos && named < sectionEnd) {
            replaceFrom = text.rfind('<', named);
            size_t close = text.find('>', named);
            if (close != std::string::npos && text[close - 1] != '/') {
                const size_t endTag = text.find("</DataConnection>", close);
                close = endTag != std::string::npos ? text.find('>', endTag) : close;
            }
            replaceTo = close != std::string::npos ? close + 1 : text.size();
            const size_t idAt = text.find("Id=\"", named);
            if (idAt != std::string::npos && idAt < replaceTo && idAt + 4 + kIdLength <= text.size())
                id = text.substr(idAt + 4, kIdLength);
        }
    }
    if (id.empty()) {
        GuidEx guid;
        guid.CreateNew();
        id = GuidToString(guid.GetGUID());
    }
    const std::string value = AttributeText(actual);
    std::string element = "<DataConnection Src=";
    if (outputParameter)
        element += port + " Dest=\"" + value + "\" DestDirect=\"true\"";
    else
        element += "\"" + value + "\" SrcDirect=\"true\" Dest=" + port;
    element += " Id=\"" + id + "\"/>";

    if (selfClosed) {
        result = text.substr(0, tagEnd - 1) + ">" + element + "</DataConnections" + text.substr(tagEnd);
    } else if (replaceFrom != std::string::npos) {
        result = text.substr(0, replaceFrom) + element + text.substr(replaceTo);
    } else {
        result = text.substr(0, sectionEnd) + element + text.substr(sectionEnd);
    }
    return S_OK;
}

namespace {

// The first function-diagram block of the owner that holds the instance's page gets the connection
// and goes back to the model as a new block in the same place. S_OK also when no block held it;
// modelRefused tells a failure of the model's replacement from a refused actual parameter.
HRESULT ReplaceDiagramConnection(OIComponent& component, const ConnectionTarget& target,
                                 const CString& actual, bool& modelRefused) {
    modelRefused = false;
    const bool output = target.parameter->GetDirection() == kParOut;
    auto* owner = static_cast<POUType*>(target.owner);
    for (CodeBlockType* block = owner->FirstCodeBlock(); block != nullptr;
         block = static_cast<CodeBlockType*>(SuccElem(block))) {
        auto* diagram = dynamic_cast<FunctionDiagramType*>(block);
        if (diagram == nullptr)
            continue;
        std::string changed;
        const HRESULT edited = SetDataConnectionInText(Utf16ToAnsi(diagram->GetXml()), target.instanceName,
                                                       target.parameter->GetName(), output, actual, changed);
        if (edited == S_FALSE)
            continue;
        if (edited == OI_E_PATH) {
            component.SetError(kOIMsgBlockOnSamePage);
            return OI_E_PATH;
        }
        CString blockName;
        block->GetNameString(blockName);
        OIResult refused;
        if (OIInsertCodeBlock(owner, kFunctionDiagramBlock, blockName, CString(changed.c_str()), block,
                              component.GetScope() != nullptr && component.GetScope()->IsNoCheck(),
                              refused) == nullptr) {
            modelRefused = true;
            return ModelRefusal(component, refused);
        }
        return S_OK;
    }
    return S_OK;
}

} // namespace

HRESULT SetCMConnection(OpenIF* scope, const CString& connectionPath, const CString& connectionContent,
                        std::u16string* messages) {
    return RunOIOperation<OICMConnection>(scope, [&](OICMConnection& component) -> HRESULT {
        HRESULT result = component.CheckMessagesArgument(messages);
        if (FAILED(result))
            return result;
        messages->clear();
        ConnectionTarget target;
        result = FindConnectionTarget(component, connectionPath, false, target);
        if (FAILED(result))
            return result;
        return UnderXmlCatch(component, [&]() -> HRESULT {
            MessageBucket bucket;
            HRESULT parsed = S_OK;
            const px::Node root =
                ParseConnectionDocument(component, connectionContent, "CMConnection", parsed);
            if (!root)
                return parsed;
            const CString actual = ActualParameterOf(root);
            const CString name = target.parameter->GetName();
            if (actual.IsEmpty()) {
                char ident[kIdentLength];
                CStringToIdent(name, ident);
                RemoveParAliases(ident, target.instance);
                *messages = OIMessageDocument(bucket, component.GetNamespace());
                return S_OK;
            }
            OIResult refused;
            if (!OISetConnectionValues(target.instance, &name, &actual, 1, refused)) {
                *messages = OIMessageDocument(bucket, component.GetNamespace());
                // The one parameter is the path's last item already; the text stands alone.
                component.SetError(static_cast<uint32_t>(refused.text));
                return refused.code;
            }
            std::string graphical;
            root.GetAttribute("GraphicalConnection", graphical);
            if (IsGraphicalConnectionText(graphical) && target.owner->IsCMType()) {
                OIConnectionLine line;
                if (ResolveConnectionLine(*static_cast<CMType*>(target.owner),
                                          *static_cast<CMInst*>(target.instance), name, actual, line)) {
                    line.points = ReadBendPoints(root);
                    DrawOIConnectionLine(line);
                }
            }
            ReportChange(target.owner, kChangeEdit);
            *messages = OIMessageDocument(bucket, component.GetNamespace());
            return S_OK;
        });
    });
}

HRESULT SetFDConnection(OpenIF* scope, const CString& connectionPath, const CString& connectionContent,
                        std::u16string* messages) {
    return RunOIOperation<OIDiagram>(scope, [&](OIDiagram& component) -> HRESULT {
        HRESULT result = component.CheckMessagesArgument(messages);
        if (FAILED(result))
            return result;
        // A path that names no instance leaves messages as the caller gave it.
        ConnectionTarget target;
        result = FindConnectionTarget(component, connectionPath, true, target);
        if (target.found)
            messages->clear();
        if (FAILED(result))
            return result;
        return UnderXmlCatch(component, [&]() -> HRESULT {
            MessageBucket bucket;
            HRESULT parsed = S_OK;
            const px::Node root =
                ParseConnectionDocument(component, connectionContent, "FDConnection", parsed);
            if (!root)
                return parsed;
            bool modelRefused = false;
            const HRESULT edited =
                ReplaceDiagramConnection(component, target, ActualParameterOf(root), modelRefused);
            if (FAILED(edited) && !modelRefused)
                return edited;
            *messages = OIMessageDocument(bucket, component.GetNamespace());
            if (FAILED(edited))
                return edited;
            // Also when no block held the instance.
            ReportChange(target.owner, kChangeEdit);
            return S_OK;
        });
    });
}
