#pragma once

#include "buffer/formats/FileFormat.h"

#include <cstddef>
#include <string>

namespace korvanel {

// The refusal of a file whose records are broken: the file, the line and what is wrong there.
std::string badFileMessage(const std::string& path, const formats::DecodeError& error,
                           std::size_t maxBytes);

} // namespace korvanel
