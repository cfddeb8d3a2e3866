#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/reread_source_code_visitor.h"

#include "platform/os/hook_ledger.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/container_reader_table.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Documents/fou_reader.h"

namespace TavSourceCodeStorage {

namespace {

ProjectClearHook gReReadClearHook = nullptr;

} // namespace

void SetReReadProjectClearHook(ProjectClearHook hook) {
    NoteHookSlot("SetReReadProjectClearHook", hook != nullptr);
    gReReadClearHook = hook;
}

ReReadSourceCodeVisitor::ReReadSourceCodeVisitor() = default;

ReReadSourceCodeVisitor::~ReReadSourceCodeVisitor() = default;

void ReReadSourceCodeVisitor::VisitProject(Project* project) {
    try {
        RefreshSourceCodeVisitor::VisitProject(project);
    } catch (const SourceCodeVersionError& error) {
        if (gReReadClearHook != nullptr)
            gReReadClearHook(*project);
        throw SourceCodeVersionError(error);
    } catch (const SourceError& error) {
        if (gReReadClearHook != nullptr)
            gReReadClearHook(*project);
        throw SourceError(error);
    }
}

std::unique_ptr<FOUReader> ReReadSourceCodeVisitor::CreateProjectReader(Project* project) {
    const ProjectReaderMaker maker = FindProjectReader(ProjectReaderKind::ReReader);
    return maker != nullptr ? maker(project) : nullptr;
}

} // namespace TavSourceCodeStorage
