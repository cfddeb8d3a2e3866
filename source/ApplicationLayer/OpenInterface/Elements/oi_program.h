#pragma once
// The programs of an application in documents: a single program type with its one instance in the
// root module, written as "Program" and read back as a whole, replacing the program's content.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <string>

class MessageBucket;
class OIComponent;
class OpenIF;
class POUType;
class ProgInst;
class SourceCodeUnit;
class XMLTextWriter;
namespace platform::xml {
class Node;
}

// Standalone: a new document in document mode. With full content the program's declarations, init
// values and code follow the attributes.
// A rest path walks below the program's type to the instance it names.
void WriteProgram(XMLTextWriter& writer, const OIComponent& component, const ProgInst& program,
                  bool standalone, const CString& restPath = CString(), int32_t depth = -1);
void WritePrograms(XMLTextWriter& writer, const OIComponent& component, const POUType& root, int32_t depth = -1);

// Reads a "Program" element into the program: its attributes, then the known children in their
// order (one standing out of order ends the reading of those due before it), replacing the content
// as a whole. A failure leaves the program as it was.
HRESULT ReadProgram(OIComponent& component, const platform::xml::Node& element, ProgInst& program,
                    MessageBucket& bucket);
// Parses and validates the text, whose root must be "Program", and reads it.
HRESULT ReadProgramDocument(OIComponent& component, const CString& content, ProgInst& program,
                            MessageBucket& bucket);

// The automation operations; messages receives the messages document (the empty text when the
// operation fails before the document is read).
HRESULT GetProgram(OpenIF* scope, const CString& programPath, XMLTextWriter& writer);
// The worker (also for the insert operation, which gives no content): the application's checks, the
// new program, then its content; a content that fails deletes the new program again. The new program's
// type becomes the scope's object in work; createdProgram (when given) receives the new program.
HRESULT NewProgramIn(OIComponent& component, const CString& name, SourceCodeUnit* application,
                     const CString& content, std::u16string& messages, ProgInst** createdProgram);
HRESULT NewProgram(OpenIF* scope, const CString& programName, SourceCodeUnit* application,
                   const CString& programContent, std::u16string* messages);
HRESULT SetProgram(OpenIF* scope, const CString& programPath, const CString& programContent,
                   std::u16string* messages);
// The storage's road: the program passed, read in the storage's form.
HRESULT SetProgramFromStorage(OpenIF* scope, ProgInst& program, const CString& content,
                              std::u16string* messages, CString* errorText);
