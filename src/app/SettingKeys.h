// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The settings keys serve the command line too, and live in settings/ now.
#include "settings/SettingKeys.h"
