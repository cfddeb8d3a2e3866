#include "source/DataLayer/AppObjects/POU/Instances/signal.h"

#include "runtime/base/list.h"
#include "runtime/base/super_str.h"
#include "source/DataLayer/AppObjects/POU/Base/pou_visitor.h"

Signal::Signal(const Signal& other)
    : HeapObj(), name_(other.name_), memberPath_(other.memberPath_), value_(other.value_),
      text_(other.text_) {
    if (other.description_ != nullptr)
        DuplicateSuperString(other.description_, &description_);
}

Signal::~Signal() {
    TakeOut(this);
    DisposeSuperString(&description_);
}

Signal* Signal::Clone() const {
    return new Signal(*this);
}

void* Signal::Accept(IPOUVisitor& visitor) {
    return visitor.VisitSignal(this);
}

void Signal::SetDescription(void* text) {
    if (text == description_)
        return;
    DisposeSuperString(&description_);
    description_ = text;
}
