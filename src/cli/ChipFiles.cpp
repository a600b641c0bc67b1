// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ChipFiles.h"

#include "buffer/FileContent.h"
#include "cli/FileNames.h"
#include "texts/ErrorKey.h"
#include "texts/UserTexts.h"

#include <algorithm>

namespace korvanel::cli {

namespace {

// The file "-" is standard input; every other name goes to the files.
class InputFiles final : public BinaryFile {
  public:
    // Holds the given files and console by reference, so it must not outlive them; loadImage keeps
    // it on its own stack for the one load.
    InputFiles(BinaryFile& files, Console& console) : files_(files), console_(console) {}

    // Only reading looks at the name: the path "-" reads the console's input under the same byte
    // limit, so the document loads a pipe the way it loads a file.
    FileReadResult readAll(const std::string& path, std::size_t maxBytes) override {
        return path == standardStreamName ? console_.readIn(maxBytes)
                                          : files_.readAll(path, maxBytes);
    }
    // Writes always go to the files; writeChip sends a read to standard output itself before it
    // would reach document.save.
    FileWriteResult writeAll(const std::string& path,
                             std::span<const std::uint8_t> bytes) override {
        return files_.writeAll(path, bytes);
    }

  private:
    BinaryFile& files_;
    Console& console_;
};

} // namespace

// The checks run in order and the first that fails is returned; nullopt means the document now
// holds the image and the run may open the port.
std::optional<RunFailure> loadImage(BufferDocument& document, const ChipJob& job, BinaryFile& files,
                                    Console& console) {
    InputFiles input(files, console);
    const LoadOutcome loaded = document.load(input, job.file, baseName(job.file), job.format);
    // Both a load refused as TooLarge and a loaded image longer than the part count as too large,
    // e.g. 40000 bytes for a 32768-byte part, and both end as BadInput with the result "refused".
    if (loaded.status == LoadOutcome::Status::TooLarge ||
        (loaded.ok() && document.len() > job.part->size)) {
        // Refused before the port is even opened, so nothing reaches the unit.
        return RunFailure{ExitCode::BadInput,
                          texts::cliFileLargerThanChip(job.file, job.part->name, job.part->size),
                          "refused", error_key::badInput};
    }
    if (loaded.formatError) {
        // The window's message, with its line break as a terminal shows one. Data past what
        // any buffer holds is a wrong file, not one that failed to be read.
        const std::string message =
            asTerminalLines(texts::badFile(job.file, *loaded.formatError, Buffer::maxBytes));
        // Only BeyondLimit maps to BadInput and its key; every other decode failure is a
        // FileError.
        const bool beyond = loaded.formatError->failure == formats::DecodeFailure::BeyondLimit;
        return RunFailure{beyond ? ExitCode::BadInput : ExitCode::FileError, message + "\n",
                          "error", beyond ? error_key::badInput : error_key::fileError};
    }
    // Any other load that did not succeed lands here, with the loader's own error text.
    if (!loaded.ok()) {
        return RunFailure{ExitCode::FileError, texts::cliFileUnreadable(job.file, loaded.error),
                          "error", error_key::fileError};
    }
    // An empty image would program an erased chip, which only erase is meant to do.
    if (job.command == Command::Program && document.len() == 0) {
        return RunFailure{ExitCode::BadInput, texts::cliEmptyImage(job.file), "refused",
                          error_key::badInput};
    }
    return std::nullopt;
}

// Standard output needs no check; for a named file, an empty reason from outputProblem means it
// can be written.
std::optional<RunFailure> checkOutput(const ChipJob& job) {
    if (writesToStandardOutput(job)) {
        return std::nullopt;
    }
    const std::string reason = outputProblem(job.file);
    if (reason.empty()) {
        return std::nullopt;
    }
    return RunFailure{ExitCode::FileError, texts::cliFileUnwritable(job.file, reason), "error",
                      error_key::fileError};
}

std::optional<RunFailure> writeChip(BufferDocument& document, const ChipJob& job, BinaryFile& files,
                                    Console& console) {
    // For "-" the bytes are encoded in the job's format in memory and written to the console in
    // one call; an encoding failure is a FileError before anything is printed.
    if (writesToStandardOutput(job)) {
        const FileContent content = fileBytesFromBuffer(job.format, document.bytes());
        if (!content.ok) {
            return RunFailure{ExitCode::FileError,
                              texts::cliFileUnwritable(job.file, content.error), "error",
                              error_key::fileError};
        }
        console.out(std::string_view(reinterpret_cast<const char*>(content.bytes.data()),
                                     content.bytes.size()));
        return std::nullopt;
    }
    // A named file goes through document.save with the job's format.
    const SaveOutcome saved = document.save(files, job.file, job.format);
    if (!saved.ok()) {
        return RunFailure{ExitCode::FileError, texts::cliFileUnwritable(job.file, saved.error),
                          "error", error_key::fileError};
    }
    return std::nullopt;
}

// Only a command whose file is ChipOut, a read, writes "-" to standard output; for an Image
// command "-" is standard input instead, through InputFiles.
bool writesToStandardOutput(const ChipJob& job) {
    return rowOf(job.command).file == FileUse::ChipOut && job.file == standardStreamName;
}

} // namespace korvanel::cli
