/*
 * Turns a refusal from the file formats into the text shown to the user: badFileMessage puts the
 * path, the line when one is known and the reason from reason() between fixed texts.
 */
#include "app/FileFormatMessages.h"

#include "app/UserTexts.h"

namespace korvanel {

namespace {

std::string reason(formats::DecodeFailure failure, std::size_t maxBytes) {
    using formats::DecodeFailure;
    switch (failure) {
    case DecodeFailure::BadCharacter:
        return std::string(texts::badCharacter);
    case DecodeFailure::BadRecord:
        return std::string(texts::badRecord);
    case DecodeFailure::BadChecksum:
        return std::string(texts::badChecksum);
    case DecodeFailure::ConflictingData:
        return std::string(texts::conflictingData);
    case DecodeFailure::MissingEnd:
        return std::string(texts::missingEnd);
    case DecodeFailure::BeyondLimit:
        break;
    }
    // Only a file past the bound gets a reason that names a number: for a maxBytes of 65536 the
    // text is the start text, then 65536, then the end text.
    return std::string(texts::beyondLimitStart) + std::to_string(maxBytes) +
           std::string(texts::beyondLimitEnd);
}

} // namespace

std::string badFileMessage(const std::string& path, const formats::DecodeError& error,
                           std::size_t maxBytes) {
    std::string text = std::string(texts::badFileStart) + path + "\r";
    // A line of 0 means no line is known, so the reason follows the path with no line part.
    if (error.line > 0) {
        text += std::string(texts::badFileLine) + std::to_string(error.line) +
                std::string(texts::badFileReasonSeparator);
    }
    return text + reason(error.failure, maxBytes) + std::string(texts::badFileEnd);
}

} // namespace korvanel
