#pragma once
// What the file walks share. They step through document elements only. A walk that expects an element the
// document lacks raises WalkError, which ends the whole collection with "COM error".

#include "platform/xml/xml.h"
#include "runtime/base/cstring.h"

class CVersion;

#include <stdexcept>

namespace file_walk_detail {

class WalkError : public std::runtime_error {
public:
    WalkError() : std::runtime_error("missing element") {}
};

inline platform::xml::Node SkipToElement(platform::xml::Node node) {
    while (node && node.Type() != platform::xml::NodeType::Element)
        node = node.NextSibling();
    return node;
}

inline platform::xml::Node FirstElement(const platform::xml::Node& parent) {
    return parent ? SkipToElement(parent.FirstChild()) : platform::xml::Node();
}

inline platform::xml::Node NextElement(const platform::xml::Node& node) {
    return node ? SkipToElement(node.NextSibling()) : platform::xml::Node();
}

// The element the walk cannot go on without.
inline const platform::xml::Node& Required(const platform::xml::Node& node) {
    if (!node)
        throw WalkError();
    return node;
}

// The element of that name below the root ("./tav:" + name); null, after the report "Could not find
// node " + name, when there is none.
platform::xml::Node SelectReported(const platform::xml::Node& root, const char* name);

// A unit's base name: Name-major-minor-revision.
CString UnitBaseName(const CString& name, const CVersion& version);

// The workplace folder a latest-output marker of the folder names; false when the marker cannot be
// read or names no plain folder name.
bool ReadWorkplaceMarker(bool (*reader)(const CString&, CString&), const CString& folder, CString& workplace);

} // namespace file_walk_detail
