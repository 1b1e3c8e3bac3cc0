#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace platform {

// Where secrets (login tokens) live. Nothing secret is ever written to the settings file; when
// no keyring is reachable the store says so and callers keep the user signed out.
// Every call answers through its completion, never by waiting: the keyring talks over the
// session bus, and the main thread must not spin a loop of its own for it.
class SecureStore {
public:
    enum class Result { Done, NotFound, NoKeyring, Failed };
    using Completion = std::function<void(Result result)>;
    using ReadCompletion = std::function<void(Result result, const QString& secret)>;

    virtual ~SecureStore() = default;

    virtual void read(const QString& key, ReadCompletion completion) = 0;
    virtual void write(const QString& key, const QString& secret, Completion completion) = 0;
    virtual void remove(const QString& key, Completion completion) = 0;

    // The process's store; a store that holds nothing until one is installed.
    static SecureStore& shared();
    static bool hasShared();
    static void setShared(std::shared_ptr<SecureStore> store);
    static QString describe(Result result);
};

}  // namespace platform
