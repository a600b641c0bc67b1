#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace korvanel {

struct FileContent {
    bool ok = true;
    std::vector<std::uint8_t> bytes;
    std::string error; // why the content could not be taken, for the user
};

// The one place where a file's bytes become the buffer's and back. Binary files are taken
// byte for byte; other formats, chosen by the path, go here.
FileContent bufferBytesFromFile(const std::string& path, std::vector<std::uint8_t> fileBytes);
FileContent fileBytesFromBuffer(const std::string& path, std::span<const std::uint8_t> bytes);

// Where the file's own name starts in a path; the path's length when it names none.
std::string::size_type fileNameStart(const std::string& path);
// The path with ".bin" added when its file name has no extension; a dot in a folder's name
// does not count.
std::string withBinExtension(const std::string& path);

} // namespace korvanel
