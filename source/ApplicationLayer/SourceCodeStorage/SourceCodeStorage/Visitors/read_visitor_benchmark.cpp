// Opening a project of many applications with its application documents read on one thread and on
// worker threads, measured in one run and reported as ratios to the read on one thread.
//
//   read_visitor_benchmark [applications [rounds]]   (100 applications, 3 rounds when not given)

#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/read_source_code_visitor.h"
#include "source/ApplicationLayer/SourceCodeStorage/SourceCodeStorage/Visitors/read_visitor_test_util.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

class ReadBenchmark final : public read_visitor_testing::StoredProjectFixture {
public:
    void TestBody() override {}
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    using StoredProjectFixture::Fresh;
    using StoredProjectFixture::MakeProject;
    using StoredProjectFixture::Store;
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const int applications = argc > 1 ? std::atoi(argv[1]) : 100;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    ReadBenchmark bench;
    bench.Start();
    std::unique_ptr<Project> saved = bench.MakeProject(2, applications);
    bench.Store(saved.get());
    // workers 0: the read on one thread.
    auto best = [&](unsigned workers) {
        double fastest = 1e30;
        for (int round = 0; round < rounds; ++round) {
            std::unique_ptr<Project> opened = bench.Fresh(*saved);
            CurrentProject = opened.get();
            TavSourceCodeStorage::ReadSourceCodeVisitor visitor(opened.get());
            visitor.m_bParallel = workers != 0;
            visitor.m_workerCount = workers;
            const auto begin = std::chrono::steady_clock::now();
            opened->Accept(visitor);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
            fastest = std::min(fastest, took.count());
            CurrentProject = nullptr;
        }
        return fastest;
    };
    const double one = best(0);
    std::printf("project of %d applications, best of %d rounds\n", applications, rounds);
    std::printf("  one thread        1.00 (%.3f s)\n", one);
    for (unsigned workers : {2u, 4u, 8u}) {
        const double took = best(workers);
        std::printf("  %u worker threads  %.2f of one thread, speed-up %.2f\n", workers, took / one,
                    one / took);
    }
    bench.Stop();
    return 0;
}
