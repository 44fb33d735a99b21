// Our own one-sentence texts for the result codes this layer gives.

#include <QStringList>

#include "platform/mci/errors.h"
#include "platform/mci/mci.h"
#include "platform/mci/soundfont.h"

namespace zarvi::mci {

QString errorString(int code) {
    switch (code) {
    case 0:
        return QStringLiteral("The command completed successfully.");
    case err::kInvalidDeviceId:
        return QStringLiteral("The device identifier is not valid.");
    case err::kUnrecognizedKeyword:
        return QStringLiteral("The command contains a keyword this device does not know.");
    case err::kUnrecognizedCommand:
        return QStringLiteral("The command verb is not known.");
    case err::kHardware:
        return QStringLiteral("The sound or video output failed.");
    case err::kInvalidDeviceName:
        return QStringLiteral("No device of that name is open, and no device type is known for "
                              "this kind of file.");
    case err::kCannotLoadDriver: {
        QStringList folders;
        for (const std::string& f : soundfontFolders())
            folders << QString::fromStdString(f);
        return QStringLiteral("No General MIDI soundfont (.sf2) was found to play MIDI; Zarvi "
                              "looked in %1.")
            .arg(folders.join(QStringLiteral(", ")));
    }
    case err::kMissingCommandString:
        return QStringLiteral("The command is empty.");
    case err::kMissingStringArgument:
        return QStringLiteral("A keyword of the command lacks its text argument.");
    case err::kBadInteger:
        return QStringLiteral("A number in the command is not valid.");
    case err::kMissingParameter:
        return QStringLiteral("The command lacks a parameter it needs.");
    case err::kUnsupportedFunction:
        return QStringLiteral("The device cannot tell or do this for its file.");
    case err::kFileNotFound:
        return QStringLiteral("The file does not exist.");
    case err::kDeviceNotReady:
        return QStringLiteral("The device is not ready.");
    case err::kCannotUseAll:
        return QStringLiteral("\"all\" cannot name the device for this command.");
    case err::kOutOfRange:
        return QStringLiteral("A position in the command lies outside the file.");
    case err::kDuplicateAlias:
        return QStringLiteral("A device of that alias is already open.");
    case err::kMissingDeviceName:
        return QStringLiteral("The command names no device.");
    case err::kBadTimeFormat:
        return QStringLiteral("The device cannot count in that time format.");
    case err::kNoClosingQuote:
        return QStringLiteral("A quoted text in the command is not closed.");
    case err::kDuplicateFlags:
        return QStringLiteral("The command gives a keyword twice.");
    case err::kInvalidFile:
        return QStringLiteral("The file is empty, damaged, or of a kind that cannot be played.");
    case err::kFilenameRequired:
        return QStringLiteral("The open command names no file.");
    case err::kDeviceNotInstalled:
        return QStringLiteral("Zarvi's media engine (zarvi-engine.so) is missing or cannot be "
                              "loaded; installing Zarvi again brings it back.");
    case err::kWaveOutputsInUse:
        return QStringLiteral("Every sound output is in use.");
    case err::kCreateWindow:
        return QStringLiteral("The video window could not be created.");
    case err::kFileRead:
        return QStringLiteral("The file cannot be read (no permission).");
    default:
        break;
    }
    return QStringLiteral("Unknown error (code %1).").arg(code);
}

} // namespace zarvi::mci
