#pragma once
// The communication variables of a program, diagram or single control module in documents: the
// "CommVariable" element and its list, written and read in one place.

#include <cstdint>

class CommunicationVariable;
class ObjInst;
struct DeclarationRow;
class OIComponent;
class OIContentBuilder;
class POUType;
class XMLTextWriter;
namespace platform::xml {
class Node;
}

// Identity, attribute group (no write permission, no authentication level), Direction, IPAddress,
// IntervalTime, Priority, ISPValue, ExpectedSIL, UniqueID, AcknowledgeGroup and the description.
// Standalone: a new document in document mode.
void WriteCommVariable(XMLTextWriter& writer, const OIComponent& component,
                       const CommunicationVariable& variable, bool standalone);
void WriteCommVariables(XMLTextWriter& writer, const OIComponent& component, const POUType& owner);

// The list road: every child of "CommVariables" in document order (each counts for the positions
// of the messages) becomes a communication variable of the builder's owner, which then takes the
// child's "TypeGuid"; a refused one leaves its messages. In an owner of a SIL level a variable that
// does not give "AcknowledgeGroup" itself gets the group "0". A "UniqueID" that is no unsigned
// 32-bit number throws (the caller's read fails).
void ReadCommVariables(const platform::xml::Node& element, OIContentBuilder& builder);

// The texts of one "CommVariable" element (the acknowledge group "0" for a SIL owner when the
// element does not give it) and its unique identity; throws on a UniqueID that is no unsigned 32-bit
// number. The single road of the declaration operations shares it.
DeclarationRow ReadCommVariableRow(const platform::xml::Node& element, bool silOwner, uint32_t& uniqueId);
void SetCommVariableUniqueId(ObjInst& variable, uint32_t uniqueId);
// Programs, single diagrams and single control modules placed directly in the application's root.
bool HoldsCommVariables(const POUType& owner);
