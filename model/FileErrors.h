#pragma once
// The error codes the engine passes around and stores in reports and snapshots: the classic
// Windows-style numbers ("5" is access denied, "3" path not found ...). The POSIX layer maps
// errno to them; ErrorCodeText turns them into the messages items and views show.
#include <string>

// Error codes the engine passes around (see the header comment).
enum FileErrorCode : int {
    kErrorInvalidFunction = 1,
    kErrorFileNotFound = 2,
    kErrorPathNotFound = 3,
    kErrorCannotOpen = 4,
    kErrorAccessDenied = 5,
    kErrorInvalidHandle = 6,
    kErrorNotEnoughMemory = 8,
    kErrorNotSameDevice = 17,
    kErrorWriteProtected = 19,
    kErrorNotReady = 21,
    kErrorSharingViolation = 32,
    kErrorDiskFull = 39,
    kErrorNotSupported = 50,
    kErrorNetworkPathNotFound = 53,
    kErrorFileExists = 80,
    kErrorCannotMake = 82,
    kErrorBrokenPipe = 109,
    kErrorNameTooLong = 111,
    kErrorNotEnoughSpace = 112,
    kErrorInvalidName = 123,
    kErrorDirNotEmpty = 145,
    kErrorAlreadyExists = 183,
    kErrorDeviceIo = 1117,
    kErrorCannotResolveName = 1921,
};

// What a failed call was about when ENOENT came back: a missing file ("2") or a missing
// folder on the way ("3").
enum class ErrnoSubject { File, Path };

// The error code for an errno value. Values without a match keep their own number, except
// those that would read as a different failure (errno 5, EIO, is not "access denied").
int ErrorCodeFromErrno(int error, ErrnoSubject subject);

// The message of an error code; any code without one gives its decimal number; 0 gives the
// empty text. With withCode, "  (<code>)" follows the message.
std::string ErrorCodeText(int code, bool withCode);
