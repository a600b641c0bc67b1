// SPDX-License-Identifier: GPL-3.0-or-later
#include "buffer/FileContent.h"

#include "buffer/Buffer.h"

namespace korvanel {

FileContent bufferBytesFromFile(formats::FileFormat format, std::vector<std::uint8_t> fileBytes) {
    // Raw bytes pass through unchanged with no size check here; BufferDocument::load compares the
    // result with Buffer::maxBytes.
    if (format == formats::FileFormat::Raw) {
        return {true, std::move(fileBytes), {}, {}};
    }
    auto decoded = formats::decode(format, fileBytes, Buffer::maxBytes);
    if (!decoded.ok()) {
        // A failed decode carries its DecodeError in formatError and leaves error empty.
        return {false, {}, {}, decoded.error};
    }
    return {true, std::move(decoded.bytes), {}, {}};
}

FileContent fileBytesFromBuffer(formats::FileFormat format, std::span<const std::uint8_t> bytes) {
    // Encoding has no failure path here, so ok is always true.
    return {true, formats::encode(format, bytes), {}, {}};
}

std::size_t maxFileBytes(formats::FileFormat format) {
    // The per-format file limit is derived from the buffer's own limit.
    return formats::maxFileBytes(format, Buffer::maxBytes);
}

std::string::size_type fileNameStart(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    // "dir/" gives 4, which is the path's length and so means no file name.
    return slash == std::string::npos ? 0 : slash + 1;
}

std::string withBinExtension(const std::string& path) {
    if (path.find('.', fileNameStart(path)) != std::string::npos) {
        return path;
    }
    return path + ".bin";
}

} // namespace korvanel
