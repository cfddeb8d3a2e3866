#pragma once
// The window framework's part of the application object: the document manager, the main window, the
// recent-file list, and the shell command that makes a new document at start.

#include <memory>
#include <string>

class CDocManager;
class CDocTemplate;
class CFrameWnd;
class CRecentFileList;

// What the command line asks the application to do.
class CCommandLineInfo {
public:
    enum ShellCommand { FileNew, FileNothing };

    ShellCommand m_nShellCommand = FileNew;
    std::string m_strFileName;
};

class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Adds the template to the document manager, making one when the application has none.
    void AddDocTemplate(std::unique_ptr<CDocTemplate> docTemplate);
    // Desktop file types are not registered by the program here: their association is the
    // installation's business. Kept so that callers read as on every platform.
    void RegisterShellFileTypes(bool withIcons);
    // Carries out the shell command: FileNew makes a new document from the first template. False
    // when the application has no main window afterwards.
    bool ProcessShellCommand(CCommandLineInfo& info);
    void OnFileNew();

    // Forgets the document manager without deleting it when someone took it over (TakeDocManager);
    // one still owned here is deleted.
    void ClearDocManager();
    // Hands the document manager over to the caller; m_pDocManager still names it.
    std::unique_ptr<CDocManager> TakeDocManager();

    CDocManager* m_pDocManager = nullptr;
    // Not owned: frames delete themselves when their window is destroyed.
    CFrameWnd* m_pMainWnd = nullptr;
    std::unique_ptr<CRecentFileList> m_pRecentFileList;

private:
    std::unique_ptr<CDocManager> m_ownedDocManager;
};
