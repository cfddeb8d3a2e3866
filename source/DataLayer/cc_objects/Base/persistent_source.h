#pragma once
// Settings objects kept as XML: each writes its element into an open writer and reads it back from a
// node; whole documents go through the two shared forms.

#include "runtime/base/cstring.h"

class XMLTextWriter;
namespace platform::xml {
class Node;
}

class IPersistentSource {
public:
    virtual ~IPersistentSource() = default;

    virtual bool WriteXML(XMLTextWriter& writer) = 0;
    // A whole document: the header, then the object's element.
    virtual CString& GetXMLText(CString& text);
    // Replaces the object's content with what the node holds.
    virtual bool ReadXML(const platform::xml::Node& node) = 0;
    // Loads the text and reads its root element; false for a text that does not load.
    virtual bool ReadXMLText(const CString& text);
};
