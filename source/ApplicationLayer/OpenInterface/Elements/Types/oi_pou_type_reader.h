#pragma once
// What the readers of function-block, control-module and diagram types share: the header and the
// attributes of POU types, the walk over their children in one fixed order into a content builder,
// the finish (commit, instance lists, description, change time), the frame that turns a failing read
// into the operation's result, the document reader and the worker that replaces a type's content.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_content_builder.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declarations.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_new_types.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_type_header_keeper.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component.h"

#include "platform/xml/xml.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class MessageBucket;
class OIChildCursor;
class OIComponent;
class OpenIF;
class POUType;

// The children a POU type element may hold, each read by its own reader.
enum class OITypeChild {
    Parameters,
    CMParameters,
    ExtensibleParameters,
    Variables,
    ExternalVariables,
    FunctionBlocks,
    ControlModules,
    DiagramInstances,
    GeneratedVariables,
    CodeBlocks,
    Description,
};

// One read of a type element: the type's header as it was before (put back unless the finish is
// reached), the builder that collects its members, and what the finish applies.
struct OIPOUTypeRead {
    OIPOUTypeRead(OIComponent& readingComponent, POUType& readType, MessageBucket& readBucket);

    OIComponent& component;
    POUType& type;
    MessageBucket& bucket;
    OITypeHeaderKeeper header;
    OIContentBuilder builder;
    // The graphical terminals of new parameters and variables (control-module types only).
    std::vector<OIGraphNode>* terminals = nullptr;
    // The scope's lists of single control-module types added and removed are filled by the finish.
    bool gatherSingleTypes = false;
    platform::xml::Node description;
};

// The type header, then the protection data (storage's form, when the element carries it) and the
// save date (with the scope's version information). A failure sets the component's code with the
// root-element text and changes nothing of the members.
HRESULT ReadPOUTypeHeader(OIComponent& component, const platform::xml::Node& element, POUType& type);
// "AlarmOwner" ("1" or "true"), then "InstantiateAsAspectObject" with it as the storage's fallback, the
// event-aspect bits among eventBits (storage's form or copy mode), "EmbeddedGraphicsVisible".
// OpenIFError (OI_E_XML) for a value that is no boolean.
void ReadPOUTypeFlags(const OIComponent& component, const platform::xml::Node& element, POUType& type,
                      uint32_t eventBits);
// "InteractionWindow": a text sets the type's window, the empty text clears it.
void ReadInteractionWindow(const platform::xml::Node& element, POUType& type);

// The rows in their order, from the cursor: a child is read when it stands at its row's turn.
void ReadPOUTypeChildren(OIPOUTypeRead& read, OIChildCursor& cursor, std::initializer_list<OITypeChild> rows);
// The commit, the instance lists (the single-type lists of the scope when asked), the description,
// the change time and the change report; from here on the type keeps the header it read.
void FinishPOUTypeRead(OIPOUTypeRead& read, const platform::xml::Node& element);

// Runs an element reader: an OpenIFError gives its own result and text, any other failure of the
// document OI_E_XML with its description; the component's result is then E_FAIL.
HRESULT RunPOUTypeRead(OIComponent& component, const std::function<HRESULT()>& read);

using OIPOUTypeElementReader = std::function<HRESULT(const platform::xml::Node& element)>;
// Parses and validates the content, checks that its root bears the name and reads it.
HRESULT ReadPOUTypeDocument(OIComponent& component, const CString& content, const char* rootName,
                            const OIPOUTypeElementReader& read);

// The worker of the replacing operations: protection, unit and reservation checks (messages the empty
// text on a failure), then the document with a fresh bucket, whose messages document messages receives
// also when the reading fails; the type becomes the scope's object in work.
HRESULT ReplacePOUTypeContent(OIComponent& component, POUType& type, const CString& content,
                              std::u16string* messages, OITypeDocumentReader read);
// The body of a replacing operation: the type at "unit.type" of the id class that the test takes,
// then the worker.
HRESULT ReplacePOUTypeAt(OIComponent& component, const CString& typePath, int32_t idClass,
                         bool (*accepts)(const ObjType& type), const CString& content,
                         std::u16string* messages, OITypeDocumentReader read);

// The replacing operation and the storage's import entry of a kind, each in a component of the kind.
template <class Component>
HRESULT RunReplacePOUTypeAt(OpenIF* scope, const CString& typePath, int32_t idClass,
                            bool (*accepts)(const ObjType& type), const CString& content,
                            std::u16string* messages, OITypeDocumentReader read) {
    return RunOIOperation<Component>(
        scope,
        [&](Component& component) {
            return ReplacePOUTypeAt(component, typePath, idClass, accepts, content, messages, read);
        },
        false, true);
}
template <class Component>
HRESULT RunImportPOUType(OpenIF* scope, POUType& type, const CString& content, std::u16string* messages,
                         OITypeDocumentReader read) {
    return RunOIOperation<Component>(
        scope,
        [&](Component& component) -> HRESULT {
            if (FAILED(component.CheckMessagesArgument(messages)))
                return E_INVALIDARG;
            return ReplacePOUTypeContent(component, type, content, messages, read);
        },
        false, true);
}
