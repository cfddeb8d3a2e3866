#pragma once
// The component of one open-interface operation: it carries the operation's result code and failure
// text while the worker runs, the parsed input document, and the scope of the call. The component
// classes (oi_component_classes.h) only name the kind of object an operation works on; checks,
// lookups and the element readers and writers are members of this base.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if_error.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::xml {
class Document;
class Node;
} // namespace platform::xml

class FileOrganizationUnit;
class Reservable;
class CCO_HWUnit;
class ObjType;
class ObjInst;
class CodeBlockType;
class Parameter;
class Signal;

class OIComponent {
public:
    // recursive: instance writers expand the instances inside an instance element; fullContent: type
    // writers write declarations and code, not the header alone.
    OIComponent(OpenIF* scope, bool recursive, bool fullContent);
    explicit OIComponent(OpenIF* scope) : OIComponent(scope, false, true) {}
    virtual ~OIComponent();
    OIComponent(const OIComponent&) = delete;
    OIComponent& operator=(const OIComponent&) = delete;

    OpenIF* GetScope() const { return m_scope; }
    bool IsRecursive() const { return m_recursive; }
    void SetRecursive(bool on) { m_recursive = on; }
    bool IsFullContent() const { return m_fullContent; }
    void SetFullContent(bool on) { m_fullContent = on; }

    const CString& GetMessage() const { return m_message; }
    void SetMessage(const CString& message) { m_message = message; }
    HRESULT GetResult() const { return m_result; }
    void SetResult(HRESULT result) { m_result = result; }

    // Failure setters: the result becomes E_FAIL or the code, the text the resource text (after the
    // object's text). Each returns whether the resource text was found; without it the previous text
    // stays.
    bool SetError(uint32_t messageId);
    bool SetErrorCode(HRESULT code, uint32_t messageId);
    bool SetErrorWithText(HRESULT code, const CString& objectText, uint32_t messageId);
    // What a worker does with an error thrown below it: result E_FAIL, the error's text; the error's
    // code is what the worker returns.
    HRESULT TakeError(const OpenIFError& error);
    // A null messages argument: result E_FAIL with its text, and E_INVALIDARG to return.
    HRESULT CheckMessagesArgument(const std::u16string* messages);

    // Operations on the component's scope; E_POINTER without one.
    HRESULT BeginOperation(bool transaction);
    HRESULT EndOperation();

    // The scope's switches; a component without scope has every switch off.
    bool IsSourceCodeForm() const;
    bool IsUnitStateOverride() const;
    bool IsProtectionOverride() const;
    bool IsUseGuids() const;

    // The namespace of the documents the component writes and reads: the storage's in source-code
    // form, else the open interface's.
    const char* GetNamespace() const;

    // Parses an input document and validates it against the schema of the component's namespace;
    // the root element with every comment removed, or null with the result code and text set. The
    // document stays with the component, so the returned nodes live as long as it does.
    platform::xml::Node ParseOpenIFDocument(const CString& text);

    // ---- Checks: S_OK, or the failure with result code and text set; nothing else changes ----
    HRESULT CheckProjectPermission();
    HRESULT CheckUnitModifiable(FileOrganizationUnit* unit, bool forWrite);
    HRESULT CheckUnitReservedForChange(FileOrganizationUnit* unit);
    HRESULT CheckReserved(Reservable* owner);
    // The unit's reservation and then every sub-unit's, depth first; the first failure.
    HRESULT CheckHWUnitTreeReserved(CCO_HWUnit* unit);
    // A protected type (unless the scope overrides protection), then its unit as above.
    HRESULT CheckTypeModifiable(ObjType* type, bool forWrite);
    // The type that holds the instance or the signal, for writing.
    HRESULT CheckInstanceModifiable(ObjInst* instance);
    HRESULT CheckSignalModifiable(Signal* signal);
    // In source-code form, an element's explicit password text must match its unit's, unless the
    // type (or, for a single control module, a type around it) is the one being inserted:
    // OI_E_DECRYPTION otherwise. An element without the attribute at all throws.
    HRESULT CheckEncryptedPassword(ObjType* type, const platform::xml::Node& element);

    // ---- Look-ups by path, reporting through the component ----
    ObjType* FindObjTypeByPath(const CString& path);
    ObjType* FindObjTypeOfKind(const CString& path, int32_t kind);
    // An application alone (its root module), an application's module, program or diagram, or an
    // instance path through the types of a unit; kind as in oi_type_lookups.h.
    ObjInst* FindInstanceByPath(const CString& path, int32_t kind);
    CodeBlockType* FindCodeBlockByPath(const CString& path);
    Parameter* FindParameterByPath(int32_t kind, const CString& path);
    ObjInst* FindVariableByPath(int32_t kind, const CString& path);

    // The reservation state of loaded units brought up to date before they are written out; nothing
    // in source-code form.
    void UpdateReservationState(FileOrganizationUnit* unit);
    void UpdateReservationStates(const std::vector<FileOrganizationUnit*>& units);

private:
    HRESULT CheckUnitStateAndPermission(FileOrganizationUnit* unit, bool protection, bool forWrite);
    // The type a member path's last item lies in (reported as a failed type look-up), and that item.
    ObjType* FindOwnerOfMember(const CString& path, CString& name);

    CString m_message;
    HRESULT m_result = S_OK;
    bool m_recursive;
    bool m_fullContent;
    std::unique_ptr<platform::xml::Document> m_document;
    std::string m_selectionNamespace;
    OpenIF* m_scope;
};

// Runs one operation: the component of the class on the stack with the scope, the worker, an
// escaped OpenIFError turned into the result, and a failure's text copied into the scope.
template <class Component, class Worker, class... Args>
HRESULT RunOIOperation(OpenIF* scope, Worker&& worker, Args&&... args) {
    Component component(scope, std::forward<Args>(args)...);
    HRESULT result;
    try {
        result = worker(component);
    } catch (const OpenIFError& error) {
        result = component.TakeError(error);
    }
    if (FAILED(result) && scope != nullptr)
        scope->SetMessage(component.GetMessage());
    return result;
}

// ReserveUnitForChange: with reservation enabled, the unit's reservation brought up to date and,
// when nobody holds it, taken for this workplace. S_OK, or the failure with its text.
HRESULT ReserveUnitForChange(FileOrganizationUnit* unit, CString& text);
