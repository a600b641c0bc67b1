// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/OpenFailure.h"

#include "texts/UserTexts.h"

namespace korvanel {

std::string openFailureMessage(const OpenFailureDetails& failure, bool groupHint) {
    std::string text = texts::openError(failure.port);
    if (failure.inUse) {
        const PortInUse& busy = *failure.inUse;
        text += '\r' + texts::portBusy(busy.device, busy.pid, busy.processName);
    } else if (!failure.reason.empty()) {
        text += '\r' + failure.reason;
    }
    if (failure.permissionDenied && groupHint) {
        text += '\r' + std::string(texts::openPermissionHint);
    }
    if (failure.soleAdapter) {
        const SerialPortInfo& adapter = *failure.soleAdapter;
        std::string name = adapter.device;
        if (!adapter.description.empty()) {
            name += " (" + adapter.description + ")";
        }
        text +=
            '\r' + std::string(texts::soleAdapterStart) + name + std::string(texts::soleAdapterEnd);
    }
    return text;
}

} // namespace korvanel
