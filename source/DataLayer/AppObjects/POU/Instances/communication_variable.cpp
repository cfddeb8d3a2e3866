#include "source/DataLayer/AppObjects/POU/Instances/communication_variable.h"

#include "source/DataLayer/AppObjects/POU/Base/pou_visitor.h"

CommunicationVariable::CommunicationVariable(const char* ident) : DataInst(ident) {
    remoteValue_.Value.u = 0;
    SetAttributes(GetAttributes() | kAttrCommunication);
}

CommunicationVariable::CommunicationVariable(const CommunicationVariable& other)
    : DataInst(other), ipAddress_(other.ipAddress_), ispValue_(other.ispValue_),
      remoteText_(other.remoteText_), remoteValue_(DuplicateTaggedValue(other.remoteValue_)),
      direction_(other.direction_), intervalTime_(other.intervalTime_), priority_(other.priority_) {
    for (int i = 0; i < 4; ++i)
        values_[i] = other.values_[i];
}

CommunicationVariable::~CommunicationVariable() {
    FreeTaggedValue(remoteValue_);
}

ObjInst* CommunicationVariable::Clone() const {
    return new CommunicationVariable(*this);
}

void* CommunicationVariable::Accept(IPOUVisitor& visitor) {
    return visitor.VisitCommunicationVariable(this);
}

void CommunicationVariable::AdjustToType(ObjType* type) {
    if (IsIOType(type))
        SetAttributes(GetAttributes() | kAttrCommunication | kAttrIO);
}

int32_t CommunicationVariable::GetDataSize() const {
    return TypeSize() + 3;
}

CString CommunicationVariable::GetDirectionString() const {
    if (direction_ == 0)
        return "in";
    if (direction_ == 1)
        return "out";
    return CString();
}
