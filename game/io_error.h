// Input/output errors of the word-file reader, with the classic runtime's codes and texts.
#pragma once

#include <stdexcept>
#include <string>

namespace game {

// Codes the classic runtime used for its text-file errors.
inline constexpr int kIoFileNotFound = 2;
inline constexpr int kIoPathNotFound = 3;
inline constexpr int kIoTooManyOpenFiles = 4;
inline constexpr int kIoAccessDenied = 5;
inline constexpr int kIoReadFault = 30;
// Windows' code for a file another program keeps others from; the runtime had no text for it.
inline constexpr int kIoSharingViolation = 32;
inline constexpr int kIoFileNotOpen = 103;

// The runtime's message for an I/O error code: a text of its own where the
// runtime had one, otherwise "I/O error <code>".
std::string ioErrorText(int code);

// Maps an errno value from open(2) or read(2) onto the runtime's codes.
int ioCodeFromErrno(int errnoValue);

class IoError : public std::runtime_error
{
public:
    explicit IoError(int code);
    int code() const noexcept { return m_code; }

private:
    int m_code;
};

} // namespace game
