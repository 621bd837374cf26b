// Starting travix and making scratch directories on Windows.
#include "travix_process.h"

#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

// One argument quoted as the C runtime's command-line parser takes it apart again: backslashes
// double only where a quote follows them.
void appendQuoted(std::string& commandLine, const std::string& argument) {
    commandLine += '"';
    std::size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"')
            commandLine.append(backslashes * 2 + 1, '\\');
        else
            commandLine.append(backslashes, '\\');
        backslashes = 0;
        commandLine += c;
    }
    commandLine.append(backslashes * 2, '\\');
    commandLine += '"';
}

// UTF-8, as the tests hold names, to the UTF-16 Windows' wide functions take.
std::wstring wide(const std::string& text) {
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring converted(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &converted[0],
                        length);
    return converted;
}

} // namespace

const char MibLineEnd[] = "\r\n";

// The child's standard output and error go to two files in a scratch folder, read when it ends:
// no pipe can fill and stall it, with no thread to drain a second one.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workDirectory) {
    return runProgram(program, arguments, workDirectory, Redirection{});
}

// Redirection::fileSizeLimit has no counterpart here (fileSizesCanBeLimited).
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workDirectory, const Redirection& redirection) {
    ProgramRun run{std::string(), std::string(), -1};
    const std::string capture = makeScratchDirectory();
    if (capture.empty())
        return run;
    const std::string outPath = capture + "\\out.txt";
    const std::string errPath = capture + "\\err.txt";
    std::string commandLine;
    appendQuoted(commandLine, program);
    for (const std::string& argument : arguments) {
        commandLine += ' ';
        appendQuoted(commandLine, argument);
    }
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE out =
        redirection.output.empty()
            ? CreateFileW(wide(outPath).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                          CREATE_ALWAYS, 0, nullptr)
            : CreateFileW(wide(redirection.output).c_str(),
                          redirection.append ? FILE_APPEND_DATA : GENERIC_WRITE, shareAll,
                          &inherited, redirection.append ? OPEN_ALWAYS : CREATE_ALWAYS, 0, nullptr);
    HANDLE err = CreateFileW(wide(errPath).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                             CREATE_ALWAYS, 0, nullptr);
    HANDLE empty =
        redirection.input.empty()
            ? CreateFileA("NUL", GENERIC_READ, shareAll, &inherited, OPEN_EXISTING, 0, nullptr)
            : CreateFileW(wide(redirection.input).c_str(), GENERIC_READ, shareAll, &inherited,
                          OPEN_EXISTING, 0, nullptr);
    if (out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = empty;
        startup.hStdOutput = out;
        startup.hStdError = err;
        PROCESS_INFORMATION child{};
        // The wide call: names in any script reach the program as they are.
        std::wstring wideCommandLine = wide(commandLine);
        if (CreateProcessW(wide(program).c_str(), &wideCommandLine[0], nullptr, nullptr, TRUE, 0,
                           nullptr, wide(workDirectory).c_str(), &startup, &child)) {
            // A program that loops is stopped, and its test fails, instead of the run hanging.
            if (WaitForSingleObject(child.hProcess, ProgramTimeLimitSeconds * 1000u) ==
                WAIT_TIMEOUT) {
                TerminateProcess(child.hProcess, 1);
                WaitForSingleObject(child.hProcess, INFINITE);
            } else {
                DWORD status = 0;
                if (GetExitCodeProcess(child.hProcess, &status) &&
                    (status & 0xC0000000u) != 0xC0000000u)
                    run.exitStatus = static_cast<int>(status);
            }
            CloseHandle(child.hThread);
            CloseHandle(child.hProcess);
        }
    }
    for (HANDLE handle : {out, err, empty})
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    run.out = redirection.output.empty() ? readFileBytes(outPath) : std::string();
    run.err = readFileBytes(errPath);
    removeTree(capture);
    return run;
}

std::string makeScratchDirectory() {
    char base[MAX_PATH + 1];
    const DWORD length = GetTempPathA(sizeof base, base);
    if (length == 0 || length > MAX_PATH)
        return std::string();
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
        const std::string path = std::string(base) + "travix-test-" +
                                 std::to_string(GetCurrentProcessId()) + "-" +
                                 std::to_string(GetTickCount() + attempt);
        if (CreateDirectoryA(path.c_str(), nullptr))
            return path;
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    return std::string();
}

bool permissionsBindThisUser() {
    return false;
}

const char* alwaysFullDevice() {
    return nullptr;
}

bool directoriesOpenAsFiles() {
    return false;
}

bool namesIgnoreCase() {
    return true;
}

// Creating a symbolic link takes SeCreateSymbolicLinkPrivilege (or developer mode), which an
// ordinary user lacks.
bool ordinaryUsersMakeSymlinks() {
    return false;
}

// The C runtime aborts on a descriptor it never handed out, so there is no asking it which are
// open.
int openDescriptorCount() {
    return -1;
}

// Windows opens no directory as a file, so there is no stream whose reads fail to put in place.
bool failFurtherReads(std::FILE*) {
    return false;
}

bool setEnvironmentVariable(const std::string& name, const char* value) {
    // _putenv_s sets the C library's copy and the process's, which CreateProcessW hands on; an
    // empty value removes the variable.
    if (value != nullptr && *value == '\0')
        return false;
    return _putenv_s(name.c_str(), value == nullptr ? "" : value) == 0;
}

bool fileSizesCanBeLimited() {
    return false;
}

// Console control events reach only processes attached to the sender's console: not a test's.
std::vector<std::string> endingSignals() {
    return {};
}

bool interruptProgram(const std::string&, const std::vector<std::string>&, const std::string&,
                      bool (*)(const std::string&), const std::string&) {
    return false;
}

int filePermissions(const std::string&) {
    return -1;
}
