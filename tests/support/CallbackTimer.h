#pragma once

// A toolkit timer that calls back a function: the harness's watchdog, and a test's way of acting at some
// moment as a person would, since the toolkit runs timers as it runs a person's input.

#include <wx/timer.h>

#include <functional>
#include <utility>

namespace qem::test {

class CallbackTimer : public wxTimer
{
public:
    explicit CallbackTimer(std::function<void()> callback) : mCallback(std::move(callback)) {}
    void Notify() override { mCallback(); }

private:
    std::function<void()> mCallback;
};

} // namespace qem::test
