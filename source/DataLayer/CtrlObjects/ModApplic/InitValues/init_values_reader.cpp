#include "source/DataLayer/CtrlObjects/ModApplic/InitValues/init_values_reader.h"

#include "source/DataLayer/CtrlObjects/ModApplic/InitValues/is_data_collection.h"

#include <memory>

namespace {

// The element's name without its namespace prefix.
CString LocalName(const XMLNode& node) {
    const CString name = XMLUtility::GetNodeName(node);
    const int colon = name.Find(':');
    return colon < 0 ? name : name.Mid(colon + 1);
}

CString TrimmedAttribute(const XMLNode& node, const char* name) {
    CString text = XMLUtility::GetAttributeValue(node, name);
    text.Trim();
    return text;
}

} // namespace

ISDataCollection* ReadInitValuesXML(const XMLNode& element, POUType* owner) {
    if (!element || element.Type() != platform::xml::NodeType::Element || LocalName(element) != "InitValues")
        return nullptr;
    auto collection = std::make_unique<ISDataCollection>(owner);
    collection->ClearModified();
    ISDataPOU* record = nullptr;
    CString previousPath;
    for (XMLNode child = element.FirstChild(); child; child = child.NextSibling()) {
        if (child.Type() != platform::xml::NodeType::Element)
            continue;
        const CString path = XMLUtility::GetAttributeValue(child, "POUPath");
        if (path != previousPath)
            record = collection->Find(path);
        if (record == nullptr) {
            auto fresh = std::make_unique<ISDataPOU>(path);
            if (!collection->Insert(fresh.get()))
                return nullptr;
            record = fresh.release();
        }
        previousPath = path;
        record->AddValue(TrimmedAttribute(child, "Name"), TrimmedAttribute(child, "Value"));
    }
    collection->SetModified(false);
    return collection.release();
}
