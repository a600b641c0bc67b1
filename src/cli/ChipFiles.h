// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "buffer/BufferDocument.h"
#include "cli/ChipJob.h"
#include "cli/Console.h"
#include "cli/RunFailure.h"
#include "platform/BinaryFile.h"

#include <optional>

namespace korvanel::cli {

// The files of a chip command: the image it is given, read before the port opens, and the file
// a read writes once the whole chip is in. The file "-" is standard input or output.

// The image into the document; the failure when it is unreadable, malformed, empty for
// programming, or larger than the chip.
std::optional<RunFailure> loadImage(BufferDocument& document, const ChipJob& job, BinaryFile& files,
                                    Console& console);

// A read takes half a minute on the largest part; an output that cannot be written is told
// before it, not after.
std::optional<RunFailure> checkOutput(const ChipJob& job);

// The chip's bytes into the file, replaced in one step, or onto standard output.
std::optional<RunFailure> writeChip(BufferDocument& document, const ChipJob& job, BinaryFile& files,
                                    Console& console);

bool writesToStandardOutput(const ChipJob& job);

} // namespace korvanel::cli
