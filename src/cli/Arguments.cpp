// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Arguments.h"

#include "texts/CliTexts.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>
#include <variant>

namespace korvanel::cli {

namespace {

// Pairs the first non-option word with its command; matching is exact and case-sensitive.
struct CommandName {
    std::string_view word;
    Command command;
};

constexpr std::array<CommandName, 9> commandNames{{
    {"parts", Command::Parts},
    {"ports", Command::Ports},
    {"scan", Command::Scan},
    {"identify", Command::Identify},
    {"read", Command::Read},
    {"verify", Command::Verify},
    {"blank", Command::Blank},
    {"program", Command::Program},
    {"erase", Command::Erase},
}};

// One value per option, so an alias such as "-q" and "--quiet" counts as the same option for the
// repeat check.
enum class Option {
    Port,
    Part,
    Format,
    Family,
    SuffixX,
    NoVerify,
    Quiet,
    Json,
    Help,
    Version,
    Log,
    SerialAt,
    SerialBytes,
    SerialFormat,
    SerialFile,
    Repeat,
    Language,
};

// takesValue decides whether the option needs "=value" or consumes the next argument; a flag given
// with "=" is refused.
struct OptionName {
    std::string_view name;
    Option option;
    bool takesValue;
};

// Looked up by the text before any "=", so "--port=COM3" finds "--port"; short names cannot be
// bundled, so "-qh" is an unknown option.
constexpr std::array<OptionName, 19> optionNames{{
    {"--port", Option::Port, true},
    {"--part", Option::Part, true},
    {"--format", Option::Format, true},
    {"--family", Option::Family, true},
    {"--suffix-x", Option::SuffixX, false},
    {"--no-verify", Option::NoVerify, false},
    {"--quiet", Option::Quiet, false},
    {"-q", Option::Quiet, false},
    {"--json", Option::Json, false},
    {"--help", Option::Help, false},
    {"-h", Option::Help, false},
    {"--version", Option::Version, false},
    {"--log", Option::Log, true},
    {"--serial-at", Option::SerialAt, true},
    {"--serial-bytes", Option::SerialBytes, true},
    {"--serial-format", Option::SerialFormat, true},
    {"--serial-file", Option::SerialFile, true},
    {"--repeat", Option::Repeat, false},
    {"--lang", Option::Language, true},
}};

// Which command an option belongs to; the rest are for every command.
bool optionFits(Option option, Command command) {
    // Quiet, Json, Help, Version and Language fall to the default and fit every command.
    switch (option) {
    case Option::Port:
    case Option::Part:
    case Option::SuffixX:
        return isChipCommand(command);
    case Option::Format:
        return takesFile(command);
    case Option::Family:
        return command == Command::Parts;
    case Option::NoVerify:
        return command == Command::Program;
    case Option::Log:
        return isChipCommand(command);
    case Option::SerialAt:
    case Option::SerialBytes:
    case Option::SerialFormat:
    case Option::SerialFile:
    case Option::Repeat:
        return command == Command::Program;
    default:
        return true;
    }
}

// Keeps the spelling the user typed, so an option that does not fit the command is reported as
// "-q" rather than "--quiet".
struct Given {
    Option option;
    std::string name;
};

// A ParsedArguments with no arguments and the message as its error.
ParsedArguments failure(std::string message) {
    return {std::nullopt, std::move(message)};
}

// The serial options as given, checked together once all are known.
struct SerialWords {
    std::optional<std::string> at;
    std::optional<std::string> bytes;
    std::optional<std::string> format;
    std::optional<std::string> file;
};

// "0x" and hex digits, or decimal digits.
std::optional<std::int64_t> parseAddress(const std::string& text) {
    // The prefix must be followed by at least one character, so "0x" alone is read as decimal and
    // fails on its "x".
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* begin = text.data() + (hex ? 2 : 0);
    const char* end = text.data() + text.size();
    std::int64_t value = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, value, hex ? 16 : 10);
    // begin == end rejects empty text, ptr != end rejects trailing characters such as "12k", ec
    // rejects overflow, and value < 0 rejects a sign that from_chars accepts, as in "-4" or
    // "0x-4".
    if (begin == end || ec != std::errc{} || ptr != end || value < 0) {
        return std::nullopt;
    }
    return value;
}

// Fails with the message for the user.
std::variant<std::optional<SerialOptions>, std::string> serialOptions(const SerialWords& words) {
    // No serial option at all is not an error: the result is an empty optional, meaning no serial
    // number is written.
    if (!words.at && !words.bytes && !words.format && !words.file) {
        return std::optional<SerialOptions>();
    }
    // Address and state file are both required; bytes and format may be left out and keep the
    // SerialOptions defaults.
    if (!words.at || !words.file) {
        return std::string(texts::cli().cliSerialNeedsAtAndFile);
    }
    SerialOptions options;
    options.stateFile = *words.file;
    const auto address = parseAddress(*words.at);
    if (!address) {
        return texts::cli().cliBadSerialAddress(*words.at);
    }
    options.address = *address;
    if (words.bytes) {
        const auto count = parseAddress(*words.bytes);
        // The count goes through parseAddress too, so "0x4" and "4" both mean four bytes; it must
        // lie in 1 to maxSerialBytes.
        if (!count || *count < 1 || *count > maxSerialBytes) {
            return texts::cli().cliBadSerialBytes(*words.bytes);
        }
        // The range test above bounds the value before it is narrowed to int.
        options.bytes = static_cast<int>(*count);
    }
    if (words.format) {
        const auto format = serialFormatByName(*words.format);
        if (!format) {
            return texts::cli().cliBadSerialFormat(*words.format);
        }
        // serialFormatByName answers none for an unknown name, which becomes the user's message
        // instead of a silent default.
        options.format = *format;
    }
    return std::optional<SerialOptions>(options);
}

} // namespace

