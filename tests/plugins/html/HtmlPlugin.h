#pragma once
// The html codebase loaded the way the editor loads it: the built library from the CodeBase
// folder through dlopen, its three functions bound by their plain names.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <optional>
#include <string>

#include "platform/CodebaseInterface.h"

struct CodebaseAnswer {
    bool produced = false;
    std::optional<std::string> text; // null pointer -> nullopt
    std::int32_t goBack = 0;
};

class HtmlPluginTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        handle = dlopen(LUMAREST_BIN_DIR "/CodeBase/html.cbp", RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
        sendMessage = reinterpret_cast<TCodebaseSendMessage>(dlsym(handle, CodebaseSendMessageName));
        getString = reinterpret_cast<TCodebaseGetString>(dlsym(handle, CodebaseGetStringName));
        getGoBackValue =
            reinterpret_cast<TCodebaseGetGoBackValue>(dlsym(handle, CodebaseGetGoBackValueName));
    }
    static void TearDownTestSuite() {
        if (handle) dlclose(handle);
        handle = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(sendMessage, nullptr);
        ASSERT_NE(getString, nullptr);
        ASSERT_NE(getGoBackValue, nullptr);
    }

public:
    // One request as the host makes it, with the two readers called whatever the answer.
    static CodebaseAnswer send(std::uint32_t code) {
        CodebaseAnswer answer;
        answer.produced = sendMessage(code);
        if (const char* text = getString()) answer.text = std::string(text);
        answer.goBack = getGoBackValue();
        return answer;
    }

protected:
    static inline void* handle = nullptr;
    static inline TCodebaseSendMessage sendMessage = nullptr;
    static inline TCodebaseGetString getString = nullptr;
    static inline TCodebaseGetGoBackValue getGoBackValue = nullptr;
};
