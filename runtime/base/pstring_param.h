#pragma once
// Passes a string argument between class-based code and the older modules: the argument is kept both
// as a framework string and as a counted string, and an out-argument can be handed to an older module
// as a pString to fill.

#include "runtime/base/cstring.h"
#include "runtime/base/pstring.h"

class PStringParam {
public:
    explicit PStringParam(uint32_t extra = 0) : extra_(extra) {}
    ~PStringParam();
    PStringParam(const PStringParam&) = delete;
    PStringParam& operator=(const PStringParam&) = delete;

    void SetText(const CString& text);
    void SetText(const char* text);
    // s must not be nil.
    void SetString(const CountedString* s);
    // Created empty with maximum 100 when there is none yet.
    pString GetValueString();
    // A fresh scratch string of maximum 200 for an older module to fill (or replace).
    pString* PrepareOut();
    // Takes over what the older module left in the out-argument.
    void Commit();

    const CString& GetText() const { return text_; }
    uint32_t GetExtra() const { return extra_; }

private:
    pString value_ = nullptr;   // owned
    pString pending_ = nullptr; // not owned
    pString scratch_ = nullptr; // owned
    CString text_;
    uint32_t extra_;
};
