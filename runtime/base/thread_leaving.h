#pragma once
// Ends a thread of our own from deep inside it: thrown where the thread is to end and caught at the
// thread's entry, which then returns. A thread that ends in the C library's exit call instead leaves
// the address sanitizer's bookkeeping of the unwound frames stale.
//
// Code in between may catch it to clean up, but must throw it on, as it must a thread's forced unwind;
// swallowing it ends the process.

class ThreadLeaving {
public:
    ThreadLeaving() = default;
    ThreadLeaving(const ThreadLeaving&) = default;
    ThreadLeaving& operator=(const ThreadLeaving&) = delete;
    ~ThreadLeaving();

    // Called by the entry that catches it.
    void Arrived() const { arrived_ = true; }

private:
    mutable bool arrived_ = false;
};
