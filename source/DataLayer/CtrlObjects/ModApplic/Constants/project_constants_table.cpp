#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constants_table.h"

#include "platform/os/hook_ledger.h"
#include "runtime/base/list.h"
#include "runtime/base/string_convert.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Constants/project_constant.h"
#include "source/DataLayer/CtrlObjects/ModApplic/References/unit_refs.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Services/project_model_texts.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/library_unit.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Project/project.h"

namespace {

ConstantTableTextSource gTableTexts = nullptr;

CString TableText(int32_t id) {
    return gTableTexts != nullptr ? gTableTexts(id) : CString();
}

CString TableIdentText(const char* ident) {
    CString text;
    IdentToCString(ident, text);
    return text;
}

CString TableCountedText(const CountedString* value) {
    CString text;
    if (value != nullptr)
        pStringToCString(value, text);
    return text;
}

// "Lib 1.0-0 (dint): 5"
CString TableLibraryValueEntry(const ProjConstLibraryRef& value) {
    CString entry = value.GetLibrary() != nullptr ? value.GetLibrary()->GetNamedVersion() : CString();
    return entry + " (" + TableIdentText(value.GetIdent()) + "): " + TableCountedText(value.GetText());
}

CString TableChildPath(const CString& prefix, const IProjectConstant& constant) {
    CString name;
    constant.GetNameText(name);
    return prefix.IsEmpty() ? name : prefix + "." + name;
}

void AppendTableRow(CString& text, const CString& separator, const CString& path, const CString& value,
                    const CString& type, const CString& defaults) {
    text += separator + path + separator + value + separator + type + separator + defaults;
}

} // namespace

void SetConstantTableTextSource(ConstantTableTextSource source) {
    NoteHookSlot("SetConstantTableTextSource", source != nullptr);
    gTableTexts = source;
}

int32_t AppendProjectConstantRows(const IProjectConstant& group, const CString& prefix, CString& text,
                                  const CString& separator, int32_t& rows, const LibraryUnit* library) {
    for (IProjectConstant* child = group.FirstChild(); child != nullptr;
         child = static_cast<IProjectConstant*>(SuccElem(child))) {
        const CString path = TableChildPath(prefix, *child);
        char type[kIdentLength];
        if (library == nullptr) {
            if (child->IsGroup()) {
                if (const int32_t result =
                        AppendProjectConstantRows(*child, path, text, separator, rows, nullptr);
                    result < 0)
                    return result;
                continue;
            }
            child->GetType(type, nullptr);
            CString defaults;
            if (child->FirstLibraryValue() != nullptr) {
                defaults = TableText(kConstantDefaultsText);
                bool first = true;
                for (ProjConstLibraryRef* value = child->FirstLibraryValue(); value != nullptr;
                     value = static_cast<ProjConstLibraryRef*>(SuccElem(value))) {
                    defaults += (first ? "" : ", ") + TableLibraryValueEntry(*value);
                    first = false;
                }
            } else {
                defaults = TableText(kConstantNoDefaultsText);
            }
            AppendTableRow(text, separator, path, TableCountedText(child->GetOverrideValue()),
                           TableIdentText(type), defaults);
            ++rows;
            continue;
        }
        // One library's view: only what carries a value of that library.
        if (ProjConstLibraryRef* value = child->FindLibraryValue(library)) {
            AppendTableRow(text, separator, path, TableCountedText(value->GetText()),
                           TableIdentText(value->GetIdent()),
                           TableText(kConstantDefaultsText) + TableLibraryValueEntry(*value));
            ++rows;
        }
        if (child->IsGroup() && child->FindFirstWithLibraryValue(library) != nullptr)
            if (const int32_t result =
                    AppendProjectConstantRows(*child, path, text, separator, rows, library);
                result < 0)
                return result;
    }
    return 0;
}

void GetProjectConstantsTable(const Project& project, CString& title, CString& text, const CString& separator,
                              int32_t& columns, int32_t& rows, const LibraryUnit* library) {
    text.Empty();
    columns = 0;
    rows = 0;
    text = GetProjectText(ProjectText::ConstantNameHeading) + separator +
           GetProjectText(ProjectText::ConstantValueHeading) + separator +
           GetProjectText(ProjectText::ConstantTypeHeading) + separator +
           GetProjectText(ProjectText::ConstantDefaultHeading);
    columns = 4;
    rows = 1;
    const IProjectConstant* root = project.GetProjectConstantRoot();
    if (root == nullptr || AppendProjectConstantRows(*root, CString(), text, separator, rows, library) < 0)
        return;
    if (rows < 2)
        columns = 0;
    else
        title = GetProjectText(ProjectText::ConstantTableTitle);
}
