#pragma once
// Reading a group of libraries or applications in parallel: the calling thread decides for each unit
// and builds its reader; worker threads fetch and parse the documents, each worker its own unit's; the
// calling thread, while it waits, keeps dispatching the user-interface messages, and then applies the
// documents to the model unit by unit in list order. The model is changed on the calling thread alone,
// so a parallel read gives the model a read on one thread gives.

#include <functional>
#include <vector>

class FileOrganizationUnit;
class Project;

namespace TavSourceCodeStorage {

class RefreshSourceCodeVisitor;

// workers: the most threads to use; 0 takes the machine's.
void ReadUnitsInParallel(RefreshSourceCodeVisitor& visitor, Project* project,
                         const std::vector<FileOrganizationUnit*>& units, unsigned workers);

// Runs work on worker threads, one call per index below count; returns when all have ended, having
// dispatched the user-interface messages meanwhile. stop, checked before each index, ends the run early.
void RunOnWorkersWithMessages(size_t count, unsigned workers, const std::function<void(size_t)>& work,
                              const std::function<bool()>& stop);

} // namespace TavSourceCodeStorage
