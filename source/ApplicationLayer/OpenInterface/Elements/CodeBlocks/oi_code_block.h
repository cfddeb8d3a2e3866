#pragma once
// The code of a POU type as documents: one code block (Structured Text, Instruction List, FBD and LD
// kept as Structured Text, SFC, function diagram) and the "CodeBlocks" list that ends every POU type
// element.

#include "runtime/base/hresult.h"

class CString;
class CodeBlockType;
class OIComponent;
class OpenIF;
class POUType;
class XMLTextWriter;

// Standalone: a new document in document mode. An SFC block without a sequence writes nothing.
void WriteCodeBlock(XMLTextWriter& writer, const OIComponent& component, const CodeBlockType& block,
                    bool standalone);
// Every block of the type in list order; an empty element for a type without code.
void WriteCodeBlocks(XMLTextWriter& writer, const OIComponent& component, const POUType& type);
// In source-code form only: "GeneratedVariables" with the variables that the sequences of the type's
// SFC code blocks generate (an empty element for a type without any).
void WriteGeneratedVariables(XMLTextWriter& writer, const OIComponent& component, const POUType& type);
// What ends the content of a single POU type: the generated variables when the scope asks for them,
// the instance-specific init values when there are any, the code blocks.
void WriteTypeCodeTail(XMLTextWriter& writer, const OIComponent& component, const POUType& type);

// The code block at "type path.block name" as a document (document mode of the scope).
HRESULT GetCodeBlock(OpenIF* scope, const CString& codeBlockPath, XMLTextWriter& writer);
