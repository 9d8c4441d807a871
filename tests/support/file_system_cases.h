// File-system situations the loaders must report, made in whatever way the platform allows.
#ifndef TESTS_SUPPORT_FILE_SYSTEM_CASES_H
#define TESTS_SUPPORT_FILE_SYSTEM_CASES_H

#include <cstdint>
#include <filesystem>
#include <string>

// Paths are given in UTF-8, whatever the system's code page.

// A new empty folder under the system's temporary folder, its name starting with stem.
std::filesystem::path makeScratchFolder(const std::string &stem);

// Makes a FIFO at path, or throws std::system_error. Windows keeps no FIFOs in its file
// system: false there.
bool makeFifo(const std::string &path);

// Keeps an existing file from being read by this process while the object lives. On
// Windows another handle holds it open and shares nothing, as a program with the file
// open does; elsewhere its permissions are taken away, which root ignores (see
// runsAsRoot()).
class UnreadableFile
{
public:
    explicit UnreadableFile(const std::string &path);
    ~UnreadableFile();
    UnreadableFile(const UnreadableFile &) = delete;
    UnreadableFile &operator=(const UnreadableFile &) = delete;

    // Whether the file was made unreadable.
    bool holds() const { return m_holds; }

private:
    std::string m_path;
    // Windows' handle to the file, held open; -1 where none is held.
    std::intptr_t m_native = -1;
    bool m_holds = false;
};

// Whether the system lets a program that opens a file keep others from reading or writing
// it meanwhile (Windows' share modes). POSIX systems have no such refusal.
bool systemSharesByMode();

// Keeps a file open as another program using it does, while the object lives: for
// reading, sharing only reading, or for writing, sharing reading and writing.
class HeldFile
{
public:
    enum class Access { Reading, Writing };
    HeldFile(const std::string &path, Access access);
    ~HeldFile();
    HeldFile(const HeldFile &) = delete;
    HeldFile &operator=(const HeldFile &) = delete;

    // Whether the file could be opened.
    bool holds() const;

private:
    // The open file's descriptor, or on Windows its handle; -1 where none is open.
    std::intptr_t m_native = -1;
};

// Whether another program could open the existing file for writing right now, as one that
// shares everything; it writes nothing.
bool openableForWriting(const std::string &path);

#endif
