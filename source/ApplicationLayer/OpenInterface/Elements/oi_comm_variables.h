#pragma once
// The communication variables of a program, diagram or single control module in documents: the
// "CommVariable" element and its list, written and read in one place.

class CommunicationVariable;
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
