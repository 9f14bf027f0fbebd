#pragma once
// The codebase plug-in interface: the three functions a codebase library exports and the editor's
// codebase engine looks up by name at run time. Both sides include this one declaration, so a
// change to a signature cannot leave them out of step.
//
// A request: Codebase_SendMessage(code); only when it returned true, Codebase_GetString() then
// Codebase_GetGoBackValue(). The text belongs to the plug-in and stays valid until the next
// Codebase_SendMessage; the caller copies it at once and never frees it.
#include <cstdint>

#if defined(__GNUC__)
#define CODEBASE_EXPORT __attribute__((visibility("default")))
#else
#define CODEBASE_EXPORT
#endif

extern "C" {
// Sends a message code; true when text was produced (Codebase_GetString now returns it).
CODEBASE_EXPORT bool Codebase_SendMessage(std::uint32_t code);
// The NUL-terminated 8-bit text of the last message, or null when it produced none.
CODEBASE_EXPORT const char* Codebase_GetString();
// How many characters before the end of the inserted text the caret is to stand.
CODEBASE_EXPORT std::int32_t Codebase_GetGoBackValue();
}

// The names under which the three functions are looked up (no decoration of any kind).
inline constexpr const char* CodebaseSendMessageName = "Codebase_SendMessage";
inline constexpr const char* CodebaseGetStringName = "Codebase_GetString";
inline constexpr const char* CodebaseGetGoBackValueName = "Codebase_GetGoBackValue";

// The host's pointers to the three functions once bound, typed from the declarations above.
using TCodebaseSendMessage = decltype(&Codebase_SendMessage);
using TCodebaseGetString = decltype(&Codebase_GetString);
using TCodebaseGetGoBackValue = decltype(&Codebase_GetGoBackValue);
