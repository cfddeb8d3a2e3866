#pragma once
// What the declarations of types and instances share in documents: the type header, the identity of
// an instance, the attribute group of data instances and descriptions, written and read in one place
// so that a document read back writes the same text.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <cstdint>
#include <string>

class DataInst;
class ObjInst;
class ObjType;
class OIComponent;
class TypeDefs;
class XMLTextWriter;
namespace platform::xml {
class Node;
}

// The parts of the data-instance attribute group a writer asks for.
enum OIDataInstParts : uint32_t {
    kOIAttributeText = 1,
    kOIInitialValue = 2,
    kOIPermissions = 4,
};

// The name as a 32-character identifier; false for an empty, too long or malformed name.
bool IdentFromName(const std::string& name, char* ident);
// The attribute flags as words ("constant state retain nosort"); empty when none is set.
std::string AttributeWordsText(const DataInst& inst);
// Sets the attribute flags from the words; false (and nothing changed) on an unknown word.
bool ApplyAttributeWords(const std::string& text, DataInst& inst);

// Name, Protected, Hidden, Scope, Guid, ProductMask.
void WriteTypeAttributes(XMLTextWriter& writer, const OIComponent& component, const ObjType& type);
// Name, Type, TypeGuid, AccessLevel, SafetyType.
void WriteInstanceAttributes(XMLTextWriter& writer, const OIComponent& component, const ObjInst& inst);
// The attribute group with the parts asked for; a communication variable has no write permission
// and authentication level.
void WriteDataInstAttributes(XMLTextWriter& writer, const DataInst& inst, uint32_t parts, bool commVariable);
// Nothing for an empty instance description; a type always gets its element, empty or not.
void WriteInstanceDescription(XMLTextWriter& writer, const ObjInst& inst);
void WriteTypeDescription(XMLTextWriter& writer, const ObjType& type);

// Readers of a validated document: the type header (S_OK, or a failure with the component's error
// set), the instance identity and attribute group (false with the reason on a text the model cannot
// hold), and the text of a Description element with CR LF line ends.
HRESULT ReadTypeHeader(OIComponent& component, const platform::xml::Node& node, ObjType& type);
bool ReadDataInstDeclaration(const platform::xml::Node& node, TypeDefs& container, DataInst& inst,
                             CString& reason);
CString ReadDescriptionText(const platform::xml::Node& node);
