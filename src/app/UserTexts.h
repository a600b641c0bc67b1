// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The texts are shared by the window and the command line, and live in texts/ now.
#include "texts/UserTexts.h"