bool isChipCommand(Command command) {
    return command == Command::Identify || command == Command::Read || command == Command::Verify ||
           command == Command::Blank || command == Command::Program || command == Command::Erase;
}

bool takesFile(Command command) {
    return command == Command::Read || command == Command::Verify || command == Command::Program;
}

// Runs ahead of parseArguments and reports nothing: unknown options and flags are skipped and the
// scan stops at "--".
std::optional<std::string> languageArgument(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size() && args[i] != "--"; ++i) {
        const std::string& arg = args[i];
        const auto equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const auto known = std::find_if(optionNames.begin(), optionNames.end(),
                                        [&](const OptionName& o) { return o.name == name; });
        // Flags are skipped without consuming anything, so "--quiet --lang sr" still finds "sr".
        if (known == optionNames.end() || !known->takesValue) {
            continue;
        }
        if (equals != std::string::npos) {
            if (known->option == Option::Language) {
                return arg.substr(equals + 1);
            }
            // Another option's "=value" holds nothing to skip, so the next argument is looked at
            // normally.
            continue;
        }
        // A valued option as the last argument has no value; parseArguments reports that, so the
        // scan just ends.
        if (i + 1 >= args.size()) {
            break;
        }
        // A value is taken as given and not checked here; parseArguments checks it with
        // languageOfCode.
        if (known->option == Option::Language) {
            return args[i + 1];
        }
        // The next argument is this option's value, whatever it looks like.
        ++i;
    }
    return std::nullopt;
}

