#pragma once

#include "link/ProgrammerSession.h"
#include "operations/OperationResult.h"

namespace korvanel {

// Lets a log or another front end follow what the form does, without the window.
class FormObserver {
  public:
    virtual ~FormObserver() = default;
    virtual void sessionReported(const SessionReport&) {}
    virtual void operationFinished(const OperationResult&) {}
};

} // namespace korvanel
