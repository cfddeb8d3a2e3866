#pragma once
// The init values that the user set for variables inside one instance of a single type's instance
// tree: the instance's path and its name and value pairs. The collections of a type belong to the
// project model.

#include "runtime/base/cstring.h"

#include <cstdint>
#include <vector>

// One init value: a variable's name and its value text.
struct ISInitVal {
    CString name;
    CString value;
};

// Status values of a record's path after the instance structure changed.
inline constexpr int32_t kPathStatusGood = 0;

class ISDataPOU {
public:
    explicit ISDataPOU(const CString& path = CString()) : path_(path) {}
    virtual ~ISDataPOU() = default;
    // Path and init values; the second text, the numbers, flag and status start afresh.
    ISDataPOU(const ISDataPOU& other) : path_(other.path_), values_(other.values_) {}
    ISDataPOU& operator=(const ISDataPOU&) = delete;

    const CString& GetPath() const { return path_; }
    void SetPath(const CString& path) { path_ = path; }
    const CString& GetSecondText() const { return secondText_; }
    void SetSecondText(const CString& text) { secondText_ = text; }
    int32_t GetNumber(int index) const { return numbers_[index & 1]; }
    void SetNumber(int index, int32_t value) { numbers_[index & 1] = value; }
    bool GetFlag() const { return flag_; }
    void SetFlag(bool on) { flag_ = on; }
    int32_t GetStatus() const { return status_; }
    void SetStatus(int32_t status) { status_ = status; }

    const std::vector<ISInitVal>& GetValues() const { return values_; }
    void AddValue(const CString& name, const CString& value) { values_.push_back({name, value}); }
    void ClearValues() { values_.clear(); }

private:
    CString path_;
    CString secondText_;
    int32_t numbers_[2] = {-1, -1};
    bool flag_ = false;
    std::vector<ISInitVal> values_;
    int32_t status_ = kPathStatusGood;
};
