#pragma once
// Setting the actual parameter of one formal parameter of an instance: in the instance's connection
// list for a control module outside diagrams, as a data-connection element in the function-diagram
// text for an instance inside a diagram.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

#include <string>

class OpenIF;

// connectionPath: the instance's path and the parameter name; content: a "CMConnection" document.
HRESULT SetCMConnection(OpenIF* scope, const CString& connectionPath, const CString& connectionContent,
                        std::u16string* messages);
// content: an "FDConnection" document.
HRESULT SetFDConnection(OpenIF* scope, const CString& connectionPath, const CString& connectionContent,
                        std::u16string* messages);

// The function-diagram text with the data connection of the instance's parameter set to the actual
// parameter (in: the actual parameter is the source, out: the port is). Result: S_OK with the new
// text; S_FALSE when the text holds no invocation of the instance or no data-connection section after
// its page (text unchanged); OI_E_PATH when the actual parameter names a block of the same page.
HRESULT SetDataConnectionInText(const std::string& text, const CString& instanceName,
                                const CString& parameterName, bool outputParameter,
                                const CString& actualParameter, std::string& result);
