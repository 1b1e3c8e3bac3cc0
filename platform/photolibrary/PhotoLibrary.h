#pragma once

#include <QString>
#include <functional>

#include "platform/Image.h"

namespace platform {

// The user's picture folder (AppPaths::photoLibrary()): saved pictures become numbered JPEG
// files. The write runs on a thread of its own; the completion comes from there.
class PhotoLibrary {
public:
    using Completion = std::function<void(const QString& error)>;  // empty error: saved

    static void save(const Image& picture, Completion completion);
    // The body of a save, on the calling thread; returns the error or nothing.
    static QString saveNow(const Image& picture, QString* savedPath = nullptr);

    static constexpr float kJpegQuality = 0.95f;
};

}  // namespace platform
