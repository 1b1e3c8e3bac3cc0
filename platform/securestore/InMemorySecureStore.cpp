/*
 * Keeps secrets in a map guarded by a mutex and answers each request before the call returns.
 * Reading, writing and removing share one shape: start from NoKeyring, settle the result under the
 * lock if the store is available, then run the completion with the lock released.
 */
#include "platform/securestore/InMemorySecureStore.h"

namespace platform {

void InMemorySecureStore::read(const QString& key, ReadCompletion completion) {
    Result result = Result::NoKeyring;
    QString secret;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (available_) {
            result = secrets_.contains(key) ? Result::Done : Result::NotFound;
            secret = secrets_.value(key);
        }
    }
    // Called outside the lock so that a completion may use this store again; the mutex is not
    // recursive.
    if (completion) completion(result, secret);
}

void InMemorySecureStore::write(const QString& key, const QString& secret, Completion completion) {
    Result result = Result::NoKeyring;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (available_) {
            secrets_.insert(key, secret);
            result = Result::Done;
        }
    }
    if (completion) completion(result);
}

void InMemorySecureStore::remove(const QString& key, Completion completion) {
    Result result = Result::NoKeyring;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (available_) result = secrets_.remove(key) > 0 ? Result::Done : Result::NotFound;
    }
    if (completion) completion(result);
}

QMap<QString, QString> InMemorySecureStore::contents() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return secrets_;
}

}  // namespace platform
