#pragma once
// Holds a CriticalSection: enters on construction, leaves at release() or at the end of its
// scope, whichever comes first.
#include "core/CriticalSection.h"

namespace tesk {

class ScopedLock {
public:
    explicit ScopedLock(CriticalSection& section) : section_(&section) { section_->enter(); }
    ~ScopedLock() { release(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

    void release() {
        if (section_) {
            section_->leave();
            section_ = nullptr;
        }
    }

private:
    CriticalSection* section_;
};

}  // namespace tesk
