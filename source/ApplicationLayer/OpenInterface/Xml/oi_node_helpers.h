#pragma once
// Small helpers on the nodes of parsed documents that the readers, the writers and the storage
// share.

#include <string>
#include "platform/xml/xml.h"

class CString;

// The node's own text: its text and CDATA children joined in order, so that a comment or a CDATA
// section splitting the text loses none of it; empty without such children.
std::string ElementOwnText(const platform::xml::Node& node);
// The node's own text with every line feed that no carriage return precedes completed to CR LF.
void GetElementText(CString& text, const platform::xml::Node& node);
// Inserts a carriage return before every line feed that is not already preceded by one.
void CompleteLineFeeds(CString& text);

// Whether two nodes carry the same content: both missing, or the same kind and name, the same
// attributes in the same order with the same values, and, when deep, the same children in order
// (text by value, other nodes compared deep).
bool XmlNodesEqual(const platform::xml::Node& a, const platform::xml::Node& b, bool deep);

// A schema boolean's true texts: "1" or "true".
bool IsSchemaTrue(const std::string& text);

// Removes every comment below the node, at any depth; processing instructions and text stay.
void RemoveComments(const platform::xml::Node& node);

// Whether the text holds a character above 127; the identifier around the first one, with its start
// and end positions (end exclusive), at least that character. Without one: false, -1, -1 and empty.
bool FindNonAsciiIdentifier(const CString& text, int& start, int& end, CString& identifier);
