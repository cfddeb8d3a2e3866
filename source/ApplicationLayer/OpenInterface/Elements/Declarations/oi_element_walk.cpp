#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_element_walk.h"

#include "runtime/base/super_str.h"
#include "source/ApplicationLayer/OpenInterface/Elements/Declarations/oi_declarations.h"
#include "source/DataLayer/AppObjects/POU/Types/obj_type.h"

OIChildCursor::OIChildCursor(const platform::xml::Node& element) : current_(FirstChildElement(element)) {}

platform::xml::Node OIChildCursor::Take(const char* name) {
    if (!current_ || current_.Name() != name)
        return platform::xml::Node();
    platform::xml::Node taken = current_;
    current_ = NextElementSibling(current_);
    return taken;
}

void ApplyTypeDescription(ObjType& type, const platform::xml::Node& description) {
    SuperStr text = nullptr;
    if (description) {
        const CString read = ReadDescriptionText(description);
        if (!read.IsEmpty())
            CStringToSuperString(read, &text);
    }
    type.SetDescription(text);
}
