#pragma once
// Saving a project kept in a local folder under a new name and in another folder: the loaded model is
// renamed and moved, each application's cold-retain values go along, the whole project is written,
// and the user learns which libraries still live outside the new folder.

#include "runtime/base/cstring.h"
#include "runtime/base/hresult.h"

class ApplicationUnit;
class ISourceStorage;
class Project;

namespace TavSourceCodeStorage {

// What the command needs of the user interface and of the object translation.
class ISaveProjectAsServices {
public:
    // The save-as dialog; false when the user cancels.
    virtual bool AskSaveAs(const CString& filter, const CString& startFolder, CString& name,
                           CString& folder) = 0;
    virtual bool IsValidObjectName(const CString& name) = 0;
    // A new titled section in the messages window, shown.
    virtual void NewMessageSection(const CString& text) = 0;
    // The project explorer and the main window's title.
    virtual void RefreshProjectViews() = 0;

protected:
    ~ISaveProjectAsServices() = default;
};

// The write of the whole project, in its transaction with its errors shown.
class IProjectWrite {
public:
    virtual HRESULT WriteWholeProject(Project& project) = 0;

protected:
    ~IProjectWrite() = default;
};

class SaveProjectAsCommand {
public:
    SaveProjectAsCommand(Project& project, IProjectWrite& writer, ISaveProjectAsServices& services)
        : m_project(project), m_writer(writer), m_services(services) {}

    // Asks for the name and folder and saves; false when the user cancels or the save fails.
    bool Run();
    bool AskNameAndFolder(CString& name, CString& folder);
    bool SaveProjectAs(CString name, CString folder);
    // The cold-retain values of the application's latest download, from the old folder into this
    // workplace's output folder of the new one; false when the marker cannot be read.
    bool CopyColdRetainFiles(ApplicationUnit& application, const CString& newDirectory,
                             const CString& oldDirectory);

private:
    Project& m_project;
    IProjectWrite& m_writer;
    ISaveProjectAsServices& m_services;
    CString m_reserved;
    CString m_currentFolder;
};

// The storage's write of the whole project.
class SourceProjectWrite final : public IProjectWrite {
public:
    explicit SourceProjectWrite(ISourceStorage& storage) : m_storage(storage) {}
    HRESULT WriteWholeProject(Project& project) override;

private:
    ISourceStorage& m_storage;
};

} // namespace TavSourceCodeStorage
