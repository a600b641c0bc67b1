// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace korvanel {

// The socket picture: the 14-pin one only for the MDA2062.
enum class Package { Dip8, Dip14 };

} // namespace korvanel
