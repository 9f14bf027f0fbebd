#pragma once
#include <QString>

namespace lumarest {

// A shared library loaded at run time and the functions it exports, looked up by name.
// The library's symbols stay private to it (they never satisfy another library's references), and
// every reference it makes is resolved while it loads, so a library that cannot run fails here
// rather than at its first call.
class DynamicLibrary {
public:
    // A library that is not loaded.
    DynamicLibrary() = default;
    // Unloads the library when it is still loaded.
    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // Loads the library file at an absolute path; false on failure (errorString() says why). A path
    // that is not absolute is refused: it would make the system search its library folders.
    // Loading while another library is loaded unloads that one first.
    bool load(const QString& absolutePath);
    // The address of an exported symbol, found by its plain name; null when there is none.
    void* symbol(const char* name);
    // Unloads the library; the library's code and data are gone afterwards (when nobody else holds
    // it). False when the system refused; the object is unloaded either way.
    bool unload();

    bool isLoaded() const { return m_handle != nullptr; }
    QString path() const { return m_path; }
    // Whether an address (a function, a static object, a class's meta data) lies inside this
    // library's code or data.
    bool containsAddress(const void* address) const;
    // The system's text for the last failure of load, symbol or unload.
    QString errorString() const { return m_error; }

private:
    void* m_handle = nullptr;
    QString m_path;
    QString m_error;
};

} // namespace lumarest
