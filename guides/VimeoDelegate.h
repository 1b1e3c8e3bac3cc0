#pragma once

#include <QString>

// Told the outcome of a stream-address search, exactly once per search.
class VimeoDelegate {
public:
    virtual ~VimeoDelegate() = default;
    virtual void finishedGetVimeoURL(const QString& streamAddress) = 0;
    virtual void failToGetVideoURL() = 0;
};
