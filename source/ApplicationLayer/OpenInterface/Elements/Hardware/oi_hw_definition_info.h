#pragma once
// The HWDefinitionInfo document: what a hardware type's parsed definition says of its channels,
// parameters, configuration areas and unit-status bits, for clients and the hardware editors' dialogs.

#include "runtime/base/hresult.h"

class HWType;
class OpenIF;
class XMLTextWriter;

// A document of its own in document mode (or without scope), else the element in the caller's text.
// E_FAIL when the definition cannot be read; the text written so far is still well formed.
HRESULT GetHardwareDefinitionInfo(OpenIF* scope, const HWType* type, XMLTextWriter& writer);
