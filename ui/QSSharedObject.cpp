/*
 * Builds the one instance on the first call, once even across threads.
 */
#include "ui/QSSharedObject.h"

QSSharedObject& QSSharedObject::sharedInstance() {
    static QSSharedObject instance;
    return instance;
}
