// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reaches the command line from this file's own folder: the check must refuse the climb.
#include "../cli/CliApp.h"
