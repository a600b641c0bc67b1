#include "buffer/FileContent.h"

namespace korvanel {

FileContent bufferBytesFromFile(const std::string& /*path*/, std::vector<std::uint8_t> fileBytes) {
    return {true, std::move(fileBytes), {}};
}

FileContent fileBytesFromBuffer(const std::string& /*path*/, std::span<const std::uint8_t> bytes) {
    return {true, {bytes.begin(), bytes.end()}, {}};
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
