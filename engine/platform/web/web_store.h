#pragma once
// The store's text in the browser's localStorage, under one key. A write is one setItem, which
// the browser applies whole or refuses (quota full, storage off) leaving the old text.

#include <string>

#include "engine/store.h"

namespace fretbloom::engine {

class WebStore : public StoreMedium {
  public:
    explicit WebStore(std::string key) : m_key(std::move(key)) {}
    bool read(std::string& out) override;
    bool write(const std::string& text) override;

  private:
    std::string m_key;
};

}  // namespace fretbloom::engine
