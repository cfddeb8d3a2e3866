#pragma once
// The placeholder types that instances are bound to when their type is missing ("<Undefined>") or
// would contain itself ("<Recursive>"): one of each for every id class but functions, created once at
// module set-up and never freed. The module placeholders carry a drawing for the diagram editor.

#include <string>

// Creates both sets and enters them in the placeholder table (the earlier ones are forgotten, not
// freed: instances may still point at them).
void CreatePlaceholderTypes();

// The graphic definitions of the module placeholders around a caption: a square with the caption in
// its lower band and a question mark above, or the caption under four nested rectangles.
std::string UndefinedModuleDrawing(const std::string& caption);
std::string RecursiveModuleDrawing(const std::string& caption);
