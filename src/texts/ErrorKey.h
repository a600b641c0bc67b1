// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

namespace korvanel {

// The JSON key "error" of the command line and of the window's JSON log: one stable name per
// kind of failure, for scripts. The manual page lists them with the exit code each goes with;
// they never change.
namespace error_key {
inline constexpr const char* mismatch = "mismatch";              // 1
inline constexpr const char* notBlank = "not-blank";             // 1
inline constexpr const char* badInput = "bad-input";             // 2
inline constexpr const char* noProgrammer = "no-programmer";     // 3
inline constexpr const char* programmerLost = "programmer-lost"; // 3
inline constexpr const char* portBusy = "port-busy";             // 3
inline constexpr const char* portMissing = "port-missing";       // 3
inline constexpr const char* accessDenied = "access-denied";     // 3
inline constexpr const char* portError = "port-error";           // 3
inline constexpr const char* fileError = "file-error";           // 4
inline constexpr const char* interrupted = "interrupted";        // 130, 143
inline constexpr const char* serial = "serial";                  // 2, 4
inline constexpr const char* log = "log";                        // 4

// Every key above, for the checks that the manual names each one.
inline constexpr std::array all{
    mismatch,     notBlank,  badInput,  noProgrammer, programmerLost, portBusy, portMissing,
    accessDenied, portError, fileError, interrupted,  serial,         log};
} // namespace error_key

} // namespace korvanel
