// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/SerialLink.h"

#include <string>

namespace korvanel {

// The device a port name leads to: a bare name lives in /dev, and symbolic links (the stable
// /dev/serial/by-id names among them) are followed, so that two names of one device lock the
// same thing. A name that leads nowhere is kept as given; Windows names are kept as they are.
std::string resolveDevice(const std::string& name);

// An exclusive advisory lock (flock) on a device, held on a descriptor of its own for as long
// as the lock lives. Taken before the port is opened for use, so that a device another holds is
// left exactly as it is: its line settings and its exclusive mode untouched. The driver's
// exclusive mode alone does not keep root out, and the lock files of serial libraries are
// named after the name used, not the device.
class DeviceLock {
  public:
    enum class Outcome {
        Locked,
        Busy,   // another descriptor holds the lock, or the driver keeps the device exclusive
        Failed, // the device could not be opened: error() tells why
    };

    DeviceLock() = default;
    ~DeviceLock() { release(); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

    Outcome acquire(const std::string& device);
    void release();
    // The system's error number of the last failed acquire.
    int error() const { return error_; }
    // Whether the locked device is a terminal, the only kind a serial port is; true where
    // nothing is locked (Windows).
    bool lockedTerminal() const;

  private:
    int descriptor_ = -1;
    int error_ = 0;
};

// Who holds a device another lock or open descriptor keeps busy: the process that locked it,
// else one that has it open, as far as the system shows either (Linux); the device alone
// elsewhere or when nothing can be seen.
PortInUse findHolder(const std::string& device);

} // namespace korvanel
