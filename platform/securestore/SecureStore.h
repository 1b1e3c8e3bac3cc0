#pragma once

#include <QString>
#include <memory>
#include <optional>

namespace platform {

// Where secrets (login tokens) live. Nothing secret is ever written to the settings file; when
// no keyring is reachable the store says so and callers keep the user signed out.
class SecureStore {
public:
    virtual ~SecureStore() = default;

    virtual bool isAvailable() const = 0;
    virtual std::optional<QString> read(const QString& key) = 0;
    virtual bool write(const QString& key, const QString& secret) = 0;
    virtual bool remove(const QString& key) = 0;

    // The process's store; a store that holds nothing until one is installed.
    static SecureStore& shared();
    static bool hasShared();
    static void setShared(std::shared_ptr<SecureStore> store);
};

}  // namespace platform
