#pragma once

#include <QString>

// The alert a failed post ends with: titled after the service, "Image upload failed." and why.
class PostFailureAlert {
public:
    static void show(const QString& service, const QString& error);
};
