#pragma once
// The kinds of hardware library files. A type holds its definition file, firmware, update image,
// protocol-handler binary and help file in members and its index and controller protocol-handler files
// in lists; the library holds its help file, icons and device-import files, and an import file its
// configuration file.

#include "source/DataLayer/cc_objects/HWLibrary/hw_object.h"

class HWDFile : public HWFileObject {
public:
    TYPED_HEAP_ALLOCATION(vHWDFile)
    explicit HWDFile(const CString& name);
    ~HWDFile() override;
    HWObject* Clone() const override;
    bool IsHWDFile() const override { return true; }
    void Accept(IHWObjectVisitor& visitor) override { visitor.VisitHWDFile(this); }
    CString GetElementName() const override { return "HWDefinitionFile"; }
    CString GetDefaultExtension() const override { return "hwd"; }
    // A new value tells the readers to load the definition again.
    void SetTimeStamp(const TimeValue& stamp) override;

    bool NeedsReload() const { return m_bReload != 0; }
    void SetReload(bool on) { m_bReload = on ? 1 : 0; }
    // Has the definition parser read the file (flag: the owner type has type information already); the
    // file needs a reload exactly when the parse failed.
    HRESULT Parse(bool flag);

private:
    uint8_t m_bReload = 1;
};

class PHTavrinFile : public HWFileObject {
public:
    TYPED_HEAP_ALLOCATION(vPHTavrinFile)
    explicit PHTavrinFile(const CString& name);
    ~PHTavrinFile() override;
    HWObject* Clone() const override;
    bool IsPHTavrinFile() const override { return true; }
    void Accept(IHWObjectVisitor& visitor) override { visitor.VisitPHTavrinFile(this); }
    CString GetElementName() const override { return "PHTavrinFile"; }
    CString GetDefaultExtension() const override { return "dll"; }
    void SetTimeStamp(const TimeValue& stamp) override;

    bool NeedsReload() const { return m_bReload != 0; }
    void SetReload(bool on) { m_bReload = on ? 1 : 0; }

private:
    uint8_t m_bReload = 1;
};

class PHControllerFile : public HWFileObject {
public:
    TYPED_HEAP_ALLOCATION(vPHControllerFile)
    explicit PHControllerFile(const CString& name);
    ~PHControllerFile() override;
    HWObject* Clone() const override;
    bool IsPHControllerFile() const override { return true; }
    void Accept(IHWObjectVisitor& visitor) override { visitor.VisitPHControllerFile(this); }
    CString GetElementName() const override { return "PHControllerFile"; }
    CString GetDefaultExtension() const override { return "bin"; }
};

class FWFile : public HWFileObject {
public:
    TYPED_HEAP_ALLOCATION(vFWFile)
    // The build version's length in the stored form.
    static constexpr int kBuildVersionLength = 46;

    explicit FWFile(const CString& name);
    ~FWFile() override;
    HWObject* Clone() const override;
    bool IsFWFile() const override { return true; }
    void Accept(IHWObjectVisitor& visitor) override { visitor.VisitFWFile(this); }
    CString GetElementName() const override { return "FWFile"; }
    CString GetDefaultExtension() const override { return "sbin"; }

    // The firmware name (else the name), version, build date and, with a library, the library's name and
    // version in brackets.
    CString GetDescription() const;
    const CString& GetBuildDate() const { return m_BuildDate; }
    void SetBuildDate(const CString& date) { m_BuildDate = date; }
    const CString& GetBuildVersion() const { return m_BuildVersion; }
    // Stored with exactly 46 characters: another length is trimmed, then cut or padded with blanks.
    void SetBuildVersion(const CString& version);
    const CString& GetFWName() const { return m_FWName; }
    void SetFWName(const CString& name) { m_FWName = name; }

protected:
    void WriteKindXML(XMLTextWriter& writer) const override;

private:
    CString m_BuildDate;
    CString m_BuildVersion;
    CString m_FWName;
};

class UpdateFile : public HWFileObject {
public:
    TYPED_HEAP_ALLOCATION(vUpdateFile)
    explicit UpdateFile(const CString& name);
    ~UpdateFile() override;
    HWObject* Clone() const override;
    bool IsUpdateFile() const override { return true; }
    void Accept(IHWObjectVisitor& visitor) override { visitor.VisitUpdateFile(this); }
    CString GetElementName() const override { return "UpdateFile"; }
    CString GetDefaultExtension() const override { return "bin"; }
};