// The first pass sorts arguments into words and options and checks each option's own value; the
// command is only known afterwards, so the checks against it follow the loop.
ParsedArguments parseArguments(const std::vector<std::string>& args) {
    Arguments result;
    std::vector<std::string> words;
    std::vector<Given> given;
    bool help = false;
    bool version = false;
    SerialWords serialWords;

    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" is a word, not an option, so it can name standard input or output.
        if (optionsEnded || arg.size() < 2 || arg.front() != '-') {
            words.push_back(arg);
            continue;
        }
        // Every argument after "--" is a word, even "--help".
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        const auto equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const auto known = std::find_if(optionNames.begin(), optionNames.end(),
                                        [&](const OptionName& o) { return o.name == name; });
        if (known == optionNames.end()) {
            return failure(texts::cli().cliUnknownOption(name));
        }
        std::optional<std::string> value;
        // The "=" form; a flag written as "--quiet=1" is reported under its whole text as an
        // unknown option.
        if (equals != std::string::npos) {
            if (!known->takesValue) {
                return failure(texts::cli().cliUnknownOption(arg));
            }
            value = arg.substr(equals + 1);
        } else if (known->takesValue) {
            if (i + 1 >= args.size()) {
                return failure(texts::cli().cliOptionNeedsValue(name));
            }
            // The separate form takes the next argument whatever it is, so "--port --quiet" makes
            // "--quiet" the port name.
            value = args[++i];
        }
        // An empty value fails in both forms, "--port=" and "--port ''".
        if (known->takesValue && value->empty()) {
            return failure(texts::cli().cliOptionNeedsValue(name));
        }
        // Only valued options may not repeat; a flag given twice, or as "-q --quiet", just sets
        // the same field again.
        const bool repeated = std::any_of(
            given.begin(), given.end(), [&](const Given& g) { return g.option == known->option; });
        if (repeated && known->takesValue) {
            return failure(texts::cli().cliOptionRepeated(name));
        }
        // Recorded before the switch so every accepted option is later checked against the
        // command.
        given.push_back({known->option, name});
        switch (known->option) {
        case Option::Port:
            result.port = value;
            break;
        case Option::Part:
            result.part = value;
            break;
        case Option::Format:
            result.format = value;
            break;
        case Option::Family:
            // Only the single digits 1 to 4 pass, so "01" or "4 " fail, and the first character
            // then converts directly, e.g. '3' - '0' = 3.
            if (*value != "1" && *value != "2" && *value != "3" && *value != "4") {
                return failure(texts::cli().cliBadFamily(*value));
            }
            result.family = (*value)[0] - '0';
            break;
        case Option::SuffixX:
            result.suffixX = true;
            break;
        case Option::NoVerify:
            result.noVerify = true;
            break;
        case Option::Quiet:
            result.quiet = true;
            break;
        case Option::Json:
            result.json = true;
            break;
        case Option::Help:
            help = true;
            break;
        case Option::Version:
            version = true;
            break;
        case Option::Log:
            result.logFile = value;
            break;
        case Option::SerialAt:
            serialWords.at = value;
            break;
        case Option::SerialBytes:
            serialWords.bytes = value;
            break;
        case Option::SerialFormat:
            serialWords.format = value;
            break;
        case Option::SerialFile:
            serialWords.file = value;
            break;
        case Option::Repeat:
            result.repeat = true;
            break;
        case Option::Language:
            // The code must be one the texts know; the language is checked here, while the command
            // is not known yet.
            if (!texts::languageOfCode(*value)) {
                return failure(texts::cli().cliUnknownLanguage(*value));
            }
            result.language = value;
            break;
        }
    }

    // Asking for help or the version is never a mistake, whatever else the line holds.
    if (help || version) {
        // Help wins when both are given; an unknown command or missing part is not reported,
        // though option errors above already have been.
        result.command = help ? Command::Help : Command::Version;
        return {result, {}};
    }
    if (words.empty()) {
        return failure(texts::cli().cliNoCommand());
    }
    // The first word is the command, wherever it sat among the options.
    const auto command = std::find_if(commandNames.begin(), commandNames.end(),
                                      [&](const CommandName& c) { return c.word == words[0]; });
    if (command == commandNames.end()) {
        return failure(texts::cli().cliUnknownCommand(words[0]));
    }
    result.command = command->command;
    result.commandWord = std::string(command->word);

    // Commands that take a file need exactly two words, the others one; a third word such as in
    // "read a.bin b.bin" is reported as extra.
    std::size_t expectedWords = 1;
    if (takesFile(result.command)) {
        if (words.size() < 2) {
            return failure(texts::cli().cliNeedsFile(result.commandWord));
        }
        result.file = words[1];
        expectedWords = 2;
    }
    if (words.size() > expectedWords) {
        return failure(texts::cli().cliExtraArgument(words[expectedWords]));
    }
    // Checked only now because options may come before the command; the first option that does not
    // fit is reported.
    for (const Given& g : given) {
        if (!optionFits(g.option, result.command)) {
            return failure(texts::cli().cliOptionNotForCommand(g.name, result.commandWord));
        }
    }
    // Every chip command needs --part; this only checks it was given, not that the catalogue has
    // it.
    if (isChipCommand(result.command) && !result.part) {
        return failure(texts::cli().cliNeedsPart(result.commandWord));
    }
    // Standard output carries the chip's bytes and nothing else.
    if (result.command == Command::Read && result.file == standardStreamName && result.json) {
        return failure(std::string(texts::cli().cliJsonWithReadToStdout));
    }
    // Serial options are checked last and together; they already failed above unless the command
    // is program.
    auto serial = serialOptions(serialWords);
    if (auto* message = std::get_if<std::string>(&serial)) {
        return failure(std::move(*message));
    }
    // When no string was returned the variant holds the optional, which may itself be empty.
    result.serial = std::get<std::optional<SerialOptions>>(serial);
    return {result, {}};
}

} // namespace korvanel::cli
