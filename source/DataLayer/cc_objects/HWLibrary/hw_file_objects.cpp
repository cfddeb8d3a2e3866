#include "source/DataLayer/cc_objects/HWLibrary/hw_file_objects.h"

#include "runtime/base/list.h"
#include "runtime/system/xml/xml_text_writer.h"
#include "source/DataLayer/CtrlObjects/ModApplic/Units/Controllers/hw_library_unit.h"

namespace {

// The program's build version, as a firmware file records it when nothing else is known.
const char* const kDefaultBuildVersion = "6.1.1000.69";

} // namespace

// ---- Files a type holds in members ----

HWDFile::HWDFile(const CString& name) : HWFileObject(name) {
    m_Extension = GetDefaultExtension();
}

HWDFile::~HWDFile() {
    DetachFromOwner();
}

HWObject* HWDFile::Clone() const {
    return CopyOf(*this);
}

void HWDFile::SetTimeStamp(const TimeValue& stamp) {
    if (!(stamp == m_TimeStamp))
        m_bReload = 1;
    HWFileObject::SetTimeStamp(stamp);
}

PHTavrinFile::PHTavrinFile(const CString& name) : HWFileObject(name) {
    m_Extension = GetDefaultExtension();
}

PHTavrinFile::~PHTavrinFile() {
    DetachFromOwner();
}

HWObject* PHTavrinFile::Clone() const {
    return CopyOf(*this);
}

void PHTavrinFile::SetTimeStamp(const TimeValue& stamp) {
    if (!(stamp == m_TimeStamp))
        m_bReload = 1;
    HWFileObject::SetTimeStamp(stamp);
}

FWFile::FWFile(const CString& name) : HWFileObject(name) {
    m_Extension = GetDefaultExtension();
    SetBuildVersion(kDefaultBuildVersion);
}

FWFile::~FWFile() {
    DetachFromOwner();
}

HWObject* FWFile::Clone() const {
    FWFile* copy = CopyOf(*this);
    copy->m_BuildDate = m_BuildDate;
    copy->m_BuildVersion = m_BuildVersion;
    copy->m_FWName = m_FWName;
    return copy;
}

void FWFile::SetBuildVersion(const CString& version) {
    CString text = version;
    if (text.GetLength() != kBuildVersionLength) {
        text.Trim();
        if (text.GetLength() > kBuildVersionLength)
            text = text.Left(kBuildVersionLength);
        while (text.GetLength() < kBuildVersionLength)
            text += " ";
    }
    m_BuildVersion = text;
}

CString FWFile::GetDescription() const {
    CString description = m_FWName.IsEmpty() ? m_Name : m_FWName;
    CString version = m_Version;
    CString date = m_BuildDate;
    description += " " + version.Trim() + " " + date.Trim() + " ";
    if (HWLibraryUnit* library = GetHWLibrary()) {
        CString named = library->GetNamedVersion();
        description += "(" + named.Trim() + ")";
    }
    return description;
}

void FWFile::WriteKindXML(XMLTextWriter& writer) const {
    writer.AddAttribute("BuildDate", m_BuildDate.GetString());
    writer.AddAttribute("BuildVersion", m_BuildVersion.GetString());
    writer.AddAttribute("FWName", m_FWName.GetString());
}

UpdateFile::UpdateFile(const CString& name) : HWFileObject(name) {
    m_Extension = GetDefaultExtension();
}

UpdateFile::~UpdateFile() {
    DetachFromOwner();
}

HWObject* UpdateFile::Clone() const {
    return CopyOf(*this);
}

// ---- Files a type holds in lists ----

PHControllerFile::PHControllerFile(const CString& name) : HWFileObject(name) {
    m_Extension = GetDefaultExtension();
}

PHControllerFile::~PHControllerFile() {
    TakeOut(this);
}

HWObject* PHControllerFile::Clone() const {
    return CopyOf(*this);
}

FWIdxFile::FWIdxFile(const CString& name) : HWFileObject(name) {
    m_Extension = GetDefaultExtension();
}

FWIdxFile::~FWIdxFile() {
    TakeOut(this);
}

HWObject* FWIdxFile::Clone() const {
    return CopyOf(*this);
}

PHIdxFile::PHIdxFile(const CString& name) : HWFileObject(name) {
    m_Extension = GetDefaultExtension();
}

PHIdxFile::~PHIdxFile() {
    TakeOut(this);
}

HWObject* PHIdxFile::Clone() const {
    return CopyOf(*this);
}

// ---- Library files ----

HWHelpFile::HWHelpFile(const CString& name) : HWLibraryFile(name) {
    m_Extension = GetDefaultExtension();
}

HWHelpFile::~HWHelpFile() {
    DetachFromOwner();
}

HWObject* HWHelpFile::Clone() const {
    return CopyOf(*this);
}

HWIconFile::HWIconFile(const CString& name) : HWLibraryFile(name) {
    m_Extension = GetDefaultExtension();
}

HWObject* HWIconFile::Clone() const {
    return CopyOf(*this);
}

HWLibraryUnit* DIWConfigFile::GetHWLibrary() const {
    return m_pImportFile != nullptr ? m_pImportFile->GetHWLibrary() : m_pHWLibrary;
}

HWObject* DIWConfigFile::Clone() const {
    return CopyOf(*this);
}

DIWImportFile::~DIWImportFile() {
    DeleteDIWConfigFile();
    TakeOut(this);
}

HWObject* DIWImportFile::Clone() const {
    DIWImportFile* copy = CopyOf(*this);
    copy->m_ParserName = m_ParserName;
    if (m_pConfigFile != nullptr) {
        auto* config = static_cast<DIWConfigFile*>(m_pConfigFile->Clone());
        config->SetOwner(copy);
        config->SetImportFile(copy);
        copy->m_pConfigFile = config;
    }
    return copy;
}

DIWConfigFile* DIWImportFile::CreateDIWConfigFile() {
    auto* config = new DIWConfigFile(GetName());
    config->SetOwner(this);
    config->SetImportFile(this);
    m_pConfigFile = config;
    return config;
}

void DIWImportFile::DeleteDIWConfigFile() {
    delete m_pConfigFile;
    m_pConfigFile = nullptr;
}

void DIWImportFile::WriteKindXML(XMLTextWriter& writer) const {
    writer.AddAttribute("ParserName", m_ParserName.GetString());
    if (m_pConfigFile != nullptr)
        m_pConfigFile->WriteXML(writer);
}
