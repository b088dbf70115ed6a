#pragma once

class ZOVProblem;

/// Told of every change of a problem's constraint list by the panel that edits it; the computation panel
/// implements it and works on the problem it was told of last. Nobody deletes an object through it.
class ListenerProblem
{
public:
    /// The problem as it now stands, or none.
    virtual void problemChanged(ZOVProblem* problem) = 0;

protected:
    ~ListenerProblem() = default;
};
