/*
 * Keeps typed values in a map and moves them to and from a line-based text: a header, one typed
 * line for each value, and an end line with their count. The constructor calls reload(), which
 * takes the text from the medium if there is one, else from the file. The setters change memory
 * only, so anything not yet flushed is lost at the next reload(). serialize() and parse() must
 * agree on the format, so a change to one needs the same change in the other.
 */
#include "engine/store.h"

#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <vector>

#include "engine/file_util.h"
#include "engine/trace.h"

namespace fretbloom::engine {

namespace {
// parse() compares the first line with this exactly, so changing it makes every store saved before
// unreadable and brings back the defaults.
constexpr const char* kHeader = "fretbloom-store 1";

// Keys and strings are written with their bytes escaped so that any value survives a line.
std::string escape(const std::string& s) {
    std::string out;
    // Unsigned, so that bytes from 0x80 up do not turn negative and match c < 0x20: UTF-8 text
    // passes through unchanged.
    for (const unsigned char c : s) {
        // A raw space would end a key early when parse() reads it, a newline would end the line,
        // and a backslash would look like an escape. The key "a b" is therefore written as
        // "a\x20b".
        if (c == '\\' || c == ' ' || c == '\n' || c == '\r' || c == '\t' || c < 0x20) {
            out += formatString("\\x%02x", c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Reverses escape(). On false, out may hold part of the text and must not be used.
bool unescape(const std::string& s, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        // An escape is four characters long, so its last index, i + 3, must exist: "\x20" passes
        // at i = 0 with size 4, while a cut "\x2" fails.
        if (i + 3 >= s.size()) return false;
        if (s[i + 1] != 'x') return false;
        unsigned value = 0;
        if (std::sscanf(s.substr(i + 2, 2).c_str(), "%2x", &value) != 1) return false;
        out += static_cast<char>(value);
        // Together with the loop's own step this moves past all four characters.
        i += 3;
    }
    return true;
}

// Parses a whole file; any damage (a torn tail, a bad line) rejects it as a whole.
bool parse(const std::string& text, std::map<std::string, Store::Value>& out) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kHeader) return false;
    // Values are gathered here and handed over only at the end, so a rejected text leaves the
    // caller's map as it was.
    std::map<std::string, Store::Value> values;
    std::size_t lines = 0;
    bool ended = false;
    while (std::getline(in, line)) {
        // The end line must be the last one; even an empty line after it rejects the text.
        if (ended) return false;
        std::istringstream ls(line);
        std::string type, key, raw;
        ls >> type >> key;
        std::getline(ls, raw);
        // Removes just the one separator that serialize() puts before the value. An empty string
        // is saved as "s key " and comes back empty.
        if (!raw.empty() && raw.front() == ' ') raw.erase(0, 1);
        if (type == "end") {
            // Catches lines lost from the middle: "end 5" after four value lines is rejected. The
            // count is of lines, so a repeated key counts each time although its last value wins.
            if (key != std::to_string(lines)) return false;
            ended = true;
            continue;
        }
        std::string name;
        if (!unescape(key, name) || name.empty()) return false;
        try {
            if (type == "b" && (raw == "0" || raw == "1")) {
                values[name] = raw == "1";
            } else if (type == "i") {
                // stoi stops at the first character it cannot use, so the length check is what
                // turns away "12abc" instead of reading it as 12.
                std::size_t used = 0;
                const int v = std::stoi(raw, &used);
                if (used != raw.size()) return false;
                values[name] = v;
            } else if (type == "f") {
                std::size_t used = 0;
                const float v = std::stof(raw, &used);
                if (used != raw.size()) return false;
                values[name] = v;
            } else if (type == "s") {
                std::string v;
                if (!unescape(raw, v)) return false;
                values[name] = v;
            } else {
                return false;
            }
        } catch (...) {
            return false;
        }
        ++lines;
    }
    // Without an end line the text was cut short, even if each line read so far was good.
    if (!ended) return false;
    out = std::move(values);
    return true;
}
}  // namespace

Store::Store(std::string path, Trace* trace, StoreMedium* medium)
    : m_path(std::move(path)), m_trace(trace), m_medium(medium) {
    reload();
}

void Store::reload() {
    // Cleared before reading, so when there is no text the store is empty and the getters return
    // their fallbacks.
    m_values.clear();
    std::string text;
    if (m_medium != nullptr) {
        // No text yet is normal on a first run, so it passes without a message; only text that
        // fails to parse is reported.
        if (!m_medium->read(text)) return;
    } else if (m_path.empty() || !readWholeFile(m_path, text)) {
        return;
    }
    if (!parse(text, m_values)) {
        m_values.clear();
        if (m_medium != nullptr) {
            complain("store text is unreadable; using defaults");
        } else {
            complain(formatString("store file %s is unreadable; using defaults", m_path.c_str()));
        }
    }
}

void Store::complain(const std::string& message) const {
    // The store is read while the engine is made, before it is the current one.
    if (m_trace != nullptr && m_trace->hasSink()) {
        m_trace->line("note", message);
    } else {
        note("%s", message.c_str());
    }
}

std::optional<Store::Value> Store::find(const std::string& key) const {
    const auto it = m_values.find(key);
    if (it == m_values.end()) return std::nullopt;
    return it->second;
}

// A value of another type counts as missing and is not converted: after setInt(key, 1),
// getBool(key) returns the fallback. The other getters work the same way.
bool Store::getBool(const std::string& key, bool fallback) const {
    const auto v = find(key);
    if (v && std::holds_alternative<bool>(*v)) return std::get<bool>(*v);
    return fallback;
}

int Store::getInt(const std::string& key, int fallback) const {
    const auto v = find(key);
    if (v && std::holds_alternative<int>(*v)) return std::get<int>(*v);
    return fallback;
}

float Store::getFloat(const std::string& key, float fallback) const {
    const auto v = find(key);
    if (v && std::holds_alternative<float>(*v)) return std::get<float>(*v);
    return fallback;
}

std::string Store::getString(const std::string& key, const std::string& fallback) const {
    const auto v = find(key);
    if (v && std::holds_alternative<std::string>(*v)) return std::get<std::string>(*v);
    return fallback;
}

// Meant for reading, not for saving: floats are rounded to three decimals, so 0.12345 shows as
// 0.123, and strings are quoted without escaping.
std::string Store::describe(const Value& value) {
    if (std::holds_alternative<bool>(value)) return std::get<bool>(value) ? "true" : "false";
    if (std::holds_alternative<int>(value)) return std::to_string(std::get<int>(value));
    if (std::holds_alternative<float>(value)) return formatNumber(std::get<float>(value));
    return "\"" + std::get<std::string>(value) + "\"";
}

void Store::set(const std::string& key, const Value& value, bool fromHost) {
    // Replaces the type along with the value, so a key last set as an int is no longer found by
    // getBool().
    m_values[key] = value;
    if (m_trace != nullptr) {
        m_trace->line(fromHost ? "host" : "store", "set " + key + "=" + describe(value));
    }
}

bool Store::flush() {
    if (m_trace != nullptr) m_trace->line("store", "flush");
    if (m_medium != nullptr) {
        if (m_medium->write(serialize())) return true;
        complain("store: could not save; the previous values stay");
        return false;
    }
    // With neither a medium nor a path there is nothing to write, and that counts as success.
    if (m_path.empty()) return true;
    return writeFile(serialize());
}

// The map is walked in key order, so equal contents give identical text.
std::string Store::serialize() const {
    std::ostringstream out;
    out << kHeader << '\n';
    for (const auto& [key, value] : m_values) {
        if (std::holds_alternative<bool>(value)) {
            out << "b " << escape(key) << ' ' << (std::get<bool>(value) ? 1 : 0) << '\n';
        } else if (std::holds_alternative<int>(value)) {
            out << "i " << escape(key) << ' ' << std::get<int>(value) << '\n';
        } else if (std::holds_alternative<float>(value)) {
            // Nine significant digits tell any two floats apart, so 0.1 reads back as the same
            // float; formatNumber() would lose everything past the third decimal.
            out << "f " << escape(key) << ' '
                << formatString("%.9g", static_cast<double>(std::get<float>(value))) << '\n';
        } else {
            out << "s " << escape(key) << ' ' << escape(std::get<std::string>(value)) << '\n';
        }
    }
    out << "end " << m_values.size() << '\n';
    return out.str();
}

bool Store::writeFile(const std::string& data) {
    std::error_code ec;
    const std::filesystem::path target(m_path);
    // An error here is not checked at once: if the folder is still absent, creating the temporary
    // file fails and reports it.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    // A name of this write's own: two games sharing the store never write into one file, and
    // the last rename leaves the newest whole one.
    std::string tmp = m_path + ".XXXXXX";
    // mkostemp() writes the chosen name over the six X characters in tmp, so rename and remove
    // below use the real name. The file sits beside the target because rename cannot cross file
    // systems.
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        complain(formatString("store: cannot write beside %s", m_path.c_str()));
        return false;
    }
    std::size_t written = 0;
    while (written < data.size()) {
        // write() may take fewer bytes than asked, so the loop carries on from where it stopped.
        const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    // The data must be on disk before the rename; otherwise a power cut could leave the new name
    // pointing at an incomplete file.
    const bool ok = written == data.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || std::rename(tmp.c_str(), m_path.c_str()) != 0) {
        std::filesystem::remove(tmp, ec);
        complain(formatString("store: could not save %s; the previous file stays", m_path.c_str()));
        return false;
    }
    // The rename itself must reach the disk too.
    const std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    // The new file is already in place here, so failing to open the folder still counts as a save.
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace fretbloom::engine
