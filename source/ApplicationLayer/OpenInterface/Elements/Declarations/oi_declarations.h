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
struct DeclarationRow;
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

// A node of a control-module type's graphics: its dotted name (the first part names the declaration
// it belongs to), the name it shows and its position.
struct OIGraphNode {
    std::string name;
    std::string displayName;
    double x = 0;
    double y = 0;
    // A parameter's automatic terminal: the side in displayName, no position; never written back as
    // a node.
    bool autoPoint = false;
};

// The scope's compact form while the component writes no full content: optional attributes are left
// out.
bool IsReducedForm(const OIComponent& component);
// Whether the node's name starts with the declaration's name (case-sensitive) before its first dot.
bool GraphNodeBelongsTo(const OIGraphNode& node, const ObjInst& inst);
// A GraphNode element with the name given and the node's position.
void WriteGraphNode(XMLTextWriter& writer, const std::string& name, const OIGraphNode& node);
// "GraphNode" (Name, X, Y) from a validated element; X and Y as numbers in the classic locale, 0 for a
// text that does not start with one.
OIGraphNode ReadGraphNode(const platform::xml::Node& node);

// The next element after a node (text between them passed over), and the first child element.
platform::xml::Node NextElementSibling(const platform::xml::Node& node);
platform::xml::Node FirstChildElement(const platform::xml::Node& node);
// The text of a leading "Description" child into description (left when there is none); the child
// element after it, or the first child element.
platform::xml::Node ReadLeadingDescription(const platform::xml::Node& element, CString& description);
// "BatchProperty" of a variable or parameter: always for a control-module owner, for a diagram type
// only when the batch word is set, else not at all.
void WriteBatchProperty(XMLTextWriter& writer, const DataInst& inst, const ObjType& owner);

// An attribute's text; empty when the element does not carry it.
CString OIAttributeText(const platform::xml::Node& node, const char* name);
// Texts of a declaration row: ReadPermission, WritePermission and AuthenticationLevel; AccessLevel and
// SafetyType.
void ReadPermissionTexts(const platform::xml::Node& node, DeclarationRow& row);
void ReadAccessTexts(const platform::xml::Node& node, DeclarationRow& row);
// "TypeGuid" into the instance: the GUID when the text parses, zero otherwise.
void ReadTypeGuid(const platform::xml::Node& node, ObjInst& inst);

// The name as a 32-character identifier; false for an empty, too long or malformed name.
bool IdentFromName(const std::string& name, char* ident);
// The attribute flags as words ("constant state retain nosort"); empty when none is set.
std::string AttributeWordsText(const DataInst& inst);
// Sets the attribute flags from the words; false (and nothing changed) on an unknown word.
bool ApplyAttributeWords(const std::string& text, DataInst& inst);

// Name, Protected, Hidden, Scope, Guid, ProductMask, the change time, version information and
// EncPassword.
void WriteTypeAttributes(XMLTextWriter& writer, const OIComponent& component, const ObjType& type);
// In the storage's form and not compact: "EncPassword", the protected form of the password of the
// type's unit, when it has one (the plain password is never at hand, and no automation client gets
// even the protected form).
void WriteEncPassword(XMLTextWriter& writer, const OIComponent& component, const ObjType& type);
// "TypePath", the bound type's path across the project: outside the storage's form, for a type that is
// not the undefined placeholder, not reduced.
void WriteTypePath(XMLTextWriter& writer, const OIComponent& component, const ObjType* bound);
// Name, Type, TypeGuid (not reduced), TypePath, AccessLevel and SafetyType (neither for a
// communication variable nor reduced).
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
// With the scope's save dates: both change stamps of the type from "InternalChangeTime" (zero when
// the attribute is empty or absent; a text that does not parse leaves them).
void ReadInternalChangeTime(const OIComponent& component, const platform::xml::Node& node, ObjType& type);
bool ReadDataInstDeclaration(const platform::xml::Node& node, TypeDefs& container, DataInst& inst,
                             CString& reason);
CString ReadDescriptionText(const platform::xml::Node& node);
