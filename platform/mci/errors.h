#pragma once
// MCI error numbers of the Windows SDK that this layer gives.

namespace zarvi::mci::err {

inline constexpr int kInvalidDeviceId = 257;
inline constexpr int kUnrecognizedKeyword = 259;
inline constexpr int kUnrecognizedCommand = 261;
inline constexpr int kHardware = 262;
inline constexpr int kInvalidDeviceName = 263;
inline constexpr int kCannotLoadDriver = 266;
inline constexpr int kMissingCommandString = 267;
inline constexpr int kMissingStringArgument = 269;
inline constexpr int kBadInteger = 270;
inline constexpr int kMissingParameter = 273;
inline constexpr int kUnsupportedFunction = 274;
inline constexpr int kFileNotFound = 275;
inline constexpr int kDeviceNotReady = 276;
inline constexpr int kCannotUseAll = 279;
inline constexpr int kOutOfRange = 282;
inline constexpr int kDuplicateAlias = 289;
inline constexpr int kMissingDeviceName = 292;
inline constexpr int kBadTimeFormat = 293;
inline constexpr int kNoClosingQuote = 294;
inline constexpr int kDuplicateFlags = 295;
inline constexpr int kInvalidFile = 296;
inline constexpr int kFilenameRequired = 304;
inline constexpr int kDeviceNotInstalled = 306;
inline constexpr int kWaveOutputsInUse = 320;
inline constexpr int kCreateWindow = 347;
inline constexpr int kFileRead = 348;

} // namespace zarvi::mci::err
