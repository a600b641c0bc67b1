// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace korvanel {

// Modal messages (caption "Korvanel", OK only; lines separated by a carriage return), the
// beep, and questions.
class Alerts {
  public:
    virtual ~Alerts() = default;
    virtual void showMessage(const std::string& text) = 0;
    virtual void beep() = 0;
    // A modal question with two answers; true for the first. An implementation that cannot ask
    // answers yes, which is what the program did before it asked anything.
    virtual bool confirm(const std::string& /*text*/, const std::string& /*yes*/,
                         const std::string& /*no*/) {
        return true;
    }
};

} // namespace korvanel
