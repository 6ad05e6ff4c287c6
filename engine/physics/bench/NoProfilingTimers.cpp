// Box2D times every step with gettimeofday for its profile, which nothing here reads.
// Linked into a program, these empty timers stand in for the library's own (the shared
// library calls them through its symbol table), showing what a Box2D built without its
// profiling timers would give.
#include <box2d/b2_timer.h>

b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const {
    return 0;
}
