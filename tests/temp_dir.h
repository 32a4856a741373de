#pragma once
// A scratch folder of its own under the temporary folder, removed with everything in it when
// the object goes. Made with mkdtemp, so parallel test processes never share one. A fixture
// that needs one folder per process keeps a function-local static, removed at exit.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace fbtest {

class TempDir {
  public:
    explicit TempDir(const std::string& tag) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("fretbloom-" + tag + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) != nullptr) m_path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }

  private:
    std::filesystem::path m_path;
};

}  // namespace fbtest
