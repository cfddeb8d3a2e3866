#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_built_in_types.h"

#include "platform/xml/xml.h"
#include "runtime/base/codepage.h"
#include "runtime/base/codepage_convert.h"
#include "runtime/base/ident.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Types/oi_data_type.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_component_classes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_result_codes.h"
#include "source/ApplicationLayer/OpenInterface/Frame/oi_texts.h"
#include "source/ApplicationLayer/OpenInterface/Frame/open_if.h"
#include "source/ApplicationLayer/OpenInterface/Xml/oi_xml_frame.h"
#include "source/DataLayer/AppObjects/POU/TypeContainer/type_defs.h"
#include "source/DataLayer/AppObjects/POU/Types/struct_type.h"
#include "source/DataLayer/CtrlObjects/ModApplic/BuiltInTypes/built_in_type_loading.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/source_code_unit.h"

#include <memory>

namespace {

namespace px = platform::xml;

class OIBuiltInTypeCreator final : public IBuiltInTypeCreator {
public:
    HRESULT CreateFromXML(const CString& name, SourceCodeUnit& parent, const std::u16string& text,
                          CString& error) override {
        return CreateBuiltInDataType(name, Utf16ToAnsi(text), parent, error);
    }
};

OIBuiltInTypeCreator gOIBuiltInTypeCreator;

} // namespace

HRESULT CreateBuiltInDataType(const CString& name, std::string_view text, SourceCodeUnit& parent,
                              CString& error) {
    TypeDefs* container = parent.GetTypeDefs();
    if (container == nullptr) {
        error = "The unit has no type container";
        return E_FAIL;
    }
    // The library loads before the storage files its schema; the documents are the program's own and
    // sealed by their check sum, so they are read without validation.
    px::Document document(ActiveCodePage());
    document.SetValidateOnParse(false);
    if (!document.LoadXml(text)) {
        const px::ParseError& e = document.LastError();
        error.Format("XML error in line %d, column %d: %s", e.line, e.linePosition, e.reason.c_str());
        return E_FAIL;
    }
    px::Node root = document.DocumentElement();
    if (!root || root.Name() != "DataType" || root.NamespaceUri() != kOISourceCodeNamespace) {
        error = "the document is no DataType document";
        return E_FAIL;
    }
    OpenIF scope(true);
    OIDataType component(&scope);
    char ident[kIdentLength];
    CStringToIdent(name, ident);
    auto type = std::make_unique<StructType>(ident);
    HRESULT result = ReadDataType(component, root, *type, *container);
    if (SUCCEEDED(result) && type->GetName().IsEmpty()) {
        component.SetErrorWithText(OI_E_NAME, "", kOIMsgBadName);
        result = OI_E_NAME;
    }
    if (SUCCEEDED(result) && container->FindObjType(type->OwnIdent(), kIdClassData) != nullptr) {
        component.SetErrorWithText(OI_E_ALREADYEXIST, type->GetName() + " ", kOIMsgNameInUse);
        result = OI_E_ALREADYEXIST;
    }
    if (FAILED(result)) {
        error = component.GetMessage();
        if (error.IsEmpty())
            error.Format("error 0x%08X", static_cast<unsigned>(result));
        return result;
    }
    container->InsertDataType(type.release());
    return S_OK;
}

void RegisterBuiltInTypeCreator() {
    SetBuiltInTypeCreator(&gOIBuiltInTypeCreator);
}
