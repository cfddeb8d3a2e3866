#pragma once
// The model's process-wide statics: the two application traversers on which the alarm collectors sit
// for the whole run, and those collectors, which a later layer makes (they need the plant model's
// name server and the emulated runtime).

#include <cstdint>

class DAGDepthFirstTraversal;
class IRichApplicationRTObserver;

class ModelStatics {
public:
    // 0: the compile walks, 1: the build walks; any other index is a fatal assertion.
    DAGDepthFirstTraversal& Traverser(int32_t index) const;

private:
    friend ModelStatics& GetModelStatics();
    ModelStatics();
    DAGDepthFirstTraversal* traversers_[2];
};

// Made on first use (thread-safe), destroyed at exit.
ModelStatics& GetModelStatics();

// Makes one alarm collector for the traverser and attaches it there itself; null when it cannot.
using AlarmCollectorFactory = IRichApplicationRTObserver* (*)(DAGDepthFirstTraversal& traverser);
void SetAlarmCollectorFactory(AlarmCollectorFactory create);

// Module set-up: one collector per traverser of the statics (those made before are deleted first).
// Without a registered factory there are none.
void CreateAlarmCollectors();
// Module shut-down: each collector still attached is detached, then deleted.
void DeleteAlarmCollectors();
// The collector of traverser 0 or 1, null when there is none.
IRichApplicationRTObserver* AlarmCollector(int32_t index);
