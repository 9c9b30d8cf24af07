/*
 * Translates errno values into the Windows-style codes of FileErrors.h, and those codes into
 * message text. ErrorCodeFromErrno maps the errno values it knows explicitly. For any other value
 * it asks ErrorCodeText whether the number already has a message, so the two functions must agree
 * on which codes have text.
 */
#include "FileErrors.h"

#include <cerrno>

// Several errno values can share one code: EPERM, EACCES and EISDIR all give kErrorAccessDenied.
// Only ENOENT depends on subject.
int ErrorCodeFromErrno(int error, ErrnoSubject subject) {
    switch (error) {
        case 0: return 0;
        case EPERM:
        case EACCES:
        case EISDIR: return kErrorAccessDenied;
        case ENOENT: return subject == ErrnoSubject::File ? kErrorFileNotFound : kErrorPathNotFound;
        case ENOTDIR: return kErrorPathNotFound;
        case ENAMETOOLONG: return kErrorNameTooLong;
        case ENOSPC:
        case EDQUOT: return kErrorNotEnoughSpace;
        case EROFS: return kErrorWriteProtected;
        case EBUSY:
        case ETXTBSY: return kErrorSharingViolation;
        case EINVAL: return kErrorInvalidName;
        case EIO: return kErrorDeviceIo;
        case ENOTEMPTY: return kErrorDirNotEmpty;
        case EEXIST: return kErrorFileExists;
        case EXDEV: return kErrorNotSameDevice;
        case ENOMEM: return kErrorNotEnoughMemory;
        case EMFILE:
        case ENFILE: return kErrorCannotOpen;
        case EBADF: return kErrorInvalidHandle;
        case ELOOP: return kErrorCannotResolveName;
        case EOPNOTSUPP: return kErrorNotSupported;
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM: return kErrorNotReady;
        case EPIPE: return kErrorBrokenPipe;
        case EHOSTDOWN:
        case EHOSTUNREACH:
        case ENETDOWN:
        case ENETUNREACH:
        case ECONNREFUSED: return kErrorNetworkPathNotFound;
        default: break;
    }
    // Any other errno keeps its number, unless that number already means something else.
    const std::string text = ErrorCodeText(error, false);
    // ErrorCodeText gives back the bare decimal number exactly when the code has no message. An
    // unmatched errno numbered 5 would read as "Access is denied", so it becomes
    // kErrorInvalidFunction instead. One numbered 7, which has no text, stays 7.
    return text == std::to_string(error) ? error : kErrorInvalidFunction;
}

// Code 0 gives the empty text even with withCode, because it returns before the suffix is added.
std::string ErrorCodeText(int code, bool withCode) {
    const char* text = nullptr;
    switch (code) {
        case 0: return {};
        case 1: text = "Incorrect function"; break;
        case 2: text = "The system cannot find the file specified"; break;
        case 3: text = "The system cannot find the path specified"; break;
        case 4: text = "The system cannot open the file"; break;
        case 5: text = "Access is denied"; break;
        case 6: text = "The handle is invalid"; break;
        case 8: text = "Not enough memory is available"; break;
        case 17: text = "The system cannot move the file to a different disk drive"; break;
        case 19: text = "The media is write protected"; break;
        case 21: text = "The device is not ready"; break;
        case 32: text = "The process cannot access the file because it is being used by another process."; break;
        case 39: text = "The disk is full"; break;
        case 50: text = "The request is not supported"; break;
        case 53: text = "The network path was not found"; break;
        case 80: text = "The file exists"; break;
        case 82: text = "The directory or file cannot be created"; break;
        case 109: text = "The pipe has been ended"; break;
        case 111: text = "The file name is too long"; break;
        case 112: text = "There is not enough space on the disk"; break;
        case 123: text = "The filename, directory name, or volume label syntax is incorrect"; break;
        case 145: text = "The directory is not empty"; break;
        case 183: text = "Cannot create a file when that file already exists"; break;
        case 1117: text = "The request could not be performed because of an I/O device error"; break;
        case 1921: text = "The name of the file cannot be resolved by the system"; break;
        default: break;
    }
    // A code without a message falls back to its number: 7 gives "7", or "7  (7)" with withCode.
    // Code 5 with withCode gives "Access is denied  (5)".
    std::string out = text ? text : std::to_string(code);
    if (withCode) out += "  (" + std::to_string(code) + ")";
    return out;
}
