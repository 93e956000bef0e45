#pragma once
// The code tables of the display controller protocol and the texts the console shows for them.

#include <QString>
#include <cstdint>

enum eDeviceCommand : uint8_t
{
    dcUploadConfig = 1,
    dcDownloadConfig = 2,
    dcUploadFonts = 3,
    dcSetDateTime = 4,
    dcErase = 5,
    dcComposition = 7,
    dcSpot = 11,
    dcShowAddresses = 12,
    dcInfo = 13,
    dcResume = 16,
    dcReset = 18,
    dcNetSettings = 19
};

// Payload byte of dcShowAddresses that ends the presentation; 254 shows every port.
inline constexpr uint8_t ShowAddressesAllPorts = 254;
inline constexpr uint8_t ShowAddressesOff = 255;

enum eUploadState : uint8_t
{
    usNone = 0,
    usPartial = 1,
    usComplete = 2
};

enum eDeviceReply : uint8_t
{
    drOk = 170,
    drUnknownCommand = 200,
    drDataTooLarge = 201,
    drDataTimeout = 202,
    drMemoryDriverError = 203,
    drValueOutOfRange = 204,
    drBrightnessSensorError = 205,
    drNotInPlaybackMode = 206,
    drNoConfiguration = 207,
    drNoComposition = 208,
    drCompositionTooBig = 209,
    drFrameSizeMismatch = 210,
    drNoSpaceForSpot = 211,
    drNoSpaceForFrame = 212,
    drFrameNumberError = 213,
    drClockDriverError = 214,
    drNoFonts = 215,
    drNoConfigurationAndFonts = 216
};

enum eSenderStatus : uint8_t
{
    ssSendingConfig = 1,
    ssSendingFonts = 2,
    ssAddressesOff = 3,
    ssUnsupportedDevice = 4,
    ssCannotConnect = 5,
    ssConnected = 6,
    ssDisconnecting = 7,
    ssDisconnected = 8,
    ssPreparing = 9,
    ssResuming = 10,
    ssSendFailed = 11,
    // The composition's frames cannot be encoded for a display (another pixel size); it is not
    // sent to.
    ssFrameSizeMismatch = 12,
    // The operator stopped the operation.
    ssStopped = 13
};

// Messages of the failures that end a display's upload or a command, with what fills them.
enum eSenderProblem : int
{
    spFramesLost = 308,       // first frame, last frame (counted from 1), spot name
    spBoardPort = 309,        // module (counted from 1 in the display's list), port (from 1)
    spFrameTooLarge = 310,    // bytes of one frame
    spTooManySpots = 311,     // spots of the composition
    spBoardOutsideGrid = 312, // module, its column and row (from 1)
    spBadAddress = 314,       // the address text
    spUnaskedInput = 318,     // none: the display sent bytes while no answer was due
    // The display's state answer after the last spot, when it does not say the upload is whole:
    spNoComposition = 440,      // none
    spUploadPartial = 441,      // frames arrived of the spot, that spot (counted from 1)
    spUploadStateUnknown = 442, // the state byte
    spStateUnanswered = 443     // none: the display could not be asked
};

enum eConsoleKind : uint8_t
{
    ckNormal = 0,
    ckError = 1,
    ckSuccess = 2,
    ckInfo = 3
};

// The 13-byte answer to dcInfo.
struct TDeviceState
{
    static constexpr int Size = 13;
    uint16_t PlayedSpot = 0;
    uint16_t PlayedFrame = 0;
    uint32_t PlayedFrameTotal = 0;
    uint8_t UploadState = usNone;
    // The spot being uploaded and how many of its frames arrived whole: where an upload resumes.
    uint16_t UploadSpot = 0;
    uint16_t UploadedFrames = 0;

    static TDeviceState Parse(const uint8_t (&bytes)[Size]);
};

// Text of a reply pair whose bytes are equal.
QString DeviceReplyText(uint8_t code);
QString SenderStatusText(uint8_t status);
