/*
 * Builds draft entries and traces the label of each one as it is destroyed.
 */
#include "engine/DraftWrapper.h"

#include "platform/Trace.h"

DraftWrapper::DraftWrapper(int tag, platform::Image preview, QString dirPath, QString name)
    : _tag(tag), _pImgPreview(std::move(preview)), _pDirPath(std::move(dirPath)), _pCreateName(std::move(name)) {}

DraftWrapper::~DraftWrapper() { MX_TRACE("%s", qPrintable(_pCreateName)); }

// make_shared constructs the entry in place, which needs the constructor to be public and works
// although copying is deleted.
std::shared_ptr<DraftWrapper> DraftWrapper::draftWithTag(int tag, const platform::Image& preview,
                                                         const QString& dirPath, const QString& name) {
    return std::make_shared<DraftWrapper>(tag, preview, dirPath, name);
}
