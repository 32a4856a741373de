/*
 * Looks up and runs external programs, and manages a scratch directory. A run blocks until the
 * child has ended, and its log is read back only on failure. Each run truncates its log file, so
 * runs at the same time need different ones.
 */
#include "sound/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

extern char** environ;

namespace fretbloom::sound {

namespace fs = std::filesystem;

bool haveProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return false;
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (dir.empty()) continue;
        const fs::path candidate = fs::path(dir) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return true;
    }
    return false;
}

bool runProgram(const std::vector<std::string>& argv, const fs::path& logFile, std::string& error) {
    // These pointers borrow the strings in argv, which outlive the spawn. argv must hold at least
    // the program name, and the list must end in a null pointer.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Actions run in order, so this must follow the open: stderr then shares the log's descriptor
    // and file offset.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        error = "cannot run " + argv[0];
        return false;
    }
    int status = 0;
    // A signal can interrupt the wait, so EINTR just means waiting again.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            error = "lost " + argv[0];
            return false;
        }
    }
    // The exit code means something only after a normal exit; a child killed by a signal counts as
    // failed.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    std::ifstream log(logFile);
    std::ostringstream buffer;
    buffer << log.rdbuf();
    std::string text = buffer.str();
    if (text.size() > 400) text = text.substr(text.size() - 400);
    error = argv[0] + " failed: " + text;
    return false;
}

TempDir::TempDir() {
    // mkdtemp writes the final name over the X's, so it needs a mutable string. On failure m_path
    // stays empty, which ok() reports.
    std::string pattern = (fs::temp_directory_path() / "fretbloom-sound-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) m_path = pattern;
}

TempDir::~TempDir() {
    if (m_path.empty()) return;
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

}  // namespace fretbloom::sound
