#pragma once
// A variable that a single program, module or diagram exchanges with other controllers.

#include "source/DataLayer/AppObjects/POU/Instances/data_inst.h"

class CommunicationVariable final : public DataInst {
public:
    MODEL_HEAP_ALLOCATION(vCommunicationVariable)
    explicit CommunicationVariable(const char* ident);
    ~CommunicationVariable() override;

    ObjInst* Clone() const override;
    void* Accept(IPOUVisitor& visitor) override;
    bool IsCommunicationVariable() const override { return true; }
    bool IsValueKind() const override { return false; }
    int32_t GetDataSize() const override;

    // "in", "out", or an empty text for another direction.
    CString GetDirectionString() const;

    const CString& GetIPAddress() const { return ipAddress_; }
    void SetIPAddress(const CString& text) { ipAddress_ = text; }
    const CString& GetISPValue() const { return ispValue_; }
    void SetISPValue(const CString& text) { ispValue_ = text; }
    const CString& GetRemoteText() const { return remoteText_; }
    void SetRemoteText(const CString& text) { remoteText_ = text; }
    const TaggedValue& GetRemoteValue() const { return remoteValue_; }
    int32_t GetDirection() const { return direction_; }
    void SetDirection(int32_t direction) { direction_ = direction; }
    int32_t GetIntervalTime() const { return intervalTime_; }
    void SetIntervalTime(int32_t code) { intervalTime_ = code; }
    int32_t GetPriority() const { return priority_; }
    void SetPriority(int32_t priority) { priority_ = priority; }
    int32_t GetCommValue(int index) const { return values_[index & 3]; }
    void SetCommValue(int index, int32_t value) { values_[index & 3] = value; }

protected:
    void AdjustToType(ObjType* type) override;

private:
    CommunicationVariable(const CommunicationVariable& other);

    CString ipAddress_;
    CString ispValue_;
    CString remoteText_{"auto"};
    TaggedValue remoteValue_{kValUndefined, {}};
    int32_t direction_ = 0;
    int32_t intervalTime_ = 2;
    int32_t priority_ = 0;
    int32_t values_[4] = {0, 0, 3, 0};
};
