#include "source/DataLayer/cc_objects/Base/persistent_source.h"

#include "runtime/system/xml/xml_text_writer.h"
#include "runtime/system/xml/xml_utility.h"

CString& IPersistentSource::GetXMLText(CString& text) {
    XMLTextWriter writer;
    writer.StartDocument();
    WriteXML(writer);
    text = CString(writer.GetText().c_str());
    return text;
}

bool IPersistentSource::ReadXMLText(const CString& text) {
    XMLUtility utility;
    const XMLNode root = utility.LoadXML(std::string_view(text.GetString(), text.GetLength()));
    return ReadXML(root);
}
