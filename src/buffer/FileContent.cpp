#include "buffer/FileContent.h"

#include "buffer/Buffer.h"

namespace korvanel {

FileContent bufferBytesFromFile(const std::string& path, std::vector<std::uint8_t> fileBytes) {
    const auto format = formats::formatForPath(path);
    if (format == formats::FileFormat::Raw) {
        return {true, std::move(fileBytes), {}, {}};
    }
    auto decoded = formats::decode(format, fileBytes, Buffer::maxBytes);
    if (!decoded.ok()) {
        return {false, {}, {}, decoded.error};
    }
    return {true, std::move(decoded.bytes), {}, {}};
}

FileContent fileBytesFromBuffer(const std::string& path, std::span<const std::uint8_t> bytes) {
    return {true, formats::encode(formats::formatForPath(path), bytes), {}, {}};
}

std::size_t maxFileBytes(const std::string& path) {
    return formats::maxFileBytes(formats::formatForPath(path), Buffer::maxBytes);
}

std::string::size_type fileNameStart(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? 0 : slash + 1;
}

std::string withBinExtension(const std::string& path) {
    if (path.find('.', fileNameStart(path)) != std::string::npos) {
        return path;
    }
    return path + ".bin";
}

} // namespace korvanel
