#pragma once
// The typed key-value store shared with the host side. Values are kept in memory and written
// by flush(): a new file in the same folder, synced, then renamed over the old one, so a torn
// write never loses the previous values; each write has a temporary file of its own, so
// two games sharing the file cannot tear it. A missing or unreadable file means defaults.

#include <map>
#include <optional>
#include <string>
#include <variant>

namespace fretbloom::engine {

class Trace;

// Where the store's text lives when it is not a file (the browser's localStorage). write()
// replaces the old text whole or leaves it untouched and returns false.
class StoreMedium {
  public:
    virtual ~StoreMedium() = default;
    // False when there is no text yet or it cannot be read.
    virtual bool read(std::string& out) = 0;
    virtual bool write(const std::string& text) = 0;
};

class Store {
  public:
    using Value = std::variant<bool, int, float, std::string>;

    // path empty: in memory only, unless a medium (not owned, outlives the store) is given.
    explicit Store(std::string path = {}, Trace* trace = nullptr, StoreMedium* medium = nullptr);

    [[nodiscard]] bool getBool(const std::string& key, bool fallback = false) const;
    [[nodiscard]] int getInt(const std::string& key, int fallback = 0) const;
    [[nodiscard]] float getFloat(const std::string& key, float fallback = 0.0f) const;
    [[nodiscard]] std::string getString(const std::string& key,
                                        const std::string& fallback = {}) const;

    // Game-side writes are traced "store set"; host-side ones "host set".
    void setBool(const std::string& key, bool value) { set(key, value, false); }
    void setInt(const std::string& key, int value) { set(key, value, false); }
    void setFloat(const std::string& key, float value) { set(key, value, false); }
    void setString(const std::string& key, const std::string& value) { set(key, value, false); }
    void hostSet(const std::string& key, const Value& value) { set(key, value, true); }

    // Returns false (and keeps the old file) when the file could not be written.
    bool flush();
    // Reads the file again; values in memory are replaced.
    void reload();

    [[nodiscard]] const std::string& path() const { return m_path; }
    [[nodiscard]] const std::map<std::string, Value>& values() const { return m_values; }
    [[nodiscard]] static std::string describe(const Value& value);

  private:
    void set(const std::string& key, const Value& value, bool fromHost);
    void complain(const std::string& message) const;
    [[nodiscard]] std::optional<Value> find(const std::string& key) const;

    [[nodiscard]] std::string serialize() const;
    bool writeFile(const std::string& data);

    std::string m_path;
    Trace* m_trace;
    StoreMedium* m_medium;
    std::map<std::string, Value> m_values;
};

}  // namespace fretbloom::engine
