#pragma once
// Runs a helper program (festival, sox) with its arguments passed as they are, never through
// a shell, so that any text is safe. Safe to call from several threads.

#include <filesystem>
#include <string>
#include <vector>

namespace fretbloom::sound {

// True if the program is found on PATH.
[[nodiscard]] bool haveProgram(const std::string& name);

// Runs argv[0] (looked up on PATH) with stdout and stderr sent to `logFile`. Returns false,
// with the end of the log in `error`, when it cannot start or exits with a non-zero code.
[[nodiscard]] bool runProgram(const std::vector<std::string>& argv,
                              const std::filesystem::path& logFile, std::string& error);

// A fresh directory of our own under the system temp directory, removed on destruction.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    [[nodiscard]] bool ok() const { return !m_path.empty(); }
    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }

  private:
    std::filesystem::path m_path;
};

}  // namespace fretbloom::sound
