#pragma once
// Runs key scripts: the registration texts a program carries, written in a small language of our own,
// against a key store, to register or to remove what they describe.
//
// A script is a list of keys and values, relative to the store it runs against:
//
//     # A comment runs to the end of the line.
//     keep CLSID {                          # never removed
//         fresh "{45902D56-...}" {          # removed and written anew on registration
//             @ = "TavOpenIF Class"         # the key's default value
//             AppID = "{69255D42-...}"      # a named value
//             LocalServer32 { @ = "%MODULE%" }
//         }
//     }
//
// A key is an optional mode word, a name and a block; a value is a name, "=" and a quoted text. Names
// are bare words (no blanks, braces, "=", quotes or "#") or quoted texts; "@" names the default value.
// Quoted texts may hold \" and \\. "%NAME%" in names and texts stands for a replacement given by the
// caller (names compared without regard to case); "%%" is one "%". Replacements are made after the
// script is read, so a replacement's own quotes and percent signs are taken as they are.
//
// Registration creates each key (a "fresh" key is first deleted with everything below it) and sets
// its values. Removal deletes "fresh" keys with everything below them, leaves "keep" keys in place,
// and deletes a key without mode word after its keys, when neither keys nor values other than the
// script's own are left in it. Keys that are missing at removal are passed over.

#include "platform/registry/registry.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::registry {

using Replacements = std::vector<std::pair<std::string, std::string>>;

enum class ScriptAction { Register, Remove };

struct ScriptResult {
    WinError error = platform::os::kErrorSuccess;
    // What went wrong, with the script's line for a fault in the script; empty on success.
    std::string problem;
};

// Reads the whole script first: a script with a fault changes nothing (kErrorInvalidData), and a
// store that cannot be written changes nothing either; the changes are written as one.
ScriptResult RunKeyScript(Root root, std::string_view script, ScriptAction action,
                          const Replacements& replacements);

} // namespace platform::registry
