#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/parallel_unit_reading.h"

#include "platform/ui/message_queue.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Backend/source_error.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/refresh_source_code_visitor.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace TavSourceCodeStorage {

namespace {

// A version error or a cancelled operation stops the units not yet started.
bool StopsTheGroup(const std::exception_ptr& error) {
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const SourceCodeVersionError&) {
        return true;
    } catch (const SourceError& caught) {
        return caught.GetCode() == E_ABORT;
    } catch (...) {
        return false;
    }
}

void DispatchWaitingMessages() {
    platform::ui::Message message;
    while (platform::ui::UiMessageQueue().RemoveNext(message))
        platform::ui::TranslateAndDispatch(message);
}

} // namespace

void RunOnWorkersWithMessages(size_t count, unsigned workers, const std::function<void(size_t)>& work,
                              const std::function<bool()>& stop) {
    if (workers == 0)
        workers = std::max(2u, std::min(8u, std::thread::hardware_concurrency()));
    workers = static_cast<unsigned>(std::min<size_t>(workers, count));
    std::atomic<size_t> next{0};
    auto body = [&] {
        for (size_t index = next++; index < count && !stop(); index = next++)
            work(index);
    };
    std::vector<std::future<void>> running;
    running.reserve(workers);
    for (unsigned i = 0; i < workers; ++i)
        running.push_back(std::async(std::launch::async, body));
    // The calling thread sleeps until a worker ends or a moment passes, and serves the messages that
    // arrived meanwhile, so the user interface stays responsive.
    for (std::future<void>& worker : running) {
        while (worker.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
            DispatchWaitingMessages();
    }
    DispatchWaitingMessages();
    for (std::future<void>& worker : running)
        worker.get();
}

void ReadUnitsInParallel(RefreshSourceCodeVisitor& visitor, Project* project,
                         const std::vector<FileOrganizationUnit*>& units, unsigned workers) {
    std::vector<UnitVisit> visits;
    visits.reserve(units.size());
    for (FileOrganizationUnit* unit : units)
        visits.push_back(visitor.BeginUnitVisit(unit));
    std::atomic<bool> stopped{false};
    RunOnWorkersWithMessages(
        visits.size(), workers,
        [&](size_t index) {
            RefreshSourceCodeVisitor::FetchUnitDocument(visits[index]);
            if (StopsTheGroup(visits[index].readError))
                stopped = true;
        },
        [&] { return stopped.load(); });
    // The documents go into the model in list order; a unit whose document was never fetched (the
    // group stopped before it) is left alone.
    for (UnitVisit& visit : visits) {
        if (!visit.fetched)
            break;
        visitor.FinishUnitVisitByRule(project, visit);
    }
}

} // namespace TavSourceCodeStorage
