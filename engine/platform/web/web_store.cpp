/*
 * Moves the text through C helpers; read() copies the returned buffer and frees it, and on null
 * returns false with out unchanged.
 */
#include "engine/platform/web/web_store.h"

#include <cstdlib>

#include "engine/platform/web/browser.h"

namespace fretbloom::engine {

bool WebStore::read(std::string& out) {
    char* text = fb_store_read(m_key.c_str());
    if (text == nullptr) return false;
    out = text;
    std::free(text);
    return true;
}

bool WebStore::write(const std::string& text) {
    return fb_store_write(m_key.c_str(), text.c_str()) != 0;
}

}  // namespace fretbloom::engine
