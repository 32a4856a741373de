/*
 * Stores callables in a map under the exact triple of class path, name and signature; registering
 * the same triple again replaces the earlier one.
 */
#include "engine/bridge.h"

namespace fretbloom::engine {

void StaticMethodRegistry::registerMethod(const std::string& classPath, const std::string& name,
                                          const std::string& signature, Method method) {
    m_methods[{classPath, name, signature}] = std::move(method);
}

std::optional<StaticMethodRegistry::Method> StaticMethodRegistry::lookup(
    const std::string& classPath, const std::string& name, const std::string& signature) const {
    const auto it = m_methods.find({classPath, name, signature});
    // An empty function counts as not found, so a returned method can be called without a test.
    if (it == m_methods.end() || !it->second) return std::nullopt;
    return it->second;
}

}  // namespace fretbloom::engine
