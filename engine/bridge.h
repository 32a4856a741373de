#pragma once
// The bridge to the platform runtime: static methods registered by the host under a class
// path, a method name and a signature. A failed lookup finds nothing.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>

namespace fretbloom::engine {

class StaticMethodRegistry {
  public:
    using Method = std::function<void()>;

    void registerMethod(const std::string& classPath, const std::string& name,
                        const std::string& signature, Method method);
    void clear() { m_methods.clear(); }
    [[nodiscard]] std::optional<Method> lookup(const std::string& classPath,
                                               const std::string& name,
                                               const std::string& signature) const;

  private:
    std::map<std::tuple<std::string, std::string, std::string>, Method> m_methods;
};

}  // namespace fretbloom::engine
