#pragma once
// Reading a "ProjectConstants" document into an edit tree, and loading one into the project's tree
// only when the whole document reads and checks, so that a damaged document changes nothing.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class IProjectConstant;
class LibraryUnit;
class ProjConstEditNode;
struct ProjConstDocumentHeader;

// The edit tree of the document's constants, or null with the fault in error (naming the element).
// The header receives the root's "Guid" and "SaveDate" when they read.
std::unique_ptr<ProjConstEditNode>
ReadProjectConstantsXML(std::string_view text, ProjConstDocumentHeader& header, std::string& error);

// Reads, checks and applies the document to the root for the owner (null library: the project's
// overrides). On any fault the root is left as it was and error holds the reason; check messages
// follow "Project Constants have not been set due to the following errors".
bool LoadProjectConstantsXML(IProjectConstant* root, LibraryUnit* library, std::string_view text,
                             ProjConstDocumentHeader& header, std::string& error);
