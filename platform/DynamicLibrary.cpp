/*
 * Wraps the dlopen family around one handle. load opens a library with RTLD_NOW | RTLD_LOCAL,
 * symbol looks names up through that handle, and unload closes it. Each failure leaves the
 * system's text in m_error. dlerror is cleared before every call, so the text read after a failure
 * belongs to that call.
 */
#include "platform/DynamicLibrary.h"

#include <QDir>
#include <QFile>

#include <cstring>
#include <dlfcn.h>
#include <link.h>

namespace lumarest {
namespace {
QString takeSystemError() {
    const char* text = dlerror();
    return text ? QString::fromLocal8Bit(text) : QString();
}
} // namespace

DynamicLibrary::~DynamicLibrary() {
    unload();
}

bool DynamicLibrary::load(const QString& absolutePath) {
    unload();
    if (!QDir::isAbsolutePath(absolutePath)) {
        m_error = QStringLiteral("%1: not an absolute path").arg(absolutePath);
        return false;
    }
    // Stale error text is cleared so that takeSystemError reports this dlopen's failure, not an
    // earlier one.
    dlerror();
    m_handle = dlopen(QFile::encodeName(absolutePath).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        m_error = takeSystemError();
        return false;
    }
    m_path = absolutePath;
    m_error.clear();
    return true;
}

void* DynamicLibrary::symbol(const char* name) {
    if (!m_handle) {
        m_error = QStringLiteral("no library is loaded");
        return nullptr;
    }
    dlerror();
    void* address = dlsym(m_handle, name);
    if (!address) {
        const QString error = takeSystemError();
        // dlsym can return null for a symbol that exists with a null address; dlerror then gives
        // nothing, so a text of its own is set instead.
        m_error = error.isEmpty() ? QStringLiteral("%1: symbol has a null address").arg(name) : error;
    }
    return address;
}

bool DynamicLibrary::unload() {
    if (!m_handle) return true;
    // The handle and path are dropped before dlclose, so the object counts as unloaded even when
    // dlclose fails.
    void* handle = m_handle;
    m_handle = nullptr;
    m_path.clear();
    dlerror();
    if (dlclose(handle) != 0) {
        m_error = takeSystemError();
        return false;
    }
    return true;
}

bool DynamicLibrary::containsAddress(const void* address) const {
    if (!m_handle || !address) return false;
    link_map* map = nullptr;
    if (dlinfo(m_handle, RTLD_DI_LINKMAP, &map) != 0 || !map) return false;
    Dl_info info{};
    if (dladdr(address, &info) == 0 || !info.dli_fname || !map->l_name) return false;
    // dladdr names the object the address lies in by the same name the loader keeps for it.
    return std::strcmp(info.dli_fname, map->l_name) == 0;
}

} // namespace lumarest
