// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A catalogue header that reaches up into the window: the check must refuse it.
#include "app/Form1.h"
