#pragma once
// The names a client's document gives the members and code blocks of one POU element, checked before
// anything of the POU changes. Parameters, variables, communication variables and instances share one
// set of names, the code blocks another; within a set a name stands once, compared without regard to
// case. A member name has at most 32 characters, a code-block name at most 24 and is an identifier. The
// storage's documents are taken as they stand.

namespace platform::xml {
class Node;
}
class OIComponent;

// OpenIFError with the name and text 21085 (OI_E_ALREADYEXIST) for a name given twice, text 21029
// (OI_E_NAME) for one too long or no code-block name.
void CheckOIMemberNames(const OIComponent& component, const platform::xml::Node& element);
