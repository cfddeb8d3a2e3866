#pragma once
// The code-block elements read into model code blocks: the text of ST, FBD and LD blocks, the
// instruction-list text built from its rows, the function diagram's stored XML text, and the
// operations that create or replace one code block of a POU from a document.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <cstdint>
#include <string>

class CodeBlockType;
class MessageBucket;
class OIComponent;
class OIContentBuilder;
class OpenIF;
class POUType;
namespace platform::xml {
class Node;
}

// The automation's code-block kinds.
inline constexpr int32_t OI_ST = 0;
inline constexpr int32_t OI_SFC = 1;
inline constexpr int32_t OI_FBD = 2;
inline constexpr int32_t OI_LD = 3;
inline constexpr int32_t OI_IL = 4;
inline constexpr int32_t OI_FD = 5;

// The "ST_Code" text with line feeds completed to CR LF; empty without one.
CString ReadTextCodeBlock(const platform::xml::Node& element);
// One line per row, each ended by CR LF; CR LF alone without rows.
CString ReadILCodeBlock(const platform::xml::Node& element);
// The first child serialised, without the declarations of the two schema namespaces.
CString ReadFDCodeBlock(const platform::xml::Node& element);

// The "CodeBlocks" list of a POU element: one block per code-block child, in document order, into the
// builder, whose commit replaces the owner's blocks. Only the first 100 children are looked at (any
// other child counts but is passed over); names and counts are the commit's matter. An invalid
// sequence throws OpenIFError, which ends the enclosing read.
void ReadCodeBlocks(OIComponent& component, const platform::xml::Node& element, OIContentBuilder& builder);

// Creates (existing null, the block named name) or replaces (named by the document) one code block of
// the kind in the owner from a document whose root is that kind's element. S_OK, or a failure with
// the component's text and nothing changed.
HRESULT SetCodeBlockContent(OIComponent& component, int32_t kind, CodeBlockType* existing, POUType& owner,
                            const CString& name, const CString& content, MessageBucket& bucket);
// SetCodeBlock: the block at "unit.POU.block" replaced by the document's block of the same language.
HRESULT SetCodeBlock(OpenIF* scope, const CString& codeBlockPath, const CString& content,
                     std::u16string* messages);
// NewCodeBlock: a new block of the kind and name in the POU at the path.
HRESULT NewCodeBlock(OpenIF* scope, const CString& pouPath, int32_t kind, const CString& name,
                     const CString& content, std::u16string* messages);
