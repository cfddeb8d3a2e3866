#pragma once
// The re-read visitor: the whole project read again from the storage while it stays open. It is the
// refresh visitor with the project document read by the re-reader; a failed re-read leaves the
// project cleared of what it had loaded and passes the error on unchanged.

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/refresh_source_code_visitor.h"

namespace TavSourceCodeStorage {

class ReReadSourceCodeVisitor : public RefreshSourceCodeVisitor {
public:
    ReReadSourceCodeVisitor();
    ~ReReadSourceCodeVisitor() override;

    void VisitProject(Project* project) override;

protected:
    std::unique_ptr<FOUReader> CreateProjectReader(Project* project) override;
};

// The project's clean-up after a failed re-read; the project model registers it (unset: nothing).
using ProjectClearHook = void (*)(Project& project);
void SetReReadProjectClearHook(ProjectClearHook hook);

} // namespace TavSourceCodeStorage