class FWIdxFile : public HWFileObject {
public:
    TYPED_HEAP_ALLOCATION(vFWIdxFile)
    explicit FWIdxFile(const CString& name);
    ~FWIdxFile() override;
    HWObject* Clone() const override;
    bool IsFWIdxFile() const override { return true; }
    void Accept(IHWObjectVisitor& visitor) override { visitor.VisitFWIdxFile(this); }
    CString GetElementName() const override { return "FWIdxFile"; }
    CString GetDefaultExtension() const override { return "idx"; }
};

class PHIdxFile : public HWFileObject {
public:
    TYPED_HEAP_ALLOCATION(vPHIdxFile)
    explicit PHIdxFile(const CString& name);
    ~PHIdxFile() override;
    HWObject* Clone() const override;
    bool IsPHIdxFile() const override { return true; }
    void Accept(IHWObjectVisitor& visitor) override { visitor.VisitPHIdxFile(this); }
    CString GetElementName() const override { return "PHIdxFile"; }
    CString GetDefaultExtension() const override { return "idx"; }
};

class HWHelpFile : public HWLibraryFile {
public:
    TYPED_HEAP_ALLOCATION(vHWHelpFile)
    explicit HWHelpFile(const CString& name);
    ~HWHelpFile() override;
    HWObject* Clone() const override;
    bool IsHWHelpFile() const override { return true; }
    void Accept(IHWObjectVisitor& visitor) override { visitor.VisitHWHelpFile(this); }
    CString GetElementName() const override { return "HWHelpFile"; }
    CString GetDefaultExtension() const override { return "chm"; }
};

class HWIconFile : public HWLibraryFile {
public:
    TYPED_HEAP_ALLOCATION(vHWIconFile)
    explicit HWIconFile(const CString& name);
    HWObject* Clone() const override;
    bool IsHWIconFile() const override { return true; }
    void Accept(IHWObjectVisitor& visitor) override { visitor.VisitHWIconFile(this); }
    CString GetElementName() const override { return "HWIconFile"; }
    CString GetDefaultExtension() const override { return "ico"; }
};

class DIWConfigFile : public HWLibraryFile {
public:
    TYPED_HEAP_ALLOCATION(vDIWConfigFile)
    explicit DIWConfigFile(const CString& name) : HWLibraryFile(name) {}
    HWObject* Clone() const override;
    bool IsDIWConfigFile() const override { return true; }
    void Accept(IHWObjectVisitor& visitor) override { visitor.VisitDIWConfigFile(this); }
    CString GetElementName() const override { return "DIWConfigFile"; }
    // The import file's library when it belongs to one.
    HWLibraryUnit* GetHWLibrary() const override;

    DIWImportFile* GetImportFile() const { return m_pImportFile; }
    void SetImportFile(DIWImportFile* file) { m_pImportFile = file; }

private:
    DIWImportFile* m_pImportFile = nullptr;
};

class DIWImportFile : public HWLibraryFile {
public:
    TYPED_HEAP_ALLOCATION(vDIWImportFile)
    explicit DIWImportFile(const CString& name) : HWLibraryFile(name) {}
    // Destroys the configuration file and leaves the library's list.
    ~DIWImportFile() override;
    HWObject* Clone() const override;
    bool IsDIWImportFile() const override { return true; }
    void Accept(IHWObjectVisitor& visitor) override { visitor.VisitDIWImportFile(this); }
    CString GetElementName() const override { return "DIWImportFile"; }

    // Its configuration file lies in the central storage under the library's GUID, as the import file.
    GUID GetObjectGuid() const override { return GetOwnerGuid(); }
    // A configuration file named like the import file, owned by it; for an import file without one.
    DIWConfigFile* CreateDIWConfigFile();
    void DeleteDIWConfigFile();
    DIWConfigFile* GetDIWConfigFile() const { return m_pConfigFile; }
    const CString& GetParserName() const { return m_ParserName; }
    void SetParserName(const CString& name) { m_ParserName = name; }

protected:
    void WriteKindXML(XMLTextWriter& writer) const override;

private:
    DIWConfigFile* m_pConfigFile = nullptr;
    CString m_ParserName;
};
