// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "texts/Language.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvanel::texts {

// The window's texts: menus, controls, dialogs, the hex view, the status bar and the operation
// log, spelled exactly as shown. Lines within a message are separated by a carriage return
// alone. Each language is one instance, written with designated initialisers, so an entry left
// out does not compile.
struct WindowTexts {
    std::string_view titleText;
    std::string_view designedCaption;
    std::string_view captionSeparator;
    // Buffer source
    std::string_view bufferEmpty;
    std::string_view bufferFromChip;
    // Port selection and identification
    std::string (*openError)(int port);
    std::string_view selectPort;
    // Operations
    std::string_view noPartSelected;
    std::string_view bufferTooLargeForChip;
    std::string_view statusProgramming;
    std::string_view statusVerifying;
    std::string_view statusBlankCheck;
    std::string_view statusReading;
    std::string_view statusOk;
    // The first mismatch's zero-based address and the share of mismatching bytes in whole percent.
    std::string (*firstError)(std::int32_t address, long long share);
    std::string (*percentText)(int percent);
    std::string_view verifyFailed;
    std::string_view chipNotBlank;
    // Buffer files
    std::string_view loadDialogTitle;
    std::string_view loadDialogFilter;
    std::string_view saveDialogTitle;
    std::string_view saveDialogFilter;
    std::string_view saveDialogFileName;
    std::string (*fileTooLarge)(std::size_t maxBytes);
    std::string (*saveFailed)(const std::string& path, const std::string& reason);
    std::string (*loadFailed)(const std::string& path, const std::string& reason);
    std::string_view fileReadOnly;
    std::string (*saveNameMissing)(const std::string& path);
    // Main window
    std::string_view menuBuffer;
    std::string_view menuLoad;
    std::string_view menuSave;
    std::string_view menuClear;
    std::string_view menuExit;
    std::string_view menuProgram;
    std::string_view menuProgramming;
    std::string_view menuVerify;
    std::string_view menuBlank;
    std::string_view menuRead;
    std::string_view menuOptions;
    std::string_view menuPort;
    std::string_view menuOther;
    std::string_view menuAbout;
    std::string_view tipList;
    std::string_view suffixFrame;
    std::string_view suffixBox;
    std::string_view tipSuffixBox;
    std::string_view selectedFrame;
    std::string_view tipPackage;
    std::string_view modelLabel;
    std::string_view familyLabel;
    std::string_view bufferLabel;
    std::string_view tipBuffer;
    std::string_view statusLabel;
    // File formats, recent files and unsaved edits
    std::string_view loadDialogFilterFormats;
    // Offered before the others, so one choice shows every file the buffer can load.
    std::string_view loadDialogFilterSupported;
    std::string_view saveDialogFilterFormats;
    std::string_view unsavedEdits;
    std::string_view bufferEdited;
    std::string_view bufferEditedWithoutFile;
    std::string_view answerYes;
    std::string_view answerNo;
    std::string_view menuTools;
    std::string_view menuHexView;
    // Hex view
    std::string_view hexViewTitle;
    std::string_view hexAddressLabel;
    std::string_view hexGoTo;
    std::string_view hexFindLabel;
    std::string_view hexFindAsHex;
    std::string_view hexFindAsText;
    std::string_view hexFindNext;
    std::string_view hexFillFrom;
    std::string_view hexFillTo;
    std::string_view hexFillValue;
    std::string_view hexFill;
    std::string_view hexLength;
    std::string_view hexOfChip;
    std::string_view hexBytes;
    std::string_view hexCrc;
    std::string_view hexSum;
    std::string_view hexBadAddress;
    std::string_view hexAddressOutside;
    std::string_view hexBadSearch;
    std::string_view hexNotFound;
    std::string_view hexBadValue;
    std::string_view hexBadRange;
    std::string_view hexEditRefused;
    std::string_view hexUndo;
    std::string_view hexRedo;
    std::string_view hexChanged;
    std::string_view hexBadPaste;
    std::string_view hexCompare;
    std::string_view hexPreviousDifference;
    std::string_view hexNextDifference;
    std::string_view hexEndComparison;
    std::string_view hexDifferenceAddress;
    std::string_view hexDifferenceBuffer;
    std::string_view hexDifferenceFile;
    std::string (*hexDifferences)(const std::string& file, std::size_t count);
    std::string_view menuCompare;
    std::string_view compareDialogTitle;
    // About box
    std::string_view aboutCaption;
    std::string_view aboutProduct;
    std::string_view aboutVersion;
    std::string_view aboutMaker;
    std::string_view aboutPhone;
    std::string_view aboutEmail;
    std::string_view aboutOk;
    std::string_view aboutLicence;
    // Tool-bar tool tips and descriptions
    std::string_view tipLoad;
    std::string_view tipSave;
    std::string_view descSave;
    std::string_view tipClear;
    std::string_view tipProgram;
    std::string_view descProgram;
    std::string_view tipVerify;
    std::string_view descVerify;
    std::string_view tipBlank;
    std::string_view descBlank;
    std::string_view tipRead;
    std::string_view descRead;
    std::string_view tipFamilyIic;
    std::string_view tipFamilyMware;
    std::string_view tipFamilySpi;
    std::string_view tipFamilyOther;
    // Port setup, link status, stop and operation log
    std::string_view menuPortSetup;
    std::string_view portSetupTitle;
    std::string_view portSetupHint;
    std::string_view portSetupRescan;
    std::string_view portSetupCancel;
    std::string_view portSetupSaveFailed;
    std::string_view portSetupFoundNone;
    std::string_view portSetupFoundStart;
    std::string_view portSimulator;
    std::string_view portMissing;
    std::string_view portSerialNumber;
    std::string_view portUsbIds;
    std::string_view portLinksTo;
    std::string_view linkPortClosed;
    std::string_view linkNotIdentified;
    std::string_view linkIdentified;
    std::string_view linkLost;
    std::string_view linkQuiet;
    // Why the identification failed, after the programmer's state in the status bar and in the log.
    std::string (*identNoReply)(long long milliseconds);
    std::string (*identWrongReply)(std::uint8_t reply, std::uint8_t expected);
    std::string_view identDsrLow;
    std::string_view causeSeparator;
    std::string_view progressOf;
    std::string_view progressBytes;
    std::string_view progressLeft;
    std::string_view openPermissionHint;
    std::string_view soleAdapterStart;
    std::string_view soleAdapterEnd;
    std::string_view menuStop;
    // A FIFO, a device or a kernel file: its size says nothing, and reading it may never end.
    std::string (*notRegularFile)(const std::string& path);
    std::string_view menuLog;
    std::string_view logTitle;
    std::string_view logCopy;
    std::string_view logClose;
    std::string_view logTime;
    std::string_view logOperation;
    std::string_view logPart;
    std::string_view logPort;
    std::string_view logResult;
    std::string_view logDuration;
    std::string_view logProgramming;
    std::string_view logVerification;
    std::string_view logBlankCheck;
    std::string_view logReading;
    std::string_view logOk;
    std::string_view logMismatchStart;
    std::string_view logExpected;
    std::string_view logRead;
    std::string_view logMismatchCount;
    std::string_view logNotBlankStart;
    std::string_view logValue;
    std::string_view logStopped;
    std::string_view logUnitNotReady;
    std::string_view logUnitSilent;
    std::string_view logLost;
    std::string_view logUserStop;
    std::string_view logAfter;
    std::string_view logRefused;
    std::string_view logNotIdentified;
    std::string_view logIdentification;
    std::string_view logIdentificationFailed;
    std::string_view logBusy;
    std::string_view logSeconds;
    std::string_view logFile;
    std::string_view logCrc;
    // A refusal of a buffer larger than the chip, in the log: both sizes.
    std::string (*logSizes)(std::int64_t bufferLength, std::int64_t chipSize);
    // The JSON log: every entry of the log also appended as a line to a file the user picks.
    std::string_view menuJsonLog;
    // The menu item while the log goes to the file: its name, and a mark beside it.
    std::string (*menuJsonLogTo)(std::string_view fileName);
    std::string_view jsonLogDialogTitle;
    std::string_view jsonLogDialogFilter;
    std::string_view jsonLogFileName;
    std::string_view jsonLogChoiceNotStored;
    std::string (*jsonLogUnwritable)(std::string_view path, std::string_view reason);
    // The last operation's outcome in the status bar, until the next one starts: the operation's
    // name, a colon and what came of it.
    std::string_view outcomeProgramming;
    std::string_view outcomeVerification;
    std::string_view outcomeBlankCheck;
    std::string_view outcomeReading;
    std::string_view outcomeOk;
    std::string_view outcomeBlank;
    std::string_view outcomeStopped;
    std::string_view outcomePartlyWritten;
    std::string_view outcomeUnitSilent;
    std::string_view outcomeLost;
    // The programmer's state beside it says why an operation was refused for want of one.
    std::string_view outcomeRefused;
    std::string_view outcomeNoPart;
    std::string_view outcomeUnitOff;
    std::string (*outcome)(std::string_view operation, std::string_view what);
    // "1 razlika", "3 razlike", "12 razlika", "22 razlike"
    std::string (*differenceCount)(std::int64_t count);
    std::string (*outcomeMismatch)(std::int64_t count, std::string_view firstAddress);
    std::string (*outcomeNotBlank)(std::string_view firstAddress);
    std::string (*outcomeTooLarge)(std::int64_t bufferLength, std::int64_t chipSize);
    // The language menu under Options, named in both languages so that either reader finds it,
    // each language by its own name.
    std::string_view menuLanguage;
    std::string_view languageSerbian;
    std::string_view languageEnglish;
    std::string_view languageAtNextStart;
    std::string_view languageNotStored;
};

template <> const WindowTexts& current<WindowTexts>(Language language);

inline const WindowTexts& window(Language language) {
    return current<WindowTexts>(language);
}
inline const WindowTexts& window() {
    return current<WindowTexts>(language());
}

} // namespace korvanel::texts
