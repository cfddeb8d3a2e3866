#pragma once
// The one common file of the system: a unit with its own file extension and no name or folder,
// created at module start.

#include "source/DataLayer/CtrlObjects/ModApplic/Units/file_organization_unit.h"

class CommonFile final : public FileOrganizationUnit {
public:
    MODEL_HEAP_ALLOCATION(vFileOrganizationUnit)
    explicit CommonFile(const char* extension);
    CommonFile(const CommonFile&) = delete;

    bool IsCommonFile() const override { return true; }
    CString GetFileExtension() const override { return extension_; }
    CString GetSourceCodePath() const override { return CString(); }
    void MarkChanged() override {}
    ChangeStamp& GetChangeStamp() override { return stamp_; }
    void Accept(IFOUVisitor&) override {}

private:
    CString extension_;
    ChangeStamp stamp_;
};

// The common file, created at module start; null before.
CommonFile* GetCommonFile();
void SetCommonFile(CommonFile* file);
